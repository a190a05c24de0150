­/ La casita: el guion
­/ La primera pasada solo saluda.
SI=, "PILA.ACN", 0, 0, bienvenida
PREGUNTAx, 1, 1, subir
xFINALIZAx
.bienvenida.
E, "Hoy quieres la manzana dorada del jard¡n."
FINALIZA
.subir.
LOCALIDAD, 2, enjardin
E, "Aqu¡ no hay ning£n  rbol."
FINALIZAx
.enjardin.
SI=, "PILA.N1", 1, -0.2, conescalera
E, "El tronco es muy liso. Necesitas una escalera."
FINALIZAx
.conescalera.
E, "Apoyas la escalera en el tronco, subes y coges la manzana dorada."
E, "­Enhorabuena! Has terminado la aventura."
TERMINA
