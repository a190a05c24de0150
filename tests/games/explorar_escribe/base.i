-/ Cuatro lugares: al norte dos, el segundo roto; al sur un pozo sin salida
NUMERO
4,1
LOCALIDADES
"Una sala."
"Un pasillo."
"Un cuarto roto."
"Un pozo sin salida."
SALIDASN
2,3,0,0
SALIDASS
4,1,2,0
SALIDASE
0,0,0,0
SALIDASO
0,0,0,0
OBJETOS
1,1,1,0,0,0
NOBJETOS
piedra
DOBJETOS
"Una piedra gris."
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
"No veo eso aqu¡."
MSJ4
"No hay salida por ah¡."
MSJ5
"Adi¢s."
MSJ6
"Ves ",", "," y ","."
MSJ7
"Salidas:"
MSJ8
"No s‚ qu‚ hacer con ","."
MSJ9
"> "
MSJ10
"Coges ","lo","la","los","las"
MSJ11
"Dejas "
MSJ12
"el","la","un","una","los","las","unos","unas"
MSJ13
" norte"," sur"," este"," oeste"
MSJ14
"Llevas:","No llevas nada."
INICIO
1,7
