­/ Un saludo para la l¡nea que se escribe
SI=,PILA.ACN,0,0,INICIO
PREGUNTA,HOLA,SALUDO
xFINALIZAx
.SALUDO.
E,"­Hola, viajero! La l mpara parpadea."
FINALIZAx
.INICIO.
FINALIZA
