// The loader of base.i, straight from the bytes, with the screen steps its sections ask
// for (titles, colours, the switch to graphics, the key pause).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "console/screen.h"
#include "console/world_screen_setup.h"
#include "core/errors.h"
#include "core/files.h"
#include "core/world_loader.h"
#include "core/world_model.h"
#include "fuzz_game.h"
#include "support/test_frontend.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace candil;
  Screen screen;
  TestFrontend frontend(screen);
  // A key for each PAUSA of a small file, so that loading goes on past it.
  for (int i = 0; i < 4; ++i) frontend.Press(Key::Char(keys::kEnter));
  WorldModel world;
  InputBytes in(std::make_shared<const std::string>(fuzz::AsText(data, size)), "base.i");
  ScreenWorldSetup setup(screen, frontend);
  try {
    LoadWorld(world, in, setup);
  } catch (const RunTimeError&) {
  } catch (const InputEnded&) {
  }
  return 0;
}
