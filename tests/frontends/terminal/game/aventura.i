­/ Guion de la prueba del terminal
PREGUNTA,"¤U",NU
PREGUNTA,ERROR,FALLO
PREGUNTA,LISTA,LISTA
PREGUNTA,ORDEN,ORDEN
PREGUNTA,LARGA,LARGA
xFINALIZAx
.NU.
E,"El ¤u te saluda."
FINALIZAx
.FALLO.
CARGA,noexiste.i
.ORDEN.
CARGAx,"echo fuera del juego"
E,"Sigue el juego."
FINALIZAx
.LARGA.
CARGAx,"echo una orden tan larga que no cabe en una sola fila de ochenta columnas; echo victima"
E,"Sigue el juego."
FINALIZAx
.LISTA.
E,"L¡nea 1"
E,"L¡nea 2"
E,"L¡nea 3"
E,"L¡nea 4"
E,"L¡nea 5"
E,"L¡nea 6"
E,"L¡nea 7"
E,"L¡nea 8"
E,"L¡nea 9"
E,"L¡nea 10"
E,"L¡nea 11"
E,"L¡nea 12"
E,"L¡nea 13"
E,"L¡nea 14"
E,"L¡nea 15"
E,"L¡nea 16"
E,"L¡nea 17"
E,"L¡nea 18"
E,"L¡nea 19"
E,"L¡nea 20"
E,"L¡nea 21"
E,"L¡nea 22"
E,"L¡nea 23"
E,"L¡nea 24"
E,"L¡nea 25"
E,"L¡nea 26"
E,"L¡nea 27"
E,"L¡nea 28"
E,"L¡nea 29"
E,"L¡nea 30"
FINALIZAx
