NUMERO,2,1
LOCALIDADES
"Un taller lleno de herramientas."
"Un patio con un pozo."
SALIDASN,2,0
SALIDASS,0,1
SALIDASE,0,0
SALIDASO,0,0
OBJETOS,0,1,1,0,0,0
NOBJETOS,martillo
DOBJETOS,"Un martillo viejo."
INICIO,1,7
COMANDOS,SALIDAS,N,NORTE,S,SUR,E,ESTE,O,OESTE,FIN,ACABAR,"COGER ","COGE ","DEJAR ","DEJA ",I,INVENTARIO,GRABAR,GUARDAR,CARGAR,RECUPERAR,M,MIRAR,MIRA,"EXAMINAR ","EX ","MIRA "
MSJ0,"No lo llevas."
MSJ1,"No puedes cogerlo."
MSJ2,"No entiendo."
MSJ3,"No lo ves."
MSJ4,"No puedes ir por ah¡."
MSJ5,"Adi¢s."
MSJ6,"Ves"," y "," y ","."
MSJ7,"Salidas:"
MSJ8,"No s‚ ",""
MSJ9,"> "
MSJ10,"Coges"," el"," la"," los"," las"
MSJ11,"Dejas"
MSJ12," un"," una","","","","","",""
MSJ13," norte"," sur"," este"," oeste"
MSJ14,"Llevas:","Nada."
