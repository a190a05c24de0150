/*
 * Tests the side-file commands, which write, append to or read another file while a script runs.
 * The commands take their arguments from the script: the file name on the first use, and for
 * output a text on each use. The file then stays open, so later uses skip the name, until
 * CommandSideClose closes it and the next use reads a name again.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/errors.h"
#include "script/commands.h"
#include "support/error_code_of.h"
#include "support/game_fixture.h"

namespace candil {
namespace {

using testing::CodeOf;

class SideFilesTest : public testing::GameTest {};

// PREGUNTA stands for the player's line, hence ABRE LA CAJA. Text is written quoted and in
// capitals, while ArgSideText keeps the case of the script.
TEST_F(SideFilesTest, WriteAppendCloseAndWriteAgain) {
  Write("notas.txt", "\"VIEJO\"\r\n");
  Script({"notas.txt", "PREGUNTA", "\"segunda, linea\"", "notas.txt", "tercera"});
  game().input.Set("abre la caja");

  CommandSideWrite(game());  // first use: the name and the text; the file is emptied
  EXPECT_TRUE(game().SideOutputOpen);
  CommandSideAppend(game());  // the file is open: only the text
  EXPECT_EQ(game().args.ArgSideText, "segunda, linea");
  CommandSideClose(game());
  EXPECT_FALSE(game().SideOutputOpen);
  EXPECT_EQ(Read("notas.txt"), "\"ABRE LA CAJA\"\r\n\"SEGUNDA, LINEA\"\r\n");

  CommandSideWrite(game());
  CommandSideClose(game());
  EXPECT_EQ(Read("notas.txt"), "\"TERCERA\"\r\n");
}

TEST_F(SideFilesTest, AppendOnFirstUseKeepsTheFileOrCreatesIt) {
  Write("diario.txt", "\"UNO\"\r\n");
  Script({"diario.txt", "dos", "nuevo.txt", "tres"});
  CommandSideAppend(game());
  CommandSideClose(game());
  CommandSideAppend(game());
  CommandSideClose(game());
  EXPECT_EQ(Read("diario.txt"), "\"UNO\"\r\n\"DOS\"\r\n");
  EXPECT_EQ(Read("nuevo.txt"), "\"TRES\"\r\n");
}

// A field ends at a comma as well as at a line end, so "mira, norte" serves two uses and the
// fourth use finds nothing left.
TEST_F(SideFilesTest, InputReadsOneFieldPerUseAsThePlayersLine) {
  Write("entrada.txt", "\"coge la llave\"\r\nmira, norte\r\n");
  Script({"entrada.txt", "SIGUE"});
  game().input.Set("ve al sur");

  CommandSideInput(game());
  EXPECT_TRUE(game().SideInputOpen);
  EXPECT_EQ(game().input.typed, "coge la llave");
  EXPECT_EQ(game().input.line, "COGE LA LLAVE");
  CommandSideInput(game());
  EXPECT_EQ(game().input.line, "MIRA");
  CommandSideInput(game());
  EXPECT_EQ(game().input.line, "NORTE");
  EXPECT_EQ(NextItem(), "SIGUE");  // only the first use read the name from the script
  EXPECT_EQ(CodeOf([&] { CommandSideInput(game()); }), ErrorCode::kInputPastEndOfFile);
}

// With file 2 current the side file becomes file 3, and its name and text are read from the
// include too.
TEST_F(SideFilesTest, SideFileIsOneAboveTheCurrentScriptFile) {
  Write("incluido.i", "salida.txt\r\nhola\r\n");
  Script({"SIGUE"});
  files().Open(2, "incluido.i", FileMode::kInput);
  game().reader.file_number = 2;
  game().reader.file_name = "incluido.i";

  CommandSideWrite(game());
  EXPECT_TRUE(files().IsOpen(3));
  EXPECT_FALSE(files().IsOpen(2 + 2));
  EXPECT_EQ(game().reader.file_name, "incluido.i");
  CommandSideClose(game());
  EXPECT_FALSE(files().IsOpen(3));
  EXPECT_EQ(Read("salida.txt"), "\"HOLA\"\r\n");
}

TEST_F(SideFilesTest, TheNameRoundTripOverTheIncludeStackMovesSlotSixToSeven) {
  Write("entrada.txt", "x\r\n");
  Script({"entrada.txt", "salida.txt", "texto"});
  // Pushed from f7 to f1, so that f1 ends in slot 0 and f7 in slot 6.
  for (const char* name : {"f7", "f6", "f5", "f4", "f3", "f2", "f1"}) {
    game().reader.includes.Push(name);
  }
  CommandSideInput(game());
  const auto& slots = game().reader.includes.slots();
  EXPECT_EQ(slots[0], "f1");
  EXPECT_EQ(slots[5], "f6");
  EXPECT_EQ(slots[6], "f6");  // f7 fell off the bottom and came back as f6
  EXPECT_EQ(game().reader.file_name, "aventura.i");
  CommandSideClose(game());
  // A second round trip changes nothing more, because the last two slots already hold the same
  // name.
  CommandSideWrite(game());
  EXPECT_EQ(game().reader.includes.slots()[6], "f6");
}

TEST_F(SideFilesTest, FileErrors) {
  Write("otro.i", "x\r\n");
  {
    Script({"falta.txt"});
    EXPECT_EQ(CodeOf([&] { CommandSideInput(game()); }), ErrorCode::kFileNotFound);
  }
  {
    // A flag still set after a pass end closed every file.
    Script({"texto"});
    // With the flag set the command skips the name and goes straight to file 2, which is not open.
    // It is cleared below so that the next block makes a first use again.
    game().SideOutputOpen = true;
    EXPECT_EQ(CodeOf([&] { CommandSideAppend(game()); }), ErrorCode::kBadFileNameOrNumber);
    game().SideOutputOpen = false;
  }
  {
    // File 2 is a CARGA's while the script at level 1 opens its side file.
    Script({"salida.txt", "texto"});
    // The side file would be number 1 + 1 = 2, which is taken here.
    files().Open(2, "otro.i", FileMode::kInput);
    EXPECT_EQ(CodeOf([&] { CommandSideWrite(game()); }), ErrorCode::kFileAlreadyOpen);
  }
}

}  // namespace
}  // namespace candil
