E,"En cocina.i, dos niveles m s abajo."
FINALIZAm
