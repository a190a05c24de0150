#pragma once
// The generated games the benchmarks share: a world at the format's limits (2730
// objects, 16382 locations, 2730 x 4 nouns, 4095 x 4 verbs, about 10 MB of base.i) with
// a script such as games have, and the messages and command words every generated game
// uses.

#include <string>

namespace candil {

inline std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// A name of letters only for number `n`: "llave", then "llaveb", ... so that no name
// ends another one.
inline std::string ObjectName(int n) {
  std::string suffix;
  for (int v = n; v > 0; v /= 26) suffix += static_cast<char>('a' + v % 26);
  return "cosa" + suffix + "z";
}

// The messages and command words every generated game uses. The take, drop and examine
// words end with a blank (quoted), so that "COGER LA COSA" is a form of take.
inline std::string CommonSections() {
  std::string s;
  s += "COMANDOS\r\nSALIDAS\r\nNORTE\r\nN\r\nSUR\r\nS\r\nESTE\r\nE\r\nOESTE\r\nO\r\nFIN\r\n";
  s += "ACABAR\r\n\"COGER \"\r\n\"COGE \"\r\n\"DEJAR \"\r\n\"DEJA \"\r\nINVENTARIO\r\nI\r\n";
  s += "GRABAR\r\nSALVAR\r\nCARGAR\r\nRECUPERAR\r\nMIRAR\r\nM\r\nLOOK\r\n";
  s += "\"EXAMINAR \"\r\n\"EX \"\r\n\"MIRA \"\r\n";
  for (int k = 0; k <= 5; ++k)
    s += "MSJ" + std::to_string(k) + "\r\nMensaje " + std::to_string(k) + ".\r\n";
  s += "MSJ6\r\nVes \r\n\", \"\r\n\" y \"\r\n.\r\n";
  s += "MSJ7\r\nLlevas:\r\nMSJ8\r\nNo hay \r\n\" aqu\xA1.\"\r\nMSJ9\r\n\"> \"\r\n";
  s += "MSJ10\r\nCogido.\r\nDejado.\r\nNo puedes.\r\nNo lo llevas.\r\nYa lo llevas.\r\n";
  s += "MSJ11\r\nNo ves nada especial.\r\n";
  s += "MSJ12\r\nEL\r\nLA\r\nLOS\r\nLAS\r\nUN\r\nUNA\r\nUNOS\r\nUNAS\r\n";
  s += "MSJ13\r\nSalidas:\r\n\" norte\"\r\n\" sur\"\r\n\" este\"\r\nMSJ14\r\n\" oeste\"\r\n.\r\n";
  return s;
}

// --- The world at the limits ------------------------------------------------------------

inline constexpr int kLocations = 16382;
inline constexpr int kObjects = 2730;
inline constexpr int kNouns = 2730;
inline constexpr int kVerbs = 4095;

inline std::string LimitsBase() {
  std::string s;
  s.reserve(11 << 20);
  s += "VOCABULARIO\r\n" + std::to_string(kNouns) + "," + std::to_string(kVerbs) + "\r\n";
  for (int r = 1; r <= kNouns; ++r) {
    for (int c = 0; c < 4; ++c)
      s += "N" + std::to_string(r % 10000) + static_cast<char>('A' + c) + "\r\n";
  }
  for (int r = 1; r <= kVerbs; ++r) {
    for (int c = 0; c < 4; ++c)
      s += "V" + std::to_string(r % 100) + static_cast<char>('A' + c) + "\r\n";
  }
  s += "INICIO\r\n1,7\r\nNUMERO\r\n" + std::to_string(kLocations) + "," + std::to_string(kObjects) +
       "\r\nLOCALIDADES\r\n";
  const std::string filler(440, 'x');
  for (int i = 1; i <= kLocations; ++i) {
    s += Quoted("Localidad " + std::to_string(i) + ". Un paraje sin nombre de " + filler) + "\r\n";
  }
  const char* exits[] = {"SALIDASN", "SALIDASS", "SALIDASE", "SALIDASO"};
  for (int d = 0; d < 4; ++d) {
    s += std::string(exits[d]) + "\r\n";
    for (int i = 1; i <= kLocations; ++i) {
      const int to = d % 2 == 0 ? (i % kLocations) + 1 : (i + kLocations - 2) % kLocations + 1;
      s += std::to_string(to) + (i % 16 == 0 ? "\r\n" : ",");
    }
    s += "\r\n";
  }
  s += "OBJETOS\r\n";
  for (int i = 1; i <= kObjects; ++i) {
    // Most objects far away; a few here and carried, for the object forms to find.
    const int place = i % 500 == 0 ? 1 : i % 777 == 0 ? kLocations + 1 : 2 + i % (kLocations - 2);
    s += std::to_string(i % 8) + "," + std::to_string(place) + ",1," + std::to_string(i % 3) +
         ",0,0\r\n";
  }
  s += "NOBJETOS\r\n";
  for (int i = 1; i <= kObjects; ++i) s += ObjectName(i) + "\r\n";
  s += "DOBJETOS\r\n";
  for (int i = 1; i <= kObjects; ++i) {
    s += Quoted("Una cosa corriente, la numero " + std::to_string(i) + ", sin nada de especial.") +
         "\r\n";
  }
  return s + CommonSections();
}

// A script such as games have: some words, a vocabulary test near the tables' ends,
// the object test, and the answer for lines nothing understood.
inline std::string LimitsScript() {
  return "\xAD/ guion de prueba\r\n"
         "PREGUNTA,AYUDA,AYUDA\r\n"
         "PREGUNTAx,2700,4000,VOCAB\r\n"
         "PREGUNTA.OB,abrir,3,CERRADA,ABIERTA,ROTA\r\n"
         "lPREGUNTA,2,MIRAR,CIELO,CIELO\r\n"
         "xFINALIZAx\r\n"
         ".AYUDA.,E,\"Prueba a coger cosas.\",FINALIZAx\r\n"
         ".VOCAB.,E,\"Vocabulario.\",FINALIZAx\r\n"
         ".CIELO.,E,\"Nubes.\",FINALIZAx\r\n"
         ".CERRADA.,E,\"Cerrada.\",FINALIZAx\r\n"
         ".ABIERTA.,E,\"Abierta.\",FINALIZAx\r\n"
         ".ROTA.,E,\"Rota.\",FINALIZAx\r\n";
}

}  // namespace candil
