­/ La ventana con dibujos: la localidad 1 tiene su 1.gif
INICIO
1, 15
CONGRAFICOS
GIF
NUMERO
2,2
LOCALIDADES
"Una sala h£meda de paredes negras."
"Un pasillo estrecho."
SALIDASN
0,0
SALIDASS
0,0
SALIDASE
2,0
SALIDASO
0,1
OBJETOS
1,1,1,0,0,0
1,1,1,0,0,0
NOBJETOS
l mpara,llave
DOBJETOS
"Una l mpara de aceite, apagada."
"Una llave de hierro."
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
"¨Qu‚ haces? "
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
