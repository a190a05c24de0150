#include "picker/game_picker.h"

#include <algorithm>

#include "console/cp437.h"
#include "core/own_messages.h"

namespace candil {

namespace {

// Colours of the text screen (foreground, background).
constexpr int kWhite = 15, kGrey = 7, kYellow = 14, kBlack = 0, kBlue = 1, kCyan = 3;
constexpr int kHeaderRow = 1, kFirstEntryRow = 3, kHelpRow = 25;

// The graphics screen: each game takes three text rows, its thumbnail at the left, and a
// blank row after it, which holds the chosen game's frame clear of every row of text. The
// header and the help stand a row in from the edges: the window shows this screen's 200
// pixel rows at 480, where a row on the edge looked cut, and so did a frame drawn over
// an entry's third row.
constexpr int kPictureHeaderRow = 2, kFirstPictureRow = 4, kPictureHelpRow = 24;
constexpr int kRowsPerPicture = 3;
constexpr int kPictureRowStep = kRowsPerPicture + 1;
constexpr int kPictureEntries = 5;  // rows 4..22
constexpr int kFrameMargin = 3;     // pixels between the frame and the entry's rows
constexpr int kThumbnailX = 8;
constexpr int kTitleColumn = 11;
// A cube of 6 x 6 x 6 colours from palette entry 16 on, for every thumbnail at once;
// entries 0..15 keep the text colours.
constexpr int kCubeStart = 16;
constexpr int kTextEntries = 20;  // rows 3..22

int EntriesPerPage(PickerLook look) {
  return look == PickerLook::kPictures ? kPictureEntries : kTextEntries;
}

// Writes at (row, column) what fits before the row's last column, so that nothing
// wraps or scrolls the picker's own screen.
void PutAt(Screen& screen, int row, int column, const Text& text) {
  const int room = screen.columns() - column;
  if (room <= 0) return;
  screen.MoveCursor(row, column);
  screen.Put(std::string_view(text).substr(0, static_cast<std::size_t>(room)));
}

void SetCubePalette(Screen& screen) {
  for (int r = 0; r < 6; ++r) {
    for (int g = 0; g < 6; ++g) {
      for (int b = 0; b < 6; ++b) {
        // 6-bit levels 0, 12, 25, 38, 50, 63.
        const auto level = [](int v) { return static_cast<uint8_t>((v * 63 + 2) / 5); };
        screen.SetPaletteEntry(kCubeStart + 36 * r + 6 * g + b, level(r), level(g), level(b));
      }
    }
  }
}

uint8_t CubeEntry(const uint8_t* rgb) {
  const auto step = [](uint8_t v) { return (v * 5 + 127) / 255; };
  return static_cast<uint8_t>(kCubeStart + 36 * step(rgb[0]) + 6 * step(rgb[1]) + step(rgb[2]));
}

void DrawThumbnail(Screen& screen, const LibraryGame& game, int top_y) {
  auto& pixels = screen.pixels();
  for (int y = 0; y < kThumbnailHeight; ++y) {
    for (int x = 0; x < kThumbnailWidth; ++x) {
      const uint8_t* rgb = &game.thumbnail[(y * kThumbnailWidth + x) * 3];
      pixels[(top_y + y) * Screen::kWidth + kThumbnailX + x] = CubeEntry(rgb);
    }
  }
}

// A frame one pixel wide around the chosen game's rows, in the blank rows before and
// after them and the screen's edge columns, which hold no text.
void DrawFrame(Screen& screen, int first_row, int rows, uint8_t colour) {
  auto& pixels = screen.pixels();
  const int top = (first_row - 1) * 8 - kFrameMargin;
  const int bottom = (first_row - 1 + rows) * 8 - 1 + kFrameMargin;
  const int left = 3, right = Screen::kWidth - 4;
  for (int x = left; x <= right; ++x) {
    pixels[top * Screen::kWidth + x] = colour;
    pixels[bottom * Screen::kWidth + x] = colour;
  }
  for (int y = top; y <= bottom; ++y) {
    pixels[y * Screen::kWidth + left] = colour;
    pixels[y * Screen::kWidth + right] = colour;
  }
}

Text Header(std::size_t page, std::size_t pages) {
  std::string header = Tr("Candil - choose a game");
  if (pages > 1)
    header += "  " + Fill(Tr("(page {} of {})"), {std::to_string(page + 1), std::to_string(pages)});
  return Utf8ToCp437(header);
}

Text AutosaveNote() { return Utf8ToCp437(Tr("a game left off is waiting")); }

// The keys in code page 437's arrows; X only where the chosen game has extras.
Text HelpLine(bool extras) {
  return Utf8ToCp437(extras ? Tr("\u2191\u2193 choose   Enter play   X extras   Esc leave")
                            : Tr("\u2191\u2193 choose   Enter play   Esc leave"));
}

// Games of one title are told apart by the folder or .zip each is in: " (cueva.zip)".
Text WhereNote(const std::vector<LibraryGame>& games, std::size_t i) {
  const auto same_title = [&](const LibraryGame& game) { return game.title == games[i].title; };
  if (std::count_if(games.begin(), games.end(), same_title) < 2) return Text();
  return " (" + games[i].source_name + ")";
}

// The title with `where` after it, in `room` columns: the title is cut first, since
// `where` is what tells it from its namesake, but a long name takes at most half.
Text TitleWithWhere(const Text& title, const Text& where, std::size_t room) {
  const std::size_t where_room = std::min(where.size(), room / 2);
  Text shown = title.substr(0, room - where_room);
  shown += where.substr(0, room - shown.size());
  return shown;
}

void DrawText(Screen& screen, const std::vector<LibraryGame>& games, std::size_t first,
              std::size_t selected, const Text& header) {
  screen.SetColours(kBlack, kCyan);
  PutAt(screen, kHeaderRow, 1, header + Text(static_cast<std::size_t>(Screen::kTextColumns), ' '));
  const std::size_t end = std::min(games.size(), first + kTextEntries);
  for (std::size_t i = first; i < end; ++i) {
    const int row = kFirstEntryRow + static_cast<int>(i - first);
    const bool chosen = i == selected;
    screen.SetColours(chosen ? kYellow : kWhite, chosen ? kBlue : kBlack);
    // A long title gives way to the autosave note.
    const Text note = games[i].autosave_waiting ? "  (" + AutosaveNote() + ")" : Text();
    const std::size_t room = Screen::kTextColumns - 4 - note.size();
    Text shown = TitleWithWhere(games[i].title, WhereNote(games, i), room);
    // Who made it and when, from its record, where the row has room after the title.
    const Text byline = Byline(games[i]);
    if (!byline.empty() && shown.size() + 3 < room) {
      shown += (" - " + byline).substr(0, room - shown.size());
    }
    Text line = Text(chosen ? "\x10 " : "  ") + shown + note;
    line.resize(Screen::kTextColumns - 2, ' ');
    PutAt(screen, row, 2, line);
  }
  screen.SetColours(kGrey, kBlack);
  PutAt(screen, kHelpRow, 2, HelpLine(!games[selected].extras.empty()));
}

void DrawPictures(Screen& screen, const std::vector<LibraryGame>& games, std::size_t first,
                  std::size_t selected, const Text& header) {
  SetCubePalette(screen);
  screen.SetForeground(kYellow);
  PutAt(screen, kPictureHeaderRow, 2, header);
  const std::size_t end = std::min(games.size(), first + kPictureEntries);
  const auto title_room = static_cast<std::size_t>(Screen::kGraphicsColumns - kTitleColumn);
  for (std::size_t i = first; i < end; ++i) {
    const LibraryGame& game = games[i];
    const int row = kFirstPictureRow + kPictureRowStep * static_cast<int>(i - first);
    const bool chosen = i == selected;
    // A long title goes on over the second row, the autosave note then taking the third.
    screen.SetForeground(chosen ? kYellow : kWhite);
    const Text title = TitleWithWhere(game.title, WhereNote(games, i), 2 * title_room);
    PutAt(screen, row, kTitleColumn, title);
    if (title.size() > title_room) {
      PutAt(screen, row + 1, kTitleColumn, title.substr(title_room));
    } else if (const Text byline = Byline(game); !byline.empty()) {
      screen.SetForeground(kGrey);
      PutAt(screen, row + 1, kTitleColumn, byline.substr(0, title_room));
    }
    if (game.autosave_waiting) {
      screen.SetForeground(kCyan + 8);
      PutAt(screen, row + 2, kTitleColumn, AutosaveNote());
    }
    if (!game.thumbnail.empty()) DrawThumbnail(screen, game, (row - 1) * 8 + 2);
    if (chosen) DrawFrame(screen, row, kRowsPerPicture, kYellow);
  }
  screen.SetForeground(kGrey);
  PutAt(screen, kPictureHelpRow, 2, HelpLine(!games[selected].extras.empty()));
}

}  // namespace

void DrawPicker(Screen& screen, const std::vector<LibraryGame>& games, std::size_t selected,
                PickerLook look) {
  const std::size_t per_page = static_cast<std::size_t>(EntriesPerPage(look));
  const std::size_t page = selected / per_page;
  const std::size_t pages = (games.size() + per_page - 1) / per_page;
  if (look == PickerLook::kPictures) {
    screen.ShowGraphicsScreen();
  } else {
    screen.ShowTextScreen();
  }
  screen.SetTextWindow(1, Screen::kRows);
  if (look == PickerLook::kText) screen.SetColours(kGrey, kBlack);
  screen.ClearScreen();
  screen.set_cursor_visible(false);
  const Text header = Header(page, pages);
  if (look == PickerLook::kPictures) {
    DrawPictures(screen, games, page * per_page, selected, header);
  } else {
    DrawText(screen, games, page * per_page, selected, header);
  }
}

std::optional<std::size_t> PickGame(Frontend& frontend, Screen& screen,
                                    const std::vector<LibraryGame>& games, PickerLook look,
                                    ExtraOpener open_extra, std::size_t selected) {
  if (games.empty()) return std::nullopt;
  const std::size_t last = games.size() - 1;
  const std::size_t page = static_cast<std::size_t>(EntriesPerPage(look));
  selected = std::min(selected, last);
  while (true) {
    DrawPicker(screen, games, selected, look);
    frontend.Present(screen);
    const std::optional<Key> key = frontend.WaitKey(screen, Awaited::kKey);
    if (!key) return std::nullopt;
    if (!key->extended()) {
      if (key->code == keys::kEnter) return selected;
      if (key->code == keys::kEsc) return std::nullopt;
      if ((key->code == 'x' || key->code == 'X') && !games[selected].extras.empty() &&
          !ShowExtras(frontend, screen, games[selected].title, games[selected].extras,
                      open_extra)) {
        return std::nullopt;  // the input ended among the extras
      }
      continue;
    }
    switch (key->scan) {
      case keys::kUp:
        selected = selected == 0 ? last : selected - 1;
        break;
      case keys::kDown:
        selected = selected == last ? 0 : selected + 1;
        break;
      case keys::kPgUp:
        selected = selected > page ? selected - page : 0;
        break;
      case keys::kPgDn:
        selected = std::min(last, selected + page);
        break;
      case keys::kHome:
        selected = 0;
        break;
      case keys::kEnd:
        selected = last;
        break;
      default:
        break;
    }
  }
}

}  // namespace candil
