SI=,PILA.ACN,0,0,INICIO
PREGUNTA,PAUSA,PAUSA
PREGUNTA,TECLA,TECLA
PREGUNTA,COLOR,COLOR
PREGUNTA,LIMPIA,LIMPIA
PREGUNTA,MODO,MODO
PREGUNTA,NOMBRE,NOMBRE
PREGUNTA,LUIS,LUIS
PREGUNTA,CAMPANADAS,CAMPANADAS
xFINALIZAx
.PAUSA.
E,"Pulsa una tecla."
PAUSA
E,"Gracias."
FINALIZAx
­/ Una tecla: S toca la campana y otra cualquiera calla; luego un men£ de dos teclas
.TECLA.
E,"¨Tocas la campana? (S/N)"
tPREGUNTAt,83,TOCAS,CALLAS
.TOCAS.
E,"­Dong!"
SALTA,MENU
.CALLAS.
E,"Silencio."
.MENU.
E,"Intro: sigues; Esc: sales."
t-tPREGUNTA,2,13,SIGUES,27,SALES
E,"Ni lo uno ni lo otro."
FINALIZAx
.SIGUES.
E,"Sigues en la plaza."
FINALIZAx
.SALES.
E,"Sales de la plaza."
FINALIZAx
.COLOR.
CambiaCOLOR.papel-texto,1,14
E,"Amarillo sobre azul."
FINALIZAx
.LIMPIA.
LIMPIAtexto
E,"Pantalla limpia."
FINALIZAx
.MODO.
MODOtexto
E,"Modo texto."
FINALIZAx
­/ Una l¡nea le¡da a mitad de la pasada sin indicador; luego la pasada de nuevo
.NOMBRE.
E,"¨C¢mo te llamas?"
mPREGUNTA
mFINALIZA
.LUIS.
E,"Hola, Luis."
FINALIZAx
.CAMPANADAS.
E,"Campanada 1."
E,"Campanada 2."
E,"Campanada 3."
E,"Campanada 4."
E,"Campanada 5."
E,"Campanada 6."
E,"Campanada 7."
E,"Campanada 8."
E,"Campanada 9."
E,"Campanada 10."
E,"Campanada 11."
E,"Campanada 12."
FINALIZAx
.INICIO.
FINALIZA
