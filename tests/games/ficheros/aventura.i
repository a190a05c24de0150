SI=,PILA.ACN,0,0,INICIO
PREGUNTA.**,"APUNTA ",APUNTA
PREGUNTA,LEE,LEE
PREGUNTA.**,"DIARIO ",DIARIO
xFINALIZAx
­/ El primer E.f vac¡a el fichero; ya abierto E_.f y E.f a¤aden igual
.APUNTA.
E.f,notas.txt,PREGUNTA
E_.f,"de bronce, con badajo"
E.f,"s¡, ¤and£"
TERMINA.f
E,"Apuntado."
FINALIZAx
.LEE.
PREGUNTA.f,NOTAS.TXT
E,PREGUNTA
PREGUNTA.f
E,PREGUNTA
PREGUNTA.f
PREGUNTA,"S¡, ¤AND£",LEIDO
E,"Esto no debe salir."
.LEIDO.
E,PREGUNTA
TERMINA.f
FINALIZAx
­/ Dentro de un fichero incluido el fichero lateral es el n£mero 3
.DIARIO.
CARGA,diario.i
E,"De vuelta en aventura.i."
FINALIZAx
.INICIO.
FINALIZA
