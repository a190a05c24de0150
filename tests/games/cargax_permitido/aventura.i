SI=,PILA.ACN,0,0,INICIO
PREGUNTA,TOCA,TOCA
xFINALIZAx
.TOCA.
E,"Suena la campana."
CARGAx,"echo hola > salida.txt; echo Fuera del juego."
E,"Vuelve el silencio."
FINALIZAx
.INICIO.
FINALIZA
