/*
 * Runs the list of a game's extras as a loop of draw, present and wait for a key, with the chosen
 * index and the last message as its only state. Enter hands the chosen path to the opener the
 * caller gave, and what came of it is shown on the next pass. The desktop opener goes through a
 * short-lived shell, so the loop waits for that shell and not for the viewer.
 */
#include "picker/game_extras.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>

#include "console/cp437.h"
#include "core/own_messages.h"

extern char** environ;

namespace candil {

namespace {

constexpr int kWhite = 15, kGrey = 7, kYellow = 14, kBlack = 0, kBlue = 1, kCyan = 3;
constexpr int kHeaderRow = 1, kFirstRow = 3, kHelpRow = 25, kRows = 20;

// Leaves the row's last column empty so that nothing wraps: on 80 columns, text put at column 2 is
// cut to 78 characters.
void PutAt(Screen& screen, int row, int column, const Text& text) {
  const int room = screen.columns() - column;
  if (room <= 0) return;
  screen.MoveCursor(row, column);
  screen.Put(std::string_view(text).substr(0, static_cast<std::size_t>(room)));
}

void Draw(Screen& screen, const Text& title, const std::vector<std::filesystem::path>& extras,
          std::size_t selected, const Text& said) {
  screen.ShowTextScreen();
  screen.SetTextWindow(1, Screen::kRows);
  screen.SetColours(kGrey, kBlack);
  screen.ClearScreen();
  screen.set_cursor_visible(false);
  screen.SetColours(kBlack, kCyan);
  // The title goes to UTF-8 to be filled into the message, and the whole comes back to code page
  // 437. The blanks after it carry the header's colours along the row; PutAt cuts what is over.
  PutAt(screen, kHeaderRow, 1,
        Utf8ToCp437(Fill(Tr("Extras of {}"), {Cp437ToUtf8(title, false)})) +
            Text(static_cast<std::size_t>(Screen::kTextColumns), ' '));
  // The division drops the remainder, giving the page's first entry: with 45 selected, 45 / 20 *
  // 20 = 40, and entry 45 stands on row 3 + 5 = 8.
  const std::size_t first = selected / kRows * kRows;
  const std::size_t end = std::min(extras.size(), first + kRows);
  for (std::size_t i = first; i < end; ++i) {
    const bool chosen = i == selected;
    screen.SetColours(chosen ? kYellow : kWhite, chosen ? kBlue : kBlack);
    Text line = Text(chosen ? "\x10 " : "  ") + Utf8ToCp437(extras[i].filename().string());
    // Cuts a long name as well as padding a short one, so the chosen entry's bar has one width.
    line.resize(Screen::kTextColumns - 2, ' ');
    PutAt(screen, kFirstRow + static_cast<int>(i - first), 2, line);
  }
  screen.SetColours(kGrey, kBlack);
  PutAt(screen, kHelpRow - 1, 2, said);
  PutAt(screen, kHelpRow, 2, Utf8ToCp437(Tr("\u2191\u2193 choose   Enter open   Esc back")));
}

}  // namespace

// Only the last extension counts, in any case: "Map.PDF" passes, "map.txt.sh" does not, nor does a
// name with no extension.
bool IsViewableExtra(const std::filesystem::path& path) {
  static constexpr std::array<std::string_view, 7> kViewable = {".txt", ".md",  ".pdf", ".png",
                                                                ".gif", ".jpg", ".jpeg"};
  const Text extension = LowerCase(path.extension().string());
  return std::find(kViewable.begin(), kViewable.end(), extension) != kViewable.end();
}

bool OpenWithDesktopViewer(const std::filesystem::path& path) {
  // Through a shell that leaves the viewer in the background and ends at once, so the
  // viewer is nobody's child here and no zombie is left; the name goes as "$1", never
  // as part of the command.
  const std::string file = path.string();
  // The argument after the command becomes the shell's $0, hence the second "sh", which leaves $1
  // for the path.
  const char* argv[] = {"sh", "-c",         "xdg-open \"$1\" >/dev/null 2>&1 </dev/null &",
                        "sh", file.c_str(), nullptr};
  pid_t child = 0;
  if (posix_spawn(&child, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
    return false;
  }
  int status = 0;
  // A signal can interrupt the wait before the shell has ended; waiting again collects it and
  // fills `status`.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool ShowExtras(Frontend& frontend, Screen& screen, const Text& title,
                const std::vector<std::filesystem::path>& extras, ExtraOpener open) {
  // Past this line there is at least one extra, which the indexing and the wrapping below rely on.
  if (extras.empty()) return true;
  std::size_t selected = 0;
  Text said;
  while (true) {
    Draw(screen, title, extras, selected, said);
    frontend.Present(screen);
    const std::optional<Key> key = frontend.WaitKey(screen, Awaited::kKey);
    if (!key) return false;
    // A message stays until the next key, whichever it is.
    said.clear();
    if (!key->extended()) {
      if (key->code == keys::kEsc) return true;
      if (key->code == keys::kEnter) {
        const std::string name = extras[selected].filename().string();
        said = Utf8ToCp437(open(extras[selected]) ? Fill(Tr("Opening {}..."), {name})
                                                  : Fill(Tr("{} cannot be opened"), {name}));
      }
      continue;
    }
    // The index is unsigned, so the ends are tested before stepping: with three extras, Up from 0
    // goes to 2 and Down from 2 to 0.
    if (key->scan == keys::kUp) selected = selected == 0 ? extras.size() - 1 : selected - 1;
    if (key->scan == keys::kDown) selected = selected + 1 == extras.size() ? 0 : selected + 1;
  }
}

}  // namespace candil
