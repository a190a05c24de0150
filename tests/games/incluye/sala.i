PREGUNTA,SALTA,DENTRO
E,"En sala.i."
FINALIZAm
.DENTRO.
E,"Salto dentro de sala.i."
CARGA,cocina.i
FINALIZAm
