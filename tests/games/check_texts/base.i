TITULO,"La casa del acantilado, una aventura de misterio y de faros apagados en la costa del norte",15,1
CONGRAFICOS,NO
NUMERO,2,1
LOCALIDADES
"Estás en la cocina. Hay un fogón apagado y una mesa."
Un pasillo.
OBJETOS
0,1,1,0,0,0
NOBJETOS
LLAVE
DOBJETOS
Una llave.
COMANDOS
SALIDAS,N,NORTE,S,SUR,E,ESTE,O,OESTE,FIN,ACABAR,COGER,"TOMA ",DEJAR,"SUELTA ",INVENTARIO,I,GUARDAR,SALVAR,CARGAR,RECUPERAR,MIRAR,M,MIRA,"EXAMINAR ","EX ","MIRA "
