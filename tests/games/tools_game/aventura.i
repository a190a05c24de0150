­/ Un juego peque¤o para probar las herramientas
SI=,PILA.ACN,0,0,INICIO
PREGUNTA,HOLA,SALUDO
PREGUNTA,ESPERA,ESPERA
xFINALIZAx
.INICIO.
E,"Bienvenido a la prueba."
FINALIZA
.SALUDO.
E,"Hola, viajero."
FINALIZAx
.ESPERA.
E,"Pulsa S para seguir o cualquier otra tecla."
t-tPREGUNTA,1,83,TECLAS
tPREGUNTAt,83,TECLAS,OTRA
.TECLAS.
E,"Has pulsado S."
FINALIZAx
.OTRA.
E,"Otra tecla."
FINALIZAx
