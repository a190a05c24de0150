SI=,PILA.ACN,0,0,INICIO
PREGUNTA,CUADRO,CUADRO
PREGUNTA,TEXTO,TEXTO
PREGUNTA,FALSO,FALSO
xFINALIZAx
­/ Tras un GIF la memoria de PILA.M es la de la pantalla: puntos de las cuatro pasadas
.CUADRO.
CARGAi+,cuadro
SI=,PILA.M,0,2,PASADA1
E,"Falla la fila 0."
FINALIZAx
.PASADA1.
SI=,PILA.M,32160,2,PASADA2
E,"Falla la fila 100."
FINALIZAx
.PASADA2.
SI=,PILA.M,320,3,PASADA4
E,"Falla la fila 1."
FINALIZAx
.PASADA4.
SI=,PILA.M,63840,2,ENTERO
E,"Falla la fila 199."
FINALIZAx
.ENTERO.
E,"El cuadro est  entero."
CARGAi+.PCX,RETRATO.PCX
E,"Y el retrato encima."
FINALIZAx
.TEXTO.
MODOtexto
E,"De vuelta al texto."
FINALIZAx
.FALSO.
CARGAi+,falso.gif
E,"Esto no debe salir."
FINALIZAx
.INICIO.
FINALIZA
