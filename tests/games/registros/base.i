­/ Juego de prueba: registros, mascaras, condiciones y preguntas
TITULO
"PRUEBA DE REGISTROS",15,1
NUMERO
3,4
LOCALIDADES
"Un claro del bosque."
"Una cueva oscura."
"La orilla del rio."
SALIDASN
0,0,0
SALIDASS
0,1,0
SALIDASE
3,0,0
SALIDASO
0,0,1
OBJETOS
0,1,1,0,0,0
1,1,0,1,0,0
0,2,1,0,0,0
1,3,0,2,0,0
NOBJETOS
llave,puerta,farol,puerta
DOBJETOS
"Una llave de hierro."
"Una puerta de roble."
"Un farol viejo."
"Otra puerta, de pino."
VOCABULARIO
2,3
LLAVE,LLAVIN,LLAVE,LLAVE
PUERTA,PORTON,PUERTA,PUERTA
COGER,TOMAR,COGER,COGER
ABRIR,ABRE,ABRIR,ABRIR
MIRAR,MIRA,MIRAR,MIRAR
COMANDOS
SALIDAS
NORTE,N
SUR,S
ESTE,E
OESTE,O
FIN,ACABAR
"COGER ","COGE "
"DEJAR ","DEJA "
INVENTARIO,I
GRABAR,SALVAR
CARGAR,RECUPERAR
MIRAR,M,L
"EXAMINAR ","EX ","MIRA "
MSJ0
"No llevas eso."
MSJ1
"No puedes coger eso."
MSJ2
"No entiendo."
MSJ3
"No veo eso aqui."
MSJ4
"No hay salida por ahi."
MSJ5
"Adios."
MSJ6
"Ves ",", "," y ","."
MSJ7
"Salidas:"
MSJ8
"No se que hacer con ","."
MSJ9
"> "
MSJ10
"Coges ","el","la","los","las"
MSJ11
"Dejas "
MSJ12
"una","la","los","las","un","una","unos","unas"
MSJ13
"norte","sur","este","oeste"
MSJ14
"Llevas:","No llevas nada."
MASCARAS
3
INICIO
1,7
