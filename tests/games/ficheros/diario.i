E_.f,notas.txt,PREGUNTA
TERMINA.f
PREGUNTA.f,notas.txt
E_,"Primera nota: "
E,PREGUNTA
TERMINA.f
FINALIZAm
