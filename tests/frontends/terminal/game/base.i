­/ Un juego m¡nimo para probar el frente de terminal
NUMERO
2,1
LOCALIDADES
"Est s en la c mara del ni¤o. Huele a caf‚ y a ¤ame."
"Un pasillo estrecho."
SALIDASN
2,0
SALIDASS
0,1
SALIDASE
0,0
SALIDASO
0,0
OBJETOS
1,1,1,0,0,0
NOBJETOS
l mpara
DOBJETOS
"Una l mpara de aceite."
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
GRABAR,GUARDAR
CARGAR,RECUPERAR
MIRAR,M,MIRA
"EXAMINAR ","EXAMINA ","MIRA "
MSJ0
No la llevas.
MSJ1
No puedes coger eso.
MSJ2
No entiendo.
MSJ3
No est  aqu¡.
MSJ4
No hay salida.
MSJ5
­Hasta pronto!
MSJ6
"Ves "
", "
" y "
"."
MSJ7
"Salidas: "
MSJ8
"No s‚ "
"."
MSJ9
"> "
MSJ10
"Coges "
"el "
"la "
"los "
"las "
MSJ11
"Dejas "
MSJ12
el
la
los
las
un
una
unos
unas
MSJ13
norte
sur
este
oeste
MSJ14
"Llevas:"
"No llevas nada."
TITULOBAJO
"Candil de prueba",14,1
INICIO
1,7
