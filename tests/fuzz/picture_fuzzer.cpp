// Pictures as a game shows them: as the location's picture (GIF or PCX, by CONGRAFICOS)
// and by the four picture commands, through the game folder and the numbered files, with
// the text written over the picture afterwards. The first byte chooses the way; the rest
// is the picture file.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_game.h"

namespace {

struct Way {
  const char* graphics;  // CONGRAFICOS value
  const char* file;      // the name the picture is written under
  const char* command;   // the script's picture command, or nothing
};

constexpr Way kWays[] = {
    {"GIF", "1.gif", nullptr},           {"PCX", "1", nullptr},
    {"NO", "cuadro.gif", "CARGAi+"},     {"NO", "cuadro.gif", "CARGAi-"},
    {"NO", "cuadro.pcx", "CARGAi-.PCX"}, {"NO", "cuadro.pcx", "CARGAi+.PCX"},
};

std::string World(const char* graphics) {
  return std::string("CONGRAFICOS\r\n") + graphics +
         "\r\nNUMERO\r\n1,1\r\nLOCALIDADES\r\n\"Una sala.\"\r\n"
         "SALIDASN\r\n0\r\nSALIDASS\r\n0\r\nSALIDASE\r\n0\r\nSALIDASO\r\n0\r\n"
         "OBJETOS\r\n1,1,1,0,0,0\r\nNOBJETOS\r\ncuadro\r\nDOBJETOS\r\n\"Un cuadro.\"\r\n"
         "INICIO\r\n1,7\r\n";
}

// The first pass shows the location (and its picture); the turn after it runs the
// command, reads the picture memory through PILA.M and writes over the picture.
std::string Script(const Way& way) {
  std::string script = "SI=,PILA.ACN,0,0,INICIO\r\n";
  if (way.command) script += std::string(way.command) + "," + way.file + "\r\n";
  return script +
         "SI=,PILA.M,32160,2,ESCRIBE\r\n.ESCRIBE.\r\nE,\"Un texto sobre el cuadro.\"\r\n"
         "TERMINA\r\n.INICIO.\r\nFINALIZA\r\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace candil::fuzz;
  if (size == 0) return 0;
  const Way& way = kWays[data[0] % std::size(kWays)];
  PackedGame game;
  game.files = {{"base.i", World(way.graphics)},
                {"aventura.i", Script(way)},
                {way.file, std::string(AsText(data + 1, size - 1))}};
  game.keys = "mira\n\n";
  PlayPackedGame(game);
  return 0;
}
