#include "picker/game_picker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "console/cp437.h"
#include "support/scratch_folder.h"
#include "support/test_frontend.h"

namespace candil {
namespace {

// Titles are numbered so that none repeats: a repeated title would add the source's name to its
// row and change the expected texts. Thumbnail, extras and author stay unset, and a test fills in
// what it needs.
std::vector<LibraryGame> Games(int count) {
  std::vector<LibraryGame> games;
  for (int i = 0; i < count; ++i) {
    LibraryGame game;
    game.source = "/juegos/" + std::to_string(i);
    game.title = "Juego " + std::to_string(i);
    games.push_back(game);
  }
  return games;
}

std::string Row(const Screen& screen, int row) { return Cp437ToUtf8(screen.RowText(row), false); }

TEST(GamePickerTest, KeysMoveTheChoiceAndEnterOrEscEndIt) {
  using keys::kDown, keys::kEnd, keys::kHome, keys::kPgDn, keys::kPgUp, keys::kUp;
  // Each case runs in both looks. An unset chosen_with_pictures means the same result is expected
  // in both, so it cannot stand for "nothing chosen" in the picture look alone.
  struct Case {
    const char* name;
    int games;
    std::vector<Key> keys;
    std::optional<std::size_t> chosen;
    // Where the pictures' shorter page (5 games, not 20) gives another choice.
    std::optional<std::size_t> chosen_with_pictures = std::nullopt;
  };
  const Key enter = Key::Char(keys::kEnter), esc = Key::Char(keys::kEsc);
  const auto ext = Key::Extended;
  // The choice starts at game 0. With 25 games, two PgDn go 0, 20, 24 in the text look, where the
  // second stops at the last game, but 0, 5, 10 in the picture look. Arrows wrap round the ends;
  // page keys do not.
  const Case cases[] = {
      {"Enter takes the first", 3, {enter}, 0},
      {"Down", 3, {ext(kDown), enter}, 1},
      {"Up from the first wraps to the last", 3, {ext(kUp), enter}, 2},
      {"Down from the last wraps to the first", 3, {ext(kDown), ext(kDown), ext(kDown), enter}, 0},
      {"End, then Home", 3, {ext(kEnd), ext(kHome), ext(kDown), enter}, 1},
      {"PgDn goes a page", 30, {ext(kPgDn), enter}, 20, 5},
      {"PgDn stops at the last", 25, {ext(kPgDn), ext(kPgDn), enter}, 24, 10},
      {"PgUp stops at the first", 30, {ext(kDown), ext(kPgUp), enter}, 0},
      {"other keys do nothing", 3, {Key::Char('x'), ext(keys::kLeft), ext(kDown), enter}, 1},
      {"Esc leaves", 3, {ext(kDown), esc}, std::nullopt},
      {"the input ending leaves", 3, {ext(kDown)}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (PickerLook look : {PickerLook::kText, PickerLook::kPictures}) {
      // A fresh screen and frontend for each look, so that no key or drawing of one run reaches
      // the next.
      Screen screen;
      TestFrontend frontend(screen);
      for (const Key& key : c.keys) frontend.Press(key);
      const bool pictures = look == PickerLook::kPictures && c.chosen_with_pictures;
      EXPECT_EQ(PickGame(frontend, screen, Games(c.games), look),
                pictures ? c.chosen_with_pictures : c.chosen);
      // The list must have been shown at least once, even when the first key already ends the
      // choice.
      EXPECT_GT(frontend.presents(), 0);
    }
  }
}

TEST(GamePickerTest, TextLookListsTitlesMarksTheChoiceAndTheAutosave) {
  // At 20 games a page, 25 games make two pages: games 0 to 19 in rows 3 to 22, then games 20 to
  // 24 in rows 3 to 7.
  std::vector<LibraryGame> games = Games(25);
  games[21].autosave_waiting = true;
  Screen screen;
  DrawPicker(screen, games, 1, PickerLook::kText);
  EXPECT_EQ(screen.kind(), ScreenKind::kText);
  EXPECT_EQ(Row(screen, 1).substr(0, 22), "Candil - choose a game");
  EXPECT_NE(Row(screen, 1).find("(page 1 of 2)"), std::string::npos);
  EXPECT_EQ(Row(screen, 3), "   Juego 0");
  EXPECT_EQ(Row(screen, 4), " \u25ba Juego 1");
  EXPECT_EQ(screen.cell(4, 4).fg, 14);  // the chosen row stands out in its colours
  EXPECT_NE(screen.cell(4, 4).bg, screen.cell(3, 4).bg);
  EXPECT_EQ(Row(screen, 22), "   Juego 19");
  EXPECT_NE(Row(screen, 25).find("Enter"), std::string::npos);
  EXPECT_FALSE(screen.cursor_visible());

  // The choice on the second page shows that page.
  DrawPicker(screen, games, 21, PickerLook::kText);
  EXPECT_NE(Row(screen, 1).find("(page 2 of 2)"), std::string::npos);
  EXPECT_EQ(Row(screen, 3), "   Juego 20");
  EXPECT_EQ(Row(screen, 4), " \u25ba Juego 21  (a game left off is waiting)");
  // Row 8 held "Juego 5" on the first page. Empty now, it shows that drawing the shorter second
  // page cleared what the same screen had before.
  EXPECT_EQ(Row(screen, 8), "");
}

TEST(GamePickerTest, TextLookCutsALongTitleAtTheRowsEndOrBeforeTheAutosaveNote) {
  std::vector<LibraryGame> games = Games(2);
  games[0].title = std::string(200, 'x');
  games[1].title = std::string(200, 'z');
  games[1].autosave_waiting = true;
  Screen screen;
  DrawPicker(screen, games, 0, PickerLook::kText);
  EXPECT_EQ(Row(screen, 3), " \u25ba " + std::string(76, 'x'));  // up to column 79
  // A row has 76 columns after the three of the marker. The note with its two leading spaces takes
  // 30, which leaves 46 for the title.
  EXPECT_EQ(Row(screen, 4), "   " + std::string(46, 'z') + "  (a game left off is waiting)");
  // A title too long for its row is cut, not carried over into the next one.
  EXPECT_EQ(Row(screen, 5), "");
}

TEST(GamePickerTest, TitlesThatRepeatShowTheFolderOrZipEachGameIsIn) {
  struct Shown {
    Text title;
    Text source_name;
    bool autosave_waiting = false;
  };
  struct Case {
    const char* name;
    std::vector<Shown> games;
    std::vector<std::string> text_rows;     // rows 3 on, the first game chosen
    std::vector<std::string> picture_rows;  // each entry's first two rows, from column 11
  };
  // Longer than the room in either look: 76 columns in a text row, 58 in the two rows of 29 that a
  // picture entry has.
  const std::string long_title(100, 'x');
  // The widths add up to the room. In text, " (uno)" takes 6 of 76 and leaves 70; with the 30 of
  // the autosave note, 40 are left. When title and name are both too long each gets half: 38 for
  // the title, and 38 for " (" with 36 letters of the name, whose closing bracket is cut off. The
  // picture look does the same with 58, giving 29 and 29; its autosave note takes nothing from
  // these two rows.
  const Case cases[] = {
      {"a title of its own shows no name",
       {{"La cueva", "cueva"}, {"Otra", "otra"}},
       {" \u25ba La cueva", "   Otra"},
       {"La cueva", "", "Otra", ""}},
      {"a repeated title shows the folder and the .zip",
       {{"La cueva", "cueva"}, {"Otra", "otra"}, {"La cueva", "cueva.zip"}},
       {" \u25ba La cueva (cueva)", "   Otra", "   La cueva (cueva.zip)"},
       {"La cueva (cueva)", "", "Otra", "", "La cueva (cueva.zip)", ""}},
      {"a long title is cut before the name, and before the autosave note",
       {{long_title, "uno"}, {long_title, "dos", true}},
       {" \u25ba " + std::string(70, 'x') + " (uno)",
        "   " + std::string(40, 'x') + " (dos)  (a game left off is waiting)"},
       {std::string(29, 'x'), std::string(23, 'x') + " (uno)", std::string(29, 'x'),
        std::string(23, 'x') + " (dos)"}},
      {"a long name takes what a short title leaves",
       {{"La cueva", std::string(100, 'n')}, {"La cueva", "b"}},
       {" \u25ba La cueva (" + std::string(66, 'n'), "   La cueva (b)"},
       {"La cueva (" + std::string(19, 'n'), std::string(29, 'n'), "La cueva (b)", ""}},
      {"a long name beside a long title takes half the room",
       {{long_title, std::string(100, 'n')}, {long_title, "b"}},
       {" \u25ba " + std::string(38, 'x') + " (" + std::string(36, 'n'),
        "   " + std::string(72, 'x') + " (b)"},
       {std::string(29, 'x'), " (" + std::string(27, 'n'), std::string(29, 'x'),
        std::string(25, 'x') + " (b)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<LibraryGame> games;
    for (const Shown& shown : c.games) {
      LibraryGame game;
      game.title = shown.title;
      game.source_name = shown.source_name;
      game.autosave_waiting = shown.autosave_waiting;
      games.push_back(game);
    }
    Screen screen;
    DrawPicker(screen, games, 0, PickerLook::kText);
    for (std::size_t i = 0; i < c.text_rows.size(); ++i) {
      EXPECT_EQ(Row(screen, 3 + static_cast<int>(i)), c.text_rows[i]) << "text row " << i;
    }
    DrawPicker(screen, games, 0, PickerLook::kPictures);
    for (std::size_t i = 0; i < c.picture_rows.size(); ++i) {
      // Two expected strings belong to each entry, and entries start every fourth row from row 4.
      // For i = 3 this gives 4 + 4 * 1 + 1 = 9, the second row of the second game.
      const int row = 4 + 4 * static_cast<int>(i / 2) + static_cast<int>(i % 2);
      const std::string shown = Row(screen, row);
      // Row drops trailing blanks, so a row without text can be shorter than 10, and substr would
      // throw for a start beyond the end.
      EXPECT_EQ(shown.size() > 10 ? shown.substr(10) : "", c.picture_rows[i])
          << "picture row " << row;
    }
  }
}

TEST(GamePickerTest, PictureLookDrawsThumbnailsAndFramesTheChoice) {
  std::vector<LibraryGame> games = Games(9);
  // A thumbnail of one colour, pure red: the colour cube's red corner.
  games[1].thumbnail.assign(kThumbnailWidth * kThumbnailHeight * 3, 0);
  for (std::size_t i = 0; i < games[1].thumbnail.size(); i += 3) games[1].thumbnail[i] = 255;
  games[1].title = std::string(45, 'y');  // runs on over the entry's second row
  games[2].autosave_waiting = true;
  Screen screen;
  DrawPicker(screen, games, 1, PickerLook::kPictures);
  ASSERT_EQ(screen.kind(), ScreenKind::kGraphics);
  EXPECT_NE(Row(screen, 2).find("(page 1 of 2)"), std::string::npos);

  // Game 1 takes rows 8..10: pixel rows 56..79, its thumbnail from row 58 at x 8.
  const auto pixel = [&](int x, int y) { return screen.pixels()[y * Screen::kWidth + x]; };
  const uint8_t red = pixel(8, 58);
  const auto& palette = screen.palette();
  // Palette channels run from 0 to 63, so a thumbnail's full 255 must arrive as 63.
  EXPECT_EQ(palette[red * 3 + 0], 63);
  EXPECT_EQ(palette[red * 3 + 1], 0);
  EXPECT_EQ(palette[red * 3 + 2], 0);
  // The thumbnail's last pixel is still red and the one just right of its first row is not, which
  // pins its place and its width.
  EXPECT_EQ(pixel(8 + kThumbnailWidth - 1, 58 + kThumbnailHeight - 1), red);
  EXPECT_NE(pixel(8 + kThumbnailWidth, 58), red);
  // Game 0 has no picture: nothing drawn where its thumbnail would be.
  EXPECT_EQ(pixel(8, 26), 0);
  // The frame: in the blank rows before and after the chosen entry, at the left and right.
  EXPECT_EQ(pixel(3, 53), 14);
  EXPECT_EQ(pixel(316, 82), 14);
  // Entries are 32 pixel rows apart, so a frame around game 0 would have its top line at 53 - 32 =
  // 21.
  EXPECT_EQ(pixel(3, 21), 0);  // not around game 0

  // The 45 letters split into 29 on the first row and 16 on the second.
  EXPECT_EQ(Row(screen, 8).substr(10), std::string(29, 'y'));
  EXPECT_EQ(Row(screen, 9).substr(10), std::string(16, 'y'));
  // Game 2 starts at row 12; its autosave note stands in the entry's third row, 14.
  EXPECT_NE(Row(screen, 14).find("a game left off is waiting"), std::string::npos);
}

// The window shows this screen's 200 rows at 480: nothing may stand on its edge rows, and
// the chosen game's frame must cross no row of text, its own third row and the next
// game's first included.
TEST(GamePickerTest, PictureLookKeepsItsEdgesAndFramesClearOfText) {
  // Every entry is filled to its third row, the tightest case for the frame. Twelve games make
  // pages of 5, 5 and 2.
  std::vector<LibraryGame> games = Games(12);
  for (LibraryGame& game : games) {
    game.title = std::string(45, 'y');
    game.autosave_waiting = true;
  }
  // The text rows that the frame's top and bottom lines (yellow across) fall in.
  const auto frame_rows = [](const Screen& screen) {
    std::vector<int> rows;
    for (int y = 0; y < Screen::kHeight; ++y) {
      const auto line = screen.pixels().begin() + y * Screen::kWidth;
      // Only a line yellow from x = 3 to x = 316 counts. The frame's sides alone do not fill a
      // pixel row, so just its top and bottom are found; a line at y = 53 gives text row 53 / 8 +
      // 1 = 7.
      if (std::all_of(line + 3, line + Screen::kWidth - 3, [](uint8_t p) { return p == 14; })) {
        rows.push_back(y / 8 + 1);
      }
    }
    return rows;
  };
  // The first and last entries of a full page, the first of the next page, and the last game of
  // all on a page that is not full.
  for (std::size_t selected : {0u, 4u, 5u, 11u}) {
    SCOPED_TRACE(selected);
    Screen screen;
    DrawPicker(screen, games, selected, PickerLook::kPictures);
    EXPECT_EQ(Row(screen, 1), "");
    EXPECT_EQ(Row(screen, Screen::kRows), "");
    EXPECT_NE(Row(screen, 2).find("choose a game"), std::string::npos);
    EXPECT_NE(Row(screen, Screen::kRows - 1).find("Enter"), std::string::npos);
    const std::vector<int> rows = frame_rows(screen);
    // One pixel row for the top and one for the bottom. Without this check a missing frame would
    // leave the loop below nothing to test, and it would pass.
    ASSERT_EQ(rows.size(), 2u);
    for (int row : rows) EXPECT_EQ(Row(screen, row), "") << "the frame crosses row " << row;
  }
}

}  // namespace
}  // namespace candil

namespace candil {
namespace {

TEST(GamePickerTest, TheRecordsBylineFollowsTheTitleWhereThereIsRoom) {
  std::vector<LibraryGame> games(2);
  games[0].title = "La cueva";
  games[0].author = "Ana";
  games[0].year = "1992";
  // 74 letters leave 2 of the 76 columns, too few for " - Ana". The byline is then left out whole
  // and the title stays uncut.
  games[1].title = Text(74, 'x');
  games[1].author = "Ana";
  Screen screen;
  DrawPicker(screen, games, 0, PickerLook::kText);
  EXPECT_EQ(Row(screen, 3), " \u25ba La cueva - Ana, 1992");
  EXPECT_EQ(Row(screen, 4), "   " + std::string(74, 'x'));  // no room left for it

  DrawPicker(screen, games, 0, PickerLook::kPictures);
  // In the picture look the byline goes below the title, in the entry's second row.
  EXPECT_NE(Row(screen, 5).find("Ana, 1992"), std::string::npos) << Row(screen, 5);
}

}  // namespace
}  // namespace candil

namespace candil {
namespace {

// Filled by RecordOpened and kept between calls, so a test has to clear it before it counts on its
// contents.
std::vector<std::filesystem::path> opened_extras;
bool RecordOpened(const std::filesystem::path& path) {
  // The path is noted before the answer is given, so a refused file is in the list too.
  opened_extras.push_back(path);
  return path.extension() != ".pdf";  // as if no viewer took PDFs
}

TEST(GamePickerTest, XShowsTheChosenGamesExtrasAndEnterOpensOne) {
  std::vector<LibraryGame> games = Games(2);
  games[1].extras = {"/juegos/1/extras/manual.txt", "/juegos/1/extras/mapa.pdf"};
  using keys::kDown;
  const Key enter = Key::Char(keys::kEnter), esc = Key::Char(keys::kEsc);
  Screen screen;
  TestFrontend frontend(screen);
  // X does nothing on a game without extras; on one with them it shows them.
  for (const Key& key : {Key::Char('x'), Key::Extended(kDown), Key::Char('X'), enter,
                         Key::Extended(kDown), enter, esc, enter}) {
    // The keys in order: x on game 0 does nothing, Down goes to game 1, X shows its extras, Enter
    // opens manual.txt, Down and Enter try mapa.pdf, Esc goes back to the games, and the last
    // Enter picks game 1. A refused file therefore does not end the extras' screen.
    frontend.Press(key);
  }
  opened_extras.clear();
  EXPECT_EQ(PickGame(frontend, screen, games, PickerLook::kPictures, RecordOpened), 1u);
  EXPECT_EQ(opened_extras,
            (std::vector<std::filesystem::path>{games[1].extras[0], games[1].extras[1]}));

  DrawPicker(screen, games, 1, PickerLook::kText);
  // The footer names the X key only when the chosen game has extras.
  EXPECT_NE(Row(screen, 25).find("X extras"), std::string::npos) << Row(screen, 25);
  DrawPicker(screen, games, 0, PickerLook::kText);
  EXPECT_EQ(Row(screen, 25).find("X extras"), std::string::npos) << Row(screen, 25);

  // What the extras' screen says after a viewer refused the file; then the input ends.
  frontend.Press(Key::Extended(kDown));
  frontend.Press(enter);
  // No key follows the two queued ones, so the call ends with the input and the screen keeps its
  // last drawing, the message included.
  EXPECT_FALSE(ShowExtras(frontend, screen, "La cueva", games[1].extras, RecordOpened));
  EXPECT_EQ(Row(screen, 1).substr(0, 18), "Extras of La cueva");
  EXPECT_EQ(Row(screen, 4), " \u25ba mapa.pdf");
  EXPECT_EQ(Row(screen, 24), " mapa.pdf cannot be opened");
}

// These names belong to no files on disk: the extension alone decides, in capitals or not, and a
// name without one is refused.
TEST(GameExtrasTest, OnlyTextsPdfsAndPicturesAreOffered) {
  for (const char* name : {"a.txt", "B.PDF", "c.png", "d.Gif", "e.jpg", "f.jpeg", "g.md"}) {
    EXPECT_TRUE(IsViewableExtra(name)) << name;
  }
  for (const char* name : {"a.html", "b.htm", "c.svg", "d.exe", "e.sh", "f.desktop", "sin"}) {
    EXPECT_FALSE(IsViewableExtra(name)) << name;
  }
}

TEST(GameExtrasTest, TheDesktopViewerIsStartedWithTheFileAsItsOnlyArgument) {
  testing::ScratchFolder scratch;
  const std::filesystem::path bin = scratch.path() / "bin";
  std::filesystem::create_directories(bin);
  const std::filesystem::path said = scratch.path() / "said";
  {
    // The block closes the stream before the script is started; until then its text might not be
    // on disk, and a file still open for writing may be refused as a program.
    std::ofstream script(bin / "xdg-open");
    script << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << said.string() << "'\n";
  }
  std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
  // Copied into a string, because setenv may invalidate what getenv pointed to.
  const std::string old_path = getenv("PATH");
  // The scratch folder goes first, so this xdg-open is found before one the system may have. The
  // old path stays behind it for the programs still needed.
  setenv("PATH", (bin.string() + ":" + old_path).c_str(), 1);
  // A name a shell would take apart, were it ever given one.
  const std::filesystem::path extra = scratch.path() / "mapa $(touch x); y.pdf";
  EXPECT_TRUE(OpenWithDesktopViewer(extra));
  setenv("PATH", old_path.c_str(), 1);
  std::string text;
  // The viewer is a process of its own and may write after the call has returned. The wait ends as
  // soon as a line can be read, and after 100 tries of 20 ms, about two seconds, at the latest.
  for (int i = 0; i < 100 && text.empty(); ++i) {
    std::ifstream in(said);
    std::getline(in, text);
    if (text.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The script wrote its argument count and its first argument: a 1 shows that the blanks and the
  // semicolon did not split the name.
  EXPECT_EQ(text, "1|" + extra.string());
  // A shell expanding the name would have run touch and left a file x in the current folder.
  EXPECT_FALSE(std::filesystem::exists("x"));
}

}  // namespace
}  // namespace candil
