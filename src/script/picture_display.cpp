#include "script/picture_display.h"

#include "console/console_writer.h"
#include "console/cp437.h"
#include "console/player_input.h"
#include "core/errors.h"
#include "pictures/gif_decoder.h"
#include "pictures/pcx_decoder.h"

namespace candil {
namespace {

// The old loaders' own file numbers. A script or side file holding one of them makes
// the picture fail with "File already open", as it did then.
constexpr int kGifFileNumber = 9;
constexpr int kPcxFileNumber = 10;

// Closes the picture's file on every way out, so that a second picture can open it.
class OpenPicture {
 public:
  OpenPicture(FileTable& files, int number, const Text& name) : files_(files), number_(number) {
    files_.Open(number_, name, FileMode::kBinary);
  }
  ~OpenPicture() { files_.Close(number_); }
  OpenPicture(const OpenPicture&) = delete;
  OpenPicture& operator=(const OpenPicture&) = delete;

  // A missing file was not created (it would litter the game folder): it reads as the
  // empty file the old open left, and fails as that did.
  std::string_view bytes() const { return files_.BinaryContents(number_); }

 private:
  FileTable& files_;
  int number_;
};

}  // namespace

void ShowGifPicture(Game& game, const Text& name, int last_row) {
  ConsoleWriter writer(game.screen);
  Text file_name = name;
  if (file_name.empty()) {
    writer.Print("Imagen GIF? ");
    file_name = LineInput(game.screen, game.frontend, game.history);
    // The old loader ended the program here, quietly: a normal end.
    if (file_name.empty()) throw InputEnded();
  }
  if (file_name.find('.') == Text::npos) file_name += ".gif";

  {
    OpenPicture picture(game.files, kGifFileNumber, file_name);
    try {
      DecodeGif(picture.bytes(), game.screen, last_row);
      // The background fill painted the whole screen, text rows included.
      game.screen.PixelsPainted(0, Screen::kHeight - 1);
      game.frontend.PictureShown(Cp437ToUtf8(file_name, false));
    } catch (const PictureRefused& refused) {
      writer.Print(refused.what(), Separator::kEnd);
      throw PictureRefused(refused.what(), file_name, picture.bytes().empty());
    }
  }
  game.memory.ShowScreen(&game.screen);
}

void ShowPcxPicture(Game& game, const Text& name, int halves) {
  {
    OpenPicture picture(game.files, kPcxFileNumber, name);
    DecodePcx(picture.bytes(), game.screen, halves);
    game.screen.PixelsPainted(0, 100 * halves - 1);
    game.frontend.PictureShown(Cp437ToUtf8(name, false));
  }
  game.memory.ShowScreen(nullptr);
}

}  // namespace candil
