SI=,PILA.ACN,0,0,INICIO
PREGUNTA,HORA,HORA
PREGUNTA,CAMPANADAS,CAMPANADAS
xFINALIZAx
.HORA.
E,"Son las doce."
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
