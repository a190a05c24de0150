­/ La casita: una aventura de dos habitaciones
TITULO
"La casita - mi primera aventura"
15, 1
INICIO
1, 7
NUMERO
2, 2
LOCALIDADES
"Est s en la cocina de una casita de campo. Una puerta da al jard¡n, al norte."
"Est s en el jard¡n. Hay un manzano muy alto. La cocina queda al sur."
SALIDASN
2, 0
SALIDASS
0, 1
SALIDASE
0, 0
SALIDASO
0, 0
OBJETOS
1, 1, 1, 0, 0, 0
0, 2, 0, 0, 0, 0
NOBJETOS
ESCALERA
MANZANO
DOBJETOS
"Una escalera de mano, ligera y firme."
"Un manzano viejo. Arriba del todo brilla una manzana dorada."
VOCABULARIO
1, 1
MANZANO, ARBOL, MANZANA, MANZANO
SUBIR, TREPAR, ESCALAR, SUBIR
COMANDOS
SALIDAS
N
NORTE
S
SUR
E
ESTE
O
OESTE
FIN
ACABAR
"COGER "
"TOMAR "
"DEJAR "
"SOLTAR "
INVENTARIO
I
GUARDAR
SALVAR
CARGAR
RECUPERAR
MIRAR
M
MIRA
"EXAMINAR "
"EX "
"MIRAR "
MSJ0
"No llevas eso."
MSJ1
"No puedes coger eso."
MSJ2
"No te entiendo."
MSJ3
"Eso no est  aqu¡."
MSJ4
"No puedes ir por ah¡."
MSJ5
"Fin. Pulsa una tecla."
MSJ6
"Ves "
", "
" y "
"."
MSJ7
"Salidas:"
MSJ8
"¨"
"qu‚?"
MSJ9
"> "
MSJ10
"Cogid"
"o"
"a"
"os"
"as"
MSJ11
"Dejad"
MSJ12
EL
LA
UN
UNA
LOS
LAS
UNOS
UNAS
MSJ13
" norte"
" sur"
" este"
" oeste"
MSJ14
"Llevas:"
"nada."
