­/ =============================================================
­/  El £ltimo candil - base de datos del mundo (base.i)
­/  Una aventura de ejemplo para Candil.
­/ =============================================================
­/ Fuera de las secciones el cargador se salta todo lo que no es
­/ una palabra clave: por eso estas l¡neas sirven de comentario.
­/ Dentro de una secci¢n en cambio cada campo cuenta.

­/ El t¡tulo va primero: se escribe en la pantalla de texto.
TITULO
"  El £ltimo candil                        una aventura de ejemplo para Candil  "
14, 1

­/ Localidad inicial y color del texto (antes de CONGRAFICOS
­/ para que el color se aplique).
INICIO
1, 15

­/ Cada localidad tiene su dibujo: 1.gif ... 15.gif
CONGRAFICOS
GIF

­/ Quince m scaras (ASIGNA en aventura.i)
MASCARAS
15

NUMERO
15, 16

LOCALIDADES
"Camino de la costa. Sopla un viento     furioso y el cielo est  negro de        tormenta. Al norte queda la casa del    farero y al este sube el sendero del    faro. Al sur est  la playa y al oeste,  la ermita."
"Ante la casa del farero. La puerta      cuelga abierta y golpea con el viento.  Al este hay un huerto; el camino queda  al sur."
"La cocina, fr¡a y desordenada. Huele a  humo viejo. Al este est  la despensa y  al norte, el dormitorio. La salida      queda al sur."
"La despensa. Estantes casi vac¡os y     telara¤as en los rincones. La cocina    queda al oeste."
"El dormitorio del farero. Una cama sin  hacer y, en la pared, un cuadro         torcido. La cocina queda al sur."
"Un huerto abandonado, comido por las    malas hierbas. Al norte se ve un pozo;  la casa queda al oeste."
"Junto a un viejo pozo de piedra         cubierto de musgo. Dicen que es un pozo de los deseos. El huerto est  al sur."
"La playa. Las olas rompen con fuerza.   Al oeste, la arena tapa la boca de una  cueva. El embarcadero queda al este y   el camino, al norte."
"Una cueva h£meda. La luz del candil     hace brillar las paredes mojadas. La    salida a la playa queda al este."
"El embarcadero. Una barca vieja se mece atada a un poste. En el horizonte, las  luces de un barco. La playa queda al    oeste."
"Una ermita de paredes blancas. De la    campana del techo cuelga una cuerda. La salida queda al este."
"Un sendero estrecho al borde del        acantilado. Abajo, el mar ruge. Al este se alza el faro; al oeste queda el      camino."
"Al pie del faro. La torre se alza negra contra las nubes. Al norte hay una      puerta de hierro. El sendero vuelve al  oeste."
"Una escalera de caracol sube por dentro de la torre, hacia el norte. La puerta  queda al sur."
"La sala de la linterna, toda de         cristal. En medio est  la gran          linterna, apagada. Un barco se acerca a las rocas. La escalera baja al sur."

­/ Salidas: una por localidad y direcci¢n; 0 es que no hay.
­/ La cueva (oeste de la playa) se abre al cavar en la arena.
SALIDASN
2, 3, 5, 0, 0, 7, 0, 1, 0, 0, 0, 0, 14, 15, 0
SALIDASS
8, 1, 2, 0, 3, 0, 6, 0, 0, 0, 0, 0, 0, 13, 14
SALIDASE
12, 6, 4, 0, 0, 0, 0, 10, 8, 0, 1, 13, 0, 0, 0
SALIDASO
11, 0, 0, 3, 0, 2, 0, 0, 0, 8, 0, 1, 12, 0, 0

­/ Objetos: clase (art¡culo) - lugar - se puede coger - y tres
­/ columnas libres que el guion consulta con PREGUNTA.OB:
­/   columna 3: qu‚ se llena (0 candil y 1 linterna)
­/   columna 4: qu‚ se abre  (0 puerta y 1 cofre y 2 diario)
­/   columna 5: qu‚ se lee   (0 carta y 1 diario)
­/ El 9 no lleva a ninguna etiqueta.
OBJETOS
0, 3, 1, 0, 9, 9
0, 4, 1, 9, 9, 9
0, 4, 1, 9, 9, 9
7, 0, 1, 9, 9, 9
1, 0, 1, 9, 9, 9
2, 0, 0, 9, 1, 9
2, 12, 0, 9, 9, 9
1, 13, 0, 9, 0, 9
0, 5, 0, 9, 9, 9
3, 0, 1, 9, 9, 0
1, 11, 0, 9, 9, 9
1, 15, 0, 1, 9, 9
3, 6, 1, 9, 9, 9
0, 5, 1, 9, 2, 1
3, 10, 1, 9, 9, 9
3, 10, 0, 9, 9, 9

NOBJETOS
CANDIL
ACEITE
PAN
CERILLAS
LLAVE
COFRE
PERRO
PUERTA
CUADRO
CARTA
CAMPANA
LINTERNA
PALA
DIARIO
MONEDA
BARCA

DOBJETOS
"Un viejo candil de lat¢n. Est  vac¡o:   no le queda ni gota de aceite."
"Una botella llena de aceite para        l mparas. Hay de sobra."
"Un mendrugo de pan duro."
"Una caja de cerillas. Por milagro,      est n secas."
"Una llave de hierro, grande y oxidada."
"Un cofre de madera con herrajes de      hierro."
"Un perro flaco y hambriento. Vigila el  sendero y gru¤e si te acercas."
"Una puerta de hierro con una gran       cerradura."
"Un retrato del viejo farero, algo       torcido. Podr¡as contemplarlo con       calma, o moverlo."
"Una carta escrita con letra temblorosa. Podr¡as leerla."
"Una campana de bronce. Su cuerda llega  casi hasta el suelo."
"La gran linterna del faro, con su       dep¢sito de aceite y una mecha gruesa   como un dedo."
"Una pala de hierro con el mango         gastado."
"El diario del faro. Podr¡as leerlo, o   escribir en ‚l."
"Una moneda antigua de plata."
"Una barca de remos atada al             embarcadero. Con esta mar no llegar¡as  lejos."

­/ Vocabulario: 19 nombres (6 letras) y 21 verbos (4 letras)
­/ con cuatro sin¢nimos por fila. Una casilla vac¡a casar¡a con
­/ cualquier cosa: las filas cortas repiten su primera palabra.
VOCABULARIO
19, 21
PUERTA, PORTON, PUERTA, PUERTA
CANDIL, LAMPARA, CANDIL, CANDIL
ACEITE, BOTELLA, ACEITE, ACEITE
CERILLAS, FOSFOROS, CERILLAS, CERILLAS
COFRE, BAUL, ARCON, COFRE
CARTA, NOTA, PAPEL, CARTA
PERRO, CHUCHO, PERRITO, PERRO
PAN, MENDRUGO, HOGAZA, PAN
CAMPANA, CAMPANA, CAMPANA, CAMPANA
LINTERNA, FARO, LUZ, MECHA
ARENA, SUELO, TIERRA, ARENA
CUADRO, RETRATO, PINTURA, CUADRO
DIARIO, LIBRO, CUADERNO, DIARIO
MONEDA, DURO, PLATA, MONEDA
POZO, POZO, POZO, POZO
BARCA, LANCHA, BARCA, BARCA
PALA, PALA, PALA, PALA
MAR, OLAS, AGUA, MAR
ESCALERA, PELDA¥OS, pelda¤os, ESCALERA
ABRIR, ABRE, ABRIR, ABRIR
CERRAR, CIERRA, CERRAR, CERRAR
ENCENDER, ENCIENDE, PRENDER, ALUMBRAR
LLENAR, RELLENAR, LLENAR, LLENAR
LEER, LEE, LEER, LEER
DA, OFRECER, ENTREGAR, ECHAR
CAVAR, EXCAVAR, PALEAR, CAVAR
TOCAR, TA¥ER, ta¤er, REPICAR
ACARICIAR, MIMAR, ACARICIAR, ACARICIAR
MOVER, MUEVE, EMPUJAR, DESCOLGAR
ESPERAR, ESPERAR, ESPERAR, ESPERAR
ESCRIBIR, ANOTAR, APUNTAR, FIRMAR
LANZAR, TIRAR, ARROJAR, LANZAR
SUBIR, SUBE, TREPAR, SUBIR
BAJAR, BAJA, BAJAR, BAJAR
CONTEMPLAR, OBSERVAR, ADMIRAR, CONTEMPLAR
COMER, COME, MORDER, COMER
EXAMINAR, MIRAR, EX, REGISTRAR
LLAMAR, GOLPEAR, LLAMAR, LLAMAR
USAR, UTILIZAR, EMPLEAR, USAR
HABLAR, SALUDAR, HABLAR, HABLAR

­/ Las 27 palabras de las ¢rdenes incorporadas. Las que llevan
­/ objeto (coger - dejar - examinar) terminan en blanco y van
­/ entre comillas: as¡ casan COGER LLAVE y COGER LA LLAVE.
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

­/ Mensajes del sistema
MSJ0
"No llevas eso."
MSJ1
"No puedes coger eso."
MSJ2
"No entiendo lo que quieres decir."
MSJ3
"Eso no est  aqu¡."
MSJ4
"No puedes ir en esa direcci¢n."
MSJ5
"Gracias por jugar. Pulsa una tecla."
­/ Lista de objetos: apertura - entre objetos - antes del £ltimo - cierre
MSJ6
"Puedes ver "
", "
" y "
"."
MSJ7
"Salidas visibles:"
­/ MSJ8 rodea la palabra de la £ltima orden (E PILA.T3 8)
MSJ8
"¨Qu‚ quieres "
"?"
MSJ9
"> "
­/ Coger: apertura y terminaciones por clase (o - a - os - as)
MSJ10
"Cogid"
"o"
"a"
"os"
"as"
MSJ11
"Dejad"
­/ Art¡culos de las clases 0 a 7: en may£sculas para que casen
­/ con la l¡nea del jugador (que se pasa a may£sculas).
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
"Llevas contigo:"
"nada de nada."
