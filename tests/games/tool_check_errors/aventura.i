­/ comentario
SALTA,NOESTA
PREGUNTAx,1,3,BIEN
.BIEN.
Finaliza
CARGA,otro.i
CARGA,falta.i
E.f,lado.txt,hola
PREGUNTA.OB,ABRIR,7,A,B,C
INACTIVA,norte
CARGAi+,SALA
ASIGNA,ETI,1,texto
SALTA,ETI
.A.
.B.
.C.
FINALIZA
