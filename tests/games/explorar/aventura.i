-/ El cuarto roto incluye un fichero que no existe: un error a dos lugares del principio.
LOCALIDAD, 3, roto
-/ Una palabra en min£sculas nunca casa: la l¡nea del jugador va en may£sculas.
PREGUNTA, "nunca", nunca
xFINALIZAx
.roto.
CARGA, "falta.i"
.nunca.
E, "Nunca."
xFINALIZAx
