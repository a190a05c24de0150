­/ =============================================================
­/  El £ltimo candil - guion principal (aventura.i)
­/ =============================================================
­/ El guion se lee entero de arriba abajo en cada turno. Cada
­/ respuesta salta a su etiqueta y termina por uno de tres
­/ caminos del final del fichero:
­/   hecho     ya se ha contestado al jugador
­/   hechover  contestado y hay que describir otra vez el lugar
­/   nadie     nadie ha contestado (xFINALIZAx decide)
­/ Los tres cargan estado.i antes de acabar. Nunca se ponen comas
­/ en los comentarios: una coma partir¡a la l¡nea en dos campos.

­/ La primera pasada (al arrancar) prepara la partida.
SI=, "PILA.G", 1, 0, arranque

­/ Si el jugador acaba de moverse la orden ya est  cumplida: solo
­/ falta describir el lugar nuevo. ANTERIOR guarda d¢nde estaba.
SI=, "ANTERIOR", -0.1, quieto
SALTA, nadie
.quieto.

­/ ----- Las ¢rdenes generales -----
PREGUNTA, "", vacia
PREGUNTA, "GUARDAR", guardado
PREGUNTA, "SALVAR", guardado
PREGUNTA, "FIN", salir
PREGUNTA, "ACABAR", salir
PREGUNTA, "PUNTOS", puntos
PREGUNTA, "PUNTUACION", puntos
PREGUNTA, "AYUDA", ayuda
**.PREGUNTA, "AYUDA", ayuda
PREGUNTA, "Z", esperar
PREGUNTAx.**, 11, esperar

­/ ----- A oscuras no se puede buscar nada -----
SI=, "LUZ", 1, conluz
LOCALIDAD, 9, aoscuras
LOCALIDAD, 14, aoscuras
SALTA, conluz
.aoscuras.
PREGUNTA.**, "COGER ", oscuro
PREGUNTA.**, "TOMAR ", oscuro
PREGUNTA.**, "EXAMINAR ", oscuro
PREGUNTA.**, "EX ", oscuro
PREGUNTA.**, "MIRAR ", oscuro
PREGUNTA.**, "ABRIR ", oscuro
PREGUNTA, "BUSCAR", oscuro
.conluz.

­/ ----- El sendero y el faro tienen su propio fichero -----
LOCALIDADz, 12, 15, faro
SALTA, general
.faro.
CARGA, "faro.i"
.general.

­/ ----- Abrir - cerrar - leer - llenar -----
­/ La columna del objeto elige la etiqueta. Cada orden va dos
­/ veces: "ABRIR" casa con ABRIR PUERTA y "ABRIR " (con blanco)
­/ con ABRIR LA PUERTA - pues los art¡culos no llevan blanco.
PREGUNTA.OB, "ABRIR", 4, abrepuerta, abrecofre, leediario
PREGUNTA.OB, "ABRIR ", 4, abrepuerta, abrecofre, leediario
PREGUNTA.OB, "CERRAR", 4, cierrapuerta, cierracofre, cierradiario
PREGUNTA.OB, "CERRAR ", 4, cierrapuerta, cierracofre, cierradiario
PREGUNTA.OB, "LEER", 5, leecarta, leediario, leecarta
PREGUNTA.OB, "LEER ", 5, leecarta, leediario, leecarta
PREGUNTA.OB, "LLENAR", 3, llenacandil, llenalinterna, llenacandil
PREGUNTA.OB, "LLENAR ", 3, llenacandil, llenalinterna, llenacandil
lPREGUNTA, 2, "ACEITE", "CANDIL", llenacandil
lPREGUNTA, 2, "ACEITE", "LINTERNA", llenalinterna

­/ ----- Verbo y nombre del vocabulario (fila del nombre y fila
­/ del verbo) -----
PREGUNTAx, 2, 3, enciendecandil
PREGUNTAx, 4, 3, usacerillas
PREGUNTAx, 4, 20, usacerillas
PREGUNTAx, 12, 16, contempla
PREGUNTAx, 12, 10, muevecuadro
PREGUNTAx, 9, 8, tocacampana
PREGUNTAx, 8, 17, comepan
PREGUNTAx, 14, 13, lanzamoneda
PREGUNTAx.**, 7, cavar
PREGUNTAx.**, 12, escribir
xPREGUNTA-, "bajar", 15, bajapozo
lPREGUNTA, 2, "BAJA", "POZO", bajapozo
lPREGUNTA, 2, "SUB", "BARCA", barca
lPREGUNTA, 2, "MONTA", "BARCA", barca
PREGUNTAx, 15, 18, mirapozo
PREGUNTAx, 18, 18, miramar
PREGUNTAx, 11, 18, miraarena

­/ ----- Lo que no ha casado con nada -----
PREGUNTA, "ABRIR", quever
PREGUNTA, "CERRAR", quever
PREGUNTA, "LEER", quever
PREGUNTA, "ENCENDER", quever
PREGUNTA, "LLENAR", quever
PREGUNTA, "COGER", quever
PREGUNTA, "DEJAR", quever
PREGUNTA, "EXAMINAR", quever
PREGUNTA.**, "COGER ", nocoger
PREGUNTA.**, "TOMAR ", nocoger
PREGUNTA.**, "DEJAR ", nodejar
PREGUNTA.**, "SOLTAR ", nodejar
PREGUNTA.**, "EXAMINAR ", noves
PREGUNTA.**, "EX ", noves
PREGUNTA.**, "MIRAR ", noves
SALTA, nadie

­/ =============================================================
­/  Respuestas
­/ =============================================================
.guardado.
E, "Partida guardada."
SALTA, hecho

­/ Una l¡nea vac¡a no merece un "No entiendo": ACTIVA MSJ2 la da
­/ por contestada sin escribir nada.
.vacia.
ACTIVA, MSJ2
SALTA, nadie

­/ FIN est  desactivado (INACTIVA FIN): el guion pregunta antes.
.salir.
E, "¨Seguro que quieres abandonar? (S/N)"
mPREGUNTA
PREGUNTA, "S", adios
PREGUNTA, "SI", adios
PREGUNTA, "S¡", adios
E, "Bien. ­Sigamos con la aventura!"
SALTA, hecho
.adios.
TERMINA

.puntos.
E_, "Llevas "
E_, "PUNTOS"
E, " puntos de 10."
SALTA, hecho

­/ PILA.ACN cuenta las l¡neas que ha escrito el jugador.
.ayuda.
SI<, "PILA.ACN", 10, 10, pronto
E, "Un faro necesita aceite y fuego. Y"
E, "quien sube a oscuras, una luz."
SALTA, hecho
.pronto.
E, "A£n es pronto para pedir ayuda."
E, "Explora: MIRAR, SALIDAS, EXAMINAR..."
SALTA, hecho

­/ Cada SI con PILA.AZAR hace un sorteo nuevo: 1 de 3 y luego
­/ 1 de 2 reparten las tres respuestas por igual.
.esperar.
SI=, "PILA.AZAR", 3, 1, relampago
SI=, "PILA.AZAR", 2, 1, gaviota
E, "El viento a£lla. Pasa el tiempo."
SALTA, hecho
.relampago.
E, "Un rel mpago ilumina el cielo."
SALTA, hecho
.gaviota.
E, "Una gaviota pasa chillando."
SALTA, hecho

.oscuro.
E, "Est  demasiado oscuro para eso."
SALTA, hecho

­/ ----- Puerta - cofre - diario -----
.abrepuerta.
SI=, "PUERTA", 2, puertaabierta
SI=, "PUERTA", 1, abrela
SI=, "PILA.N1", 5, -0.2, conllave
E, "Est  cerrada con llave."
SALTA, hecho
.conllave.
VALOR.N, "+PUNTOS", 1
E, "La llave gira con un chirrido."
.abrela.
VALOR.N, "PUERTA", 2
E, "La puerta de hierro se abre."
SALTA, hecho
.puertaabierta.
E, "La puerta ya est  abierta."
SALTA, hecho
.cierrapuerta.
SI=, "PUERTA", 2, cierrala
E, "La puerta ya est  cerrada."
SALTA, hecho
.cierrala.
VALOR.N, "PUERTA", 1
E, "Cierras la puerta de hierro."
SALTA, hecho

.abrecofre.
SI=, "COFRE", 1, cofreabierto
VALOR.N, "COFRE", 1
VALOR.N, "+PUNTOS", 1
VALOR.N, "PILA.N1", 5, -0.1
E, "La tapa cede con un crujido. Dentro,"
E, "envuelta en un trapo, hay una llave."
E, "OBJETOS"
SALTA, hecho
.cofreabierto.
E, "El cofre ya est  abierto."
SALTA, hecho
.cierracofre.
E, "Mejor d‚jalo como est ."
SALTA, hecho

­/ El diario es un fichero aparte: E.f lo crea - E_.f a¤ade una
­/ l¡nea - PREGUNTA.f las lee - TERMINA.f lo cierra.
.leediario.
SI=, "DIARIO", 0, diariovacio
PREGUNTA.f, "diario.txt"
PREGUNTA.f
TERMINA.f
VALOR.T, "ENTRADA", "PREGUNTA"
MINUSCULA, "ENTRADA"
E, "En la £ltima p gina has escrito:"
E_, "®"
E_, "ENTRADA"
E, "¯"
SALTA, hecho
.diariovacio.
E, "Partes del tiempo, d¡a tras d¡a. La"
E, "£ltima p gina est  en blanco: podr¡as"
E, "ESCRIBIR algo en ella."
SALTA, hecho
.cierradiario.
E, "Cierras el diario."
SALTA, hecho

.escribir.
SI=, "PILA.N1", 14, -0.2, escribe
SI=, "PILA.N1", 14, -0.1, escribe
E, "No tienes d¢nde escribir."
SALTA, hecho
.escribe.
E, "¨Qu‚ escribes en el diario?"
mPREGUNTA
E.f, "diario.txt", "Diario del faro"
E_.f, "PREGUNTA"
TERMINA.f
E, "Lo anotas con tu mejor letra."
SI=, "DIARIO", 1, hecho
VALOR.N, "DIARIO", 1
VALOR.N, "+PUNTOS", 1
SALTA, hecho

.leecarta.
E, "La carta dice:"
E, "®Las cerillas, donde siempre: en el"
E, "campanario. Tres toques de campana y"
E, "caer  el nido viejo. La llave de la"
E, "torre la guard‚ en el cofre de la"
E, "cueva de la playa.¯"
SALTA, hecho

­/ ----- Candil y linterna -----
.llenacandil.
SI=, "PILA.N1", 1, -0.2, candilcerca
SI=, "PILA.N1", 1, -0.1, candilcerca
E, "PILA.T3", 3
SALTA, hecho
.candilcerca.
SI>, "CANDIL", 0, yalleno
SI=, "PILA.N1", 2, -0.2, vierte
E, "No tienes con qu‚ llenarlo."
SALTA, hecho
.vierte.
VALOR.N, "CANDIL", 1
E, "Llenas el candil con el aceite de la"
E, "botella. Solo falta encenderlo."
SALTA, hecho
.yalleno.
E, "El candil ya est  lleno de aceite."
SALTA, hecho

.llenalinterna.
LOCALIDAD, 15, linternacerca
E, "PILA.T3", 3
SALTA, hecho
.linternacerca.
SI>, "LINTERNA", 0, linternallena
SI=, "PILA.N1", 2, -0.2, cargalinterna
E, "No tienes aceite."
SALTA, hecho
.cargalinterna.
VALOR.N, "LINTERNA", 1
VALOR.N, "+PUNTOS", 1
E, "Vac¡as la botella en el dep¢sito de"
E, "la linterna. La mecha se empapa."
SALTA, hecho
.linternallena.
E, "El dep¢sito ya est  lleno."
SALTA, hecho

.enciendecandil.
SI=, "PILA.N1", 1, -0.2, candilamano
SI=, "PILA.N1", 1, -0.1, candilamano
E, "PILA.T3", 3
SALTA, hecho
.candilamano.
SI=, "CANDIL", 2, yaarde
SI=, "CANDIL", 0, candilseco
SI=, "PILA.N1", 4, -0.2, prende
E, "No tienes con qu‚ encenderlo."
SALTA, hecho
.prende.
VALOR.N, "CANDIL", 2
VALOR.N, "+PUNTOS", 1
E, "Frotas una cerilla y prendes la mecha."
E, "El candil da una luz c lida."
SALTA, hecho
.candilseco.
E, "No tiene aceite: no prender¡a."
SALTA, hecho
.yaarde.
E, "El candil ya est  encendido."
SALTA, hecho

­/ USAR CERILLAS se cambia por otra orden y el guion vuelve a
­/ empezar con ella (VALOR.T PREGUNTA y mFINALIZA).
.usacerillas.
LOCALIDAD, 15, cerillasfaro
VALOR.T, "PREGUNTA", "ENCENDER CANDIL"
mFINALIZA
.cerillasfaro.
VALOR.T, "PREGUNTA", "ENCENDER LINTERNA"
mFINALIZA

­/ ----- El dormitorio -----
.contempla.
SI=, "PILA.N1", 9, -0.1, vecuadro
E, "PILA.T3", 3
SALTA, hecho
.vecuadro.
CARGAi+.PCX, "cuadro.pcx"
PAUSA
SALTA, hechover

.muevecuadro.
SI=, "PILA.N1", 9, -0.1, mueve
E, "PILA.T3", 3
SALTA, hecho
.mueve.
SI=, "CUADRO", 1, yamovido
VALOR.N, "CUADRO", 1
VALOR.N, "PILA.N1", 10, -0.1
E, "Descuelgas el cuadro. Detr s, metida"
E, "en una grieta, hay una carta."
E, "OBJETOS"
SALTA, hecho
.yamovido.
E, "Detr s del cuadro ya no hay nada."
SALTA, hecho

­/ ----- La ermita: TOQUES cuenta las campanadas -----
.tocacampana.
LOCALIDAD, 11, tane
E, "PILA.T3", 3
SALTA, hecho
.tane.
VALOR.N, "+TOQUES", 1
E, "­DONG! La campana retumba."
SI=, "TOQUES", 1, toque1
SI=, "TOQUES", 2, toque2
SI=, "TOQUES", 3, caen
E, "El eco se pierde en la tormenta."
SALTA, hecho
.toque1.
E, "Arriba, en el campanario, algo cruje."
SALTA, hecho
.toque2.
E, "Caen briznas de paja del campanario."
SALTA, hecho
.caen.
VALOR.N, "PILA.N1", 4, -0.1
VALOR.N, "+PUNTOS", 1
E, "Del campanario cae un nido viejo y"
E, "con ‚l, una caja de cerillas."
E, "OBJETOS"
SALTA, hecho

­/ ----- Pan - moneda - pala -----
.comepan.
SI=, "PILA.N1", 3, -0.2, come
E, "PILA.T3", 0
SALTA, hecho
.come.
VALOR.N, "PILA.N1", 3, 0
E, "Te comes el pan duro. No sabe a nada"
E, "pero el est¢mago te lo agradece."
SALTA, hecho

.lanzamoneda.
SI=, "PILA.N1", 15, -0.2, conmoneda
E, "PILA.T3", 0
SALTA, hecho
.conmoneda.
LOCALIDAD, 7, alpozo
E, "Gu rdala. Quiz  encuentres un pozo"
E, "de los deseos."
SALTA, hecho
.alpozo.
VALOR.N, "PILA.N1", 15, 0
VALOR.N, "+PUNTOS", 1
E, "Pides un deseo y dejas caer la moneda."
SI=, "PILA.AZAR", 2, 1, plof
E, "Tarda tanto en sonar que el pozo"
E, "parece no tener fondo."
SALTA, hecho
.plof.
E, "­Plof! El eco te devuelve el deseo."
SALTA, hecho

.cavar.
SI=, "PILA.N1", 13, -0.2, conpala
E, "Con las manos no llegar¡as lejos."
SALTA, hecho
.conpala.
LOCALIDAD, 8, cavaplaya
LOCALIDAD, 6, cavahuerto
E, "Aqu¡ el suelo es pura roca."
SALTA, hecho
.cavahuerto.
E, "Solo desentierras lombrices."
SALTA, hecho
.cavaplaya.
SI=, "ARENA", 1, yacavado
VALOR.N, "ARENA", 1
VALOR.N, "+PUNTOS", 1
E, "Apartas la arena a paladas hasta"
E, "despejar la boca de la cueva."
SALTA, hecho
.yacavado.
E, "La entrada de la cueva ya est  libre."
SALTA, hecho

­/ ----- Cosas del paisaje que no son objetos -----
.bajapozo.
LOCALIDAD, 7, pozohondo
E, "Aqu¡ no hay ning£n pozo."
SALTA, hecho
.pozohondo.
E, "Es demasiado hondo y sus paredes"
E, "resbalan. Mejor no."
SALTA, hecho
.mirapozo.
LOCALIDAD, 7, pozosi
SALTA, noves
.pozosi.
E, "El agua brilla muy abajo. En el brocal"
E, "alguien grab¢: ®Pide un deseo¯."
SALTA, hecho
.miramar.
LOCALIDAD, 8, marsi
LOCALIDAD, 10, marsi
LOCALIDAD, 12, marsi
SALTA, noves
.marsi.
E, "Olas enormes rompen contra las rocas."
SALTA, hecho
.miraarena.
LOCALIDAD, 8, arenasi
SALTA, noves
.arenasi.
E, "Arena h£meda y pesada. Con una pala"
E, "podr¡as moverla."
SALTA, hecho
.barca.
SI=, "PILA.N1", 16, -0.1, barcasi
SALTA, nadie
.barcasi.
E, "Con esta mar, subir a la barca ser¡a"
E, "una locura."
SALTA, hecho

­/ MSJ8 rodea el £ltimo texto le¡do por una orden PREGUNTA.
.quever.
E, "PILA.T3", 8
SALTA, hecho
.nocoger.
E, "PILA.T3", 1
SALTA, hecho
.nodejar.
E, "PILA.T3", 0
SALTA, hecho
.noves.
E, "No ves nada especial."
SALTA, hecho

­/ =============================================================
­/  Arranque: solo en la primera pasada
­/ =============================================================
.arranque.
VALOR.N, "PILA.G", 1, 1
­/ Las m scaras se definen una vez: cada ASIGNA ocupa una fila.
ASIGNA, "PUNTOS", "2", "numero"
ASIGNA, "CANDIL", "3", "numero"
ASIGNA, "LINTERNA", "4", "numero"
ASIGNA, "PUERTA", "5", "numero"
ASIGNA, "COFRE", "6", "numero"
ASIGNA, "PERRO", "7", "numero"
ASIGNA, "TOQUES", "8", "numero"
ASIGNA, "CUADRO", "9", "numero"
ASIGNA, "ARENA", "10", "numero"
ASIGNA, "LUZ", "11", "numero"
ASIGNA, "DIARIO", "12", "numero"
ASIGNA, "ANTERIOR", "13", "numero"
ASIGNA, "NOMBRE", "101", "texto"
ASIGNA, "OSCURO", "102", "texto"
ASIGNA, "ENTRADA", "103", "texto"
­/ Copias de los textos que estado.i cambia. Origen y destino
­/ comparten el n£mero: el 1 copia la descripci¢n del objeto 1.
VALOR.T, "PILA.GT", 1, "PILA.T1"
VALOR.T, "PILA.GT", 7, "PILA.T1"
VALOR.T, "PILA.GT", 8, "PILA.T2"
VALOR.T, "PILA.GT", 9, "PILA.T2"
VALOR.T, "PILA.GT", 14, "PILA.T2"
VALOR.T, "OSCURO", "Est  tan oscuro que no ves ni tus       propias manos."
­/ Las ¢rdenes incorporadas: FIN lo pregunta el guion. SALIDAS y
­/ DEJAR acaban el turno sin pasar por el guion.
INACTIVA, FIN
SUPERACTIVA, SALIDAS
SUPERACTIVA, DEJAR

E, " "
E, "Es una noche de tormenta en la costa. El viejo farero muri¢ hace un mes y nadie"
E, "ha vuelto a encender el faro. Desde el camino ves las luces de un barco que se"
E, "acerca, sin saberlo, a las rocas. Alguien tiene que subir a la linterna."
E, " "
E_, "¨C¢mo te llamas? "
mPREGUNTA
VALOR.T, "NOMBRE", "PREGUNTA"
PREGUNTA, "", sinnombre
SALTA, connombre
.sinnombre.
VALOR.T, "NOMBRE", "forastero"
.connombre.
E_, "Adelante, "
E_, "NOMBRE"
E, ". El barco no puede esperar."
E, " "
E, "Pulsa INTRO para leer c¢mo se juega, o cualquier otra tecla para empezar."
tPREGUNTAt, 13, instrucciones, portada
.instrucciones.
E, " "
E, "Escribe ¢rdenes sencillas: un verbo y, si hace falta, un objeto."
E, "  N, S, E, O ............ ir al norte, al sur, al este o al oeste"
E, "  MIRAR (o M) ........... describir otra vez el lugar"
E, "  SALIDAS ............... ver por d¢nde se puede ir"
E, "  COGER, DEJAR, EXAMINAR  y el nombre de un objeto: COGER LA LLAVE, EX LLAVE"
E, "  I ..................... lo que llevas"
E, "  GUARDAR, CARGAR ....... guardar la partida y volver a ella"
E, "  PUNTOS, AYUDA, FIN"
E, "Y muchos otros verbos: ABRIR, ENCENDER, LEER, TOCAR, DAR... ­Prueba!"
E, " "
E, "[Pulsa una tecla]"
PAUSA
.portada.
CARGAi-, "portada"
E, "        El £ltimo candil"
E, " "
E, "   Una aventura de ejemplo escrita"
E, "   para Candil. Enciende el faro antes"
E, "   de que el barco llegue a las rocas."
E, " "
E, "          [Pulsa una tecla]"
PAUSA
SALTA, hechover

­/ =============================================================
­/  Finales de la pasada
­/ =============================================================
.hecho.
CARGA, "estado.i"
FINALIZAx
.hechover.
CARGA, "estado.i"
FINALIZA
.nadie.
CARGA, "estado.i"
xFINALIZAx
