CARGAi+,corta
CARGAi-,2
CARGAi+,2
CARGAi+.PCX,ancha.pcx
CARGAi-.PCX,rota.pcx
CARGAi+,falta
FINALIZA
