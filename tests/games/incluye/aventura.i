SI=,PILA.ACN,0,0,INICIO
CARGA,sala.i
E,"De vuelta en aventura.i."
xFINALIZAx
.INICIO.
FINALIZA
­/ Una etiqueta con el nombre de la de sala.i: los saltos de sala.i no la ven
.DENTRO.
E,"Esto no debe salir."
FINALIZAx
