­/ =============================================================
­/  El £ltimo candil - el sendero y el faro (faro.i)
­/ =============================================================
­/ aventura.i lo carga con CARGA en las localidades 12 a 15. Si
­/ nada casa vuelve con FINALIZAm y aventura.i sigue. Un salto
­/ busca su etiqueta solo en este fichero: por eso tiene sus
­/ propios finales (fin y finver) al pie.
LOCALIDAD, 12, sendero
LOCALIDAD, 13, pie
LOCALIDAD, 14, escalera
LOCALIDAD, 15, sala
FINALIZAm

­/ ----- 12: el sendero y el perro -----
­/ Mientras el perro tiene hambre estado.i desactiva el ESTE:
­/ la orden llega entonces al guion.
.sendero.
PREGUNTA, "E", alfaro
PREGUNTA, "ESTE", alfaro
PREGUNTAx, 8, 6, darpan
lPREGUNTA, 2, "PAN", "PERRO", darpan
PREGUNTAx, 7, 9, acariciar
**.PREGUNTA, "AL PERRO", hablar
**.PREGUNTAx, 7, mirada
FINALIZAm
.alfaro.
SI=, "PERRO", 1, pasa
E, "El perro te ense¤a los dientes y no"
E, "te deja pasar. Parece hambriento."
SALTA, fin
.pasa.
LOCALIDADx, 13
SALTA, finver
.darpan.
SI=, "PERRO", 1, yacomio
SI=, "PILA.N1", 3, -0.2, dapan
E, "No tienes nada que darle."
SALTA, fin
.dapan.
VALOR.N, "PILA.N1", 3, 0
VALOR.N, "PERRO", 1
VALOR.N, "+PUNTOS", 1
E, "El perro devora el pan en un momento,"
E, "te lame la mano y se aparta del"
E, "sendero meneando la cola."
SALTA, fin
.yacomio.
E, "El perro ya ha comido. Est  contento."
SALTA, fin
.acariciar.
SI=, "PERRO", 1, contento
E, "Gru¤e. No est  para caricias."
SALTA, fin
.contento.
E, "El perro mueve la cola, feliz."
SALTA, fin
.hablar.
E, "El perro ladea la cabeza. Te escucha,"
E, "pero no parece entenderte."
SALTA, fin
.mirada.
E, "El perro te mira, receloso."
SALTA, fin

­/ ----- 13: al pie del faro -----
­/ El NORTE est  desactivado mientras la puerta no est‚ abierta.
.pie.
PREGUNTA, "N", entrar
PREGUNTA, "NORTE", entrar
PREGUNTAx, 1, 19, llamar
PREGUNTA, "LLAMAR", llamar
FINALIZAm
.entrar.
SI=, "PUERTA", 2, dentro
E, "La puerta del faro est  cerrada."
SALTA, fin
.dentro.
LOCALIDADx, 14
SALTA, finver
.llamar.
E, "Golpeas la puerta. Solo contesta el"
E, "viento: aqu¡ ya no vive nadie."
SALTA, fin

­/ ----- 14: la escalera -----
­/ Sin luz estado.i desactiva el NORTE.
.escalera.
PREGUNTA, "N", arriba
PREGUNTA, "NORTE", arriba
PREGUNTA, "SUBIR", arriba
xPREGUNTA+, 14, "ESCALERA", arriba
FINALIZAm
.arriba.
SI=, "LUZ", 1, sube
E, "Est  demasiado oscuro. Sin luz te"
E, "romper¡as la crisma en la escalera."
SALTA, fin
.sube.
LOCALIDADx, 15
SALTA, finver

­/ ----- 15: la sala de la linterna -----
.sala.
PREGUNTAx, 10, 3, encender
FINALIZAm
.encender.
SI=, "LINTERNA", 2, yaluce
SI=, "LINTERNA", 0, seca
SI=, "CANDIL", 2, candilvivo
SALTA, sinllama
.candilvivo.
SI=, "PILA.N1", 1, -0.2, prende
SI=, "PILA.N1", 1, -0.1, prende
.sinllama.
SI=, "PILA.N1", 4, -0.2, prende
E, "Necesitas fuego para prender la mecha."
SALTA, fin
.seca.
E, "El dep¢sito de la linterna est  seco."
E, "Sin aceite no prender ."
SALTA, fin
.yaluce.
E, "La linterna ya brilla sobre el mar."
SALTA, fin

­/ ----- El final -----
.prende.
VALOR.N, "LINTERNA", 2
VALOR.N, "+PUNTOS", 1
E, "Acercas la llama a la mecha. Prende"
E, "con un chasquido y la luz crece y"
E, "crece entre los cristales..."
E, " "
E, "          [Pulsa una tecla]"
PAUSA
CARGAi+, "final"
PAUSA
­/ Tras un dibujo la pantalla gr fica no admite cambios de dos
­/ colores: MODOtexto vuelve a la pantalla de texto primero.
MODOtexto
LIMPIAtexto
CambiaCOLOR.papel-texto, 1, 14
E, " La luz del faro barre otra vez el mar. All  abajo, el barco vira a tiempo,  "
E, " se aparta de las rocas y sigue su rumbo hacia el puerto. Ma¤ana, en el     "
E, " pueblo, nadie sabr  que esta noche alguien subi¢ a encender el £ltimo candil."
CambiaCOLOR.papel-texto, 0, 15
E, " "
E_, "Has conseguido "
E_, "PUNTOS"
E, " puntos de 10."
MAYUSCULA, "NOMBRE"
E_, "­Gracias, "
E_, "NOMBRE"
E, "! El faro vuelve a tener farero."
E, " "
TERMINA

­/ ----- Finales de la pasada (como en aventura.i) -----
.fin.
CARGA, "estado.i"
FINALIZAx
.finver.
CARGA, "estado.i"
FINALIZA
