mkdir partida.i
echo "no es una partida" > partida.i/nota.txt
