­/ =============================================================
­/  El £ltimo candil - el estado del mundo (estado.i)
­/ =============================================================
­/ Se carga al final de cada pasada. Pone al d¡a lo que se deduce
­/ de las m scaras: textos - salidas - ¢rdenes activas. As¡ una
­/ partida cargada (que solo guarda objetos y PILA.G) vuelve a
­/ quedar bien en el turno siguiente. No escribe nada en pantalla:
­/ xFINALIZAx tiene que seguir sabiendo si alguien contest¢.

­/ D¢nde acaba el turno: el siguiente compara con este lugar.
VALOR.N, "ANTERIOR", -0.1

­/ ----- ¨Hay luz? El candil encendido en la mano o en el suelo -----
VALOR.N, "LUZ", 0
SI=, "CANDIL", 2, llama
SALTA, luzvista
.llama.
SI=, "PILA.N1", 1, -0.2, hayluz
SI=, "PILA.N1", 1, -0.1, hayluz
SALTA, luzvista
.hayluz.
VALOR.N, "LUZ", 1
.luzvista.
SI=, "LUZ", 1, claro
VALOR.T, "PILA.T2", 9, "OSCURO"
VALOR.T, "PILA.T2", 14, "OSCURO"
VALOR.N, "PILA.N1", 6, 0
SALTA, candil
.claro.
VALOR.T, "PILA.T2", 9, "PILA.GT"
VALOR.T, "PILA.T2", 14, "PILA.GT"
VALOR.N, "PILA.N1", 6, 9

­/ ----- Descripciones que cambian -----
.candil.
SI=, "CANDIL", 2, candilencendido
SI=, "CANDIL", 1, candillleno
VALOR.T, "PILA.T1", 1, "PILA.GT"
SALTA, perro
.candillleno.
VALOR.T, "PILA.T1", 1, "Un viejo candil de lat¢n, lleno de      aceite. Solo falta encenderlo."
SALTA, perro
.candilencendido.
VALOR.T, "PILA.T1", 1, "Un viejo candil de lat¢n. Su llama da   una luz c lida y temblorosa."
.perro.
SI=, "PERRO", 1, perrocontento
VALOR.T, "PILA.T1", 7, "PILA.GT"
SALTA, playa
.perrocontento.
VALOR.T, "PILA.T1", 7, "Un perro flaco que ahora menea la cola  y te sigue con la mirada."
.playa.
SI=, "ARENA", 1, cuevaabierta
VALOR.T, "PILA.T2", 8, "PILA.GT"
VALOR.N, "PILA.SO", 8, 0
SALTA, modos
.cuevaabierta.
VALOR.T, "PILA.T2", 8, "La playa. Las olas rompen con fuerza.   Al oeste se abre la boca de una cueva.  El embarcadero queda al este y el       camino, al norte."
VALOR.N, "PILA.SO", 8, 9

­/ ----- Las ¢rdenes incorporadas -----
­/ A oscuras COGER y EXAMINAR se apagan y el guion responde por
­/ ellas. Con luz acaban el turno ellas solas (SUPERACTIVA).
.modos.
SUPERACTIVA, COGER
SUPERACTIVA, EXAMINAR
SI=, "LUZ", 1, pasos
LOCALIDAD, 9, ciego
LOCALIDAD, 14, ciego
SALTA, pasos
.ciego.
INACTIVA, COGER
INACTIVA, EXAMINAR

­/ El perro cierra el este del sendero - la puerta y la oscuridad
­/ cierran el norte del faro.
.pasos.
ACTIVA, NORTE
ACTIVA, ESTE
LOCALIDAD, 12, sendero
LOCALIDAD, 13, puerta
LOCALIDAD, 14, escalera
FINALIZAm
.sendero.
SI=, "PERRO", 0, sinpasoeste
FINALIZAm
.sinpasoeste.
INACTIVA, ESTE
FINALIZAm
.puerta.
SI<, "PUERTA", 2, sinpasonorte
FINALIZAm
.escalera.
SI=, "LUZ", 0, sinpasonorte
FINALIZAm
.sinpasonorte.
INACTIVA, NORTE
FINALIZAm
