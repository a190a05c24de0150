PREGUNTA,HOLA,HOLA
FINALIZAx
.HOLA.
E,"Te saluda un hombre muy alto que lleva un sombrero de ala ancha y un bast¢n alto de avellano."
FINALIZAx
