-/ Al llegar al pasillo el guion escribe una nota: quien salta hasta alli la escribe.
LOCALIDAD, 2, nota
xFINALIZAx
.nota.
E.f, "nota.txt", "Estuve aqui"
TERMINA.f
xFINALIZAx
