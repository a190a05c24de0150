#include "frontends/terminal/terminal_frontend.h"

#include <curses.h>
#include <poll.h>
#include <term.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "console/cp437.h"
#include "console/high_contrast.h"
#include "console/over_screen.h"
#include "core/own_messages.h"
#include "frontends/terminal/key_translation.h"
#include "frontends/terminal/sixel_encoder.h"
#include "frontends/terminal/sixel_support.h"
#include "frontends/terminal/terminal_frame.h"
#include "frontends/terminal/terminal_painter.h"

namespace candil {

namespace {

// --- Giving the terminal back ----------------------------------------------------
// Curses state is global, and a signal may come at any moment, so the one session's
// "is the terminal ours" flag is global too.

std::atomic<bool> g_session_active{false};
std::atomic<bool> g_reset_colours{false};  // the 24-bit painter set colours curses does not know
std::atomic<bool> g_resumed{false};        // back from Ctrl+Z: the screen must be painted again

void ResetColours() {
  if (!g_reset_colours.load()) return;
  // Written directly: this also runs inside signal handlers.
  static const char kReset[] = "\x1b[0m";
  [[maybe_unused]] const ssize_t n = ::write(STDOUT_FILENO, kReset, sizeof kReset - 1);
}

// While the terminal is ours it marks what is pasted into it (bracketed paste), so that
// a paste is typed as one line at most, as in the window. Written directly: this also
// runs inside signal handlers.
void MarkPastes(bool on) {
  static const char kOn[] = "\x1b[?2004h", kOff[] = "\x1b[?2004l";
  [[maybe_unused]] const ssize_t n = ::write(STDOUT_FILENO, on ? kOn : kOff, sizeof kOn - 1);
}

void GiveTerminalBack() {
  if (!g_session_active.exchange(false)) return;
  MarkPastes(false);
  ResetColours();
  endwin();
}

extern "C" void RestoreOnSignal(int signal_number);
extern "C" void SuspendOnSignal(int signal_number);

struct SignalRule {
  int signal_number;
  void (*handler)(int);
  int flags;
};

// The ending signals give the terminal back and then end the program as they would
// have (NODEFER: the signal raised again inside the handler arrives at once). Ctrl+Z
// is taken over from curses, which would repaint only what it knows of on the way
// back, not the 24-bit frame; no RESTART, so that the key wait wakes up to repaint.
constexpr SignalRule kSignalRules[] = {
    {SIGINT, RestoreOnSignal, SA_NODEFER},  {SIGTERM, RestoreOnSignal, SA_NODEFER},
    {SIGHUP, RestoreOnSignal, SA_NODEFER},  {SIGQUIT, RestoreOnSignal, SA_NODEFER},
    {SIGABRT, RestoreOnSignal, SA_NODEFER}, {SIGTSTP, SuspendOnSignal, SA_NODEFER},
};
struct sigaction g_previous_actions[std::size(kSignalRules)];
bool g_handler_installed[std::size(kSignalRules)];

void RestoreSignalHandler(int signal_number) {
  for (std::size_t i = 0; i < std::size(kSignalRules); ++i) {
    if (kSignalRules[i].signal_number == signal_number && g_handler_installed[i]) {
      sigaction(signal_number, &g_previous_actions[i], nullptr);
    }
  }
}

void RestoreSignalHandlers() {
  for (std::size_t i = 0; i < std::size(kSignalRules); ++i) {
    if (g_handler_installed[i]) {
      sigaction(kSignalRules[i].signal_number, &g_previous_actions[i], nullptr);
    }
    g_handler_installed[i] = false;
  }
}

bool InstallSignalHandler(std::size_t i) {
  struct sigaction action {};
  action.sa_handler = kSignalRules[i].handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = kSignalRules[i].flags;
  return sigaction(kSignalRules[i].signal_number, &action, &g_previous_actions[i]) == 0;
}

// The terminal first, then whatever the signal would have done without us (normally
// the end of the program, with the status that says which signal ended it).
extern "C" void RestoreOnSignal(int signal_number) {
  GiveTerminalBack();
  RestoreSignalHandler(signal_number);
  raise(signal_number);
}

extern "C" void SuspendOnSignal(int signal_number) {
  const bool active = g_session_active.load();
  if (active) {
    MarkPastes(false);
    ResetColours();
    endwin();  // the session stays: the next refresh takes the terminal again
  }
  struct sigaction ours {};
  sigaction(signal_number, nullptr, &ours);
  signal(signal_number, SIG_DFL);
  raise(signal_number);  // stopped here until the shell continues us
  sigaction(signal_number, &ours, nullptr);
  if (active) g_resumed = true;
}

extern "C" void RestoreAtExit() { GiveTerminalBack(); }

void InstallSignalHandlers() {
  for (std::size_t i = 0; i < std::size(kSignalRules); ++i) {
    struct sigaction current {};
    sigaction(kSignalRules[i].signal_number, nullptr, &current);
    // A signal the caller ignores (SIGHUP under nohup, Ctrl+Z without job control)
    // stays ignored.
    if (!(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN) continue;
    g_handler_installed[i] = InstallSignalHandler(i);
  }
  static bool at_exit_registered = false;
  if (!at_exit_registered) at_exit_registered = std::atexit(RestoreAtExit) == 0;
}

bool TerminalSaysTrueColour() {
  const char* colorterm = std::getenv("COLORTERM");
  if (colorterm != nullptr &&
      (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0)) {
    return true;
  }
  // "RGB" is the standard flag of direct-colour descriptions, "Tc" tmux's own.
  return tigetflag(const_cast<char*>("RGB")) > 0 || tigetflag(const_cast<char*>("Tc")) > 0;
}

bool HasCursorAddressing() {
  const char* cup = tigetstr(const_cast<char*>("cup"));
  return cup != nullptr && cup != reinterpret_cast<char*>(-1);
}

// --- Keys ---------------------------------------------------------------------------

struct NamedKey {
  int curses_code;
  Key key;
};

// The keypad's corner keys and the names some terminals give Home and End (Find,
// Select) count as those keys; F11, F12 and Shift+Tab have the old keyboard's codes.
const NamedKey kNamedKeys[] = {
    {KEY_UP, Key::Extended(keys::kUp)},      {KEY_DOWN, Key::Extended(keys::kDown)},
    {KEY_LEFT, Key::Extended(keys::kLeft)},  {KEY_RIGHT, Key::Extended(keys::kRight)},
    {KEY_HOME, Key::Extended(keys::kHome)},  {KEY_A1, Key::Extended(keys::kHome)},
    {KEY_FIND, Key::Extended(keys::kHome)},  {KEY_END, Key::Extended(keys::kEnd)},
    {KEY_C1, Key::Extended(keys::kEnd)},     {KEY_SELECT, Key::Extended(keys::kEnd)},
    {KEY_PPAGE, Key::Extended(keys::kPgUp)}, {KEY_A3, Key::Extended(keys::kPgUp)},
    {KEY_NPAGE, Key::Extended(keys::kPgDn)}, {KEY_C3, Key::Extended(keys::kPgDn)},
    {KEY_IC, Key::Extended(keys::kIns)},     {KEY_DC, Key::Extended(keys::kDel)},
    {KEY_F(11), Key::Extended(133)},         {KEY_F(12), Key::Extended(134)},
    {KEY_BTAB, Key::Extended(15)},           {KEY_BACKSPACE, Key::Char(keys::kBackspace)},
    {KEY_ENTER, Key::Char(keys::kEnter)},
};

// Ctrl+Left and Ctrl+Right have no curses name: their codes are those of the terminal
// description's kLFT5 and kRIT5 where it has them; xterm's sequences, which most terminals
// send whatever their description says, get the same code or one made here. So do the
// marks around a paste.
int g_ctrl_left_code = -1, g_ctrl_right_code = -1;
constexpr int kPasteStartCode = KEY_MAX + 0x202, kPasteEndCode = KEY_MAX + 0x203;

int CodeForCtrlArrow(const char* capability, const char* xterm_sequence, int spare_code) {
  int code = -1;
  const char* described = tigetstr(const_cast<char*>(capability));
  if (described != nullptr && described != reinterpret_cast<char*>(-1)) {
    code = key_defined(described);
  }
  if (code <= 0) code = spare_code;
  if (key_defined(xterm_sequence) <= 0) define_key(xterm_sequence, code);
  return code;
}

void LearnKeySequences() {
  g_ctrl_left_code = CodeForCtrlArrow("kLFT5", "\x1b[1;5D", KEY_MAX + 0x200);
  g_ctrl_right_code = CodeForCtrlArrow("kRIT5", "\x1b[1;5C", KEY_MAX + 0x201);
  define_key("\x1b[200~", kPasteStartCode);
  define_key("\x1b[201~", kPasteEndCode);
}

std::optional<Key> KeyFromKeyCode(int code) {
  if (code == g_ctrl_left_code) return Key::Extended(keys::kCtrlLeft);
  if (code == g_ctrl_right_code) return Key::Extended(keys::kCtrlRight);
  if (code >= KEY_F(1) && code <= KEY_F(10)) {
    return Key::Extended(static_cast<uint8_t>(keys::kF1 + (code - KEY_F(1))));
  }
  for (const NamedKey& named : kNamedKeys) {
    if (named.curses_code == code) return named.key;
  }
  return std::nullopt;
}

// A blocking read that failed: the terminal is gone (hang-up, end of file) or a
// signal cut the wait short. `failures` counts the failures in a row: a terminal
// that reads as ready but yields nothing has reached its end.
bool InputGone(int failures) {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  const int ready = poll(&input, 1, 0);
  if (ready < 0) return false;
  if (ready > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL))) return true;
  return ready > 0 && failures > 16;
}

// --- The front end --------------------------------------------------------------------

class TerminalFrontend final : public Frontend {
 public:
  TerminalFrontend(SCREEN* session, std::unique_ptr<TerminalPainter> painter, SixelSupport sixel,
                   bool high_contrast)
      : session_(session),
        painter_(std::move(painter)),
        sixel_(sixel),
        high_contrast_(high_contrast) {}

  ~TerminalFrontend() override {
    GiveTerminalBack();
    delscreen(session_);
    RestoreSignalHandlers();
    WriteHeldNotices();
    // Written once the terminal is given back, so the report stays readable after the
    // alternate screen is gone.
    if (!report_.empty()) std::fputs(("candil: " + report_ + "\n").c_str(), stderr);
  }

  // --- Console -----------------------------------------------------------------------
  // The terminal's Ctrl+Z suspends the program, so the undo keys are not had here.
  Capabilities capabilities() override {
    Capabilities can;
    can.scrollback = true;
    return can;
  }

  void Present(const Screen& screen) override {
    // The change count is one screen's own: another screen (the game picker's before
    // the game's) is drawn whatever its count.
    if (presented_ && !repaint_ && &screen == shown_screen_ &&
        screen.change_count() == shown_changes_ && COLS == shown_width_ && LINES == shown_height_) {
      return;
    }
    TerminalFrame frame = high_contrast_ ? ComposeFrame(HighContrastCopy(screen), COLS, LINES)
                                         : ComposeFrame(screen, COLS, LINES);
    const std::string picture = SixelImage(screen);
    if (!picture.empty()) BlankArea(frame, GraphicsArea(COLS, LINES));
    if (!notice_.empty()) {
      if (showing_report_) {
        OverlayTopLines(frame, notice_);
      } else {
        OverlayBottomLines(frame, notice_, false);
      }
    }
    if (!question_.empty()) OverlayBottomLines(frame, {question_}, true);
    // A sixel picture is not in any cell, so that only a full repaint wipes it; and
    // a full repaint wipes it, so that it must be drawn again after one.
    const bool full = repaint_ || (!shown_picture_.empty() && picture.empty());
    const bool resized = COLS != shown_width_ || LINES != shown_height_;
    painter_->Paint(frame, full);
    if (!picture.empty() && (full || resized || picture != shown_picture_)) {
      WriteToTerminal(picture);
    }
    shown_picture_ = picture;
    presented_ = true;
    repaint_ = false;
    shown_changes_ = screen.change_count();
    shown_screen_ = &screen;
    shown_width_ = COLS;
    shown_height_ = LINES;
  }

  std::optional<Key> WaitKey(const Screen& screen, Awaited awaited) override {
    reading_line_ = awaited == Awaited::kLine;
    return NextKey(screen, true);
  }

  void LineDone(const Text&) override {}

  std::optional<Key> PollKey(const Screen& screen) override {
    reading_line_ = false;
    return NextKey(screen, false);
  }

  void DiscardPendingKeys() override { flushinp(); }

  void Beep() override { beep(); }

  bool Interactive() const override { return true; }

  bool InputHasEnded() const override { return input_ended_; }

  bool CloseRequested() override { return false; }

  void Pause(int milliseconds) override { SleepFor(milliseconds); }

  // --- Voice -------------------------------------------------------------------------
  bool Confirm(Screen& screen, const std::string& question_utf8) override {
    return AskYesNo(*this, screen, question_utf8);
  }

  // A question over the bottom rows; a view in the screen's place.
  std::optional<Key> WaitKeyOver(const Screen& screen, const Overlay& overlay) override {
    question_ = Utf8ToCp437(overlay.question_utf8);
    // A paste never answers a question; the scrollback's view hands it on to the line.
    if (overlay.view == nullptr) reading_line_ = false;
    repaint_ = true;  // a view may carry the live screen's change count
    const std::optional<Key> key = NextKey(overlay.view != nullptr ? *overlay.view : screen, true);
    question_.clear();
    repaint_ = true;
    // A question goes at once; the scrollback's pages follow each other.
    if (overlay.view == nullptr) Present(screen);
    return key;
  }

  void ShowFatalReport(Screen& screen) override {
    reading_line_ = false;
    showing_report_ = true;
    repaint_ = true;
    NextKey(screen, true);
    showing_report_ = false;
  }

  void GameTitle(const std::string&) override {}
  void WritesFolder(const std::filesystem::path&) override {}
  void PictureShown(const std::string&) override {}

  void RunEnded(const Screen&, int, const std::string& report_utf8) override {
    report_ = report_utf8;
  }

  // Over the bottom rows until the next key, which then goes to the game as any other
  // (a write to stderr would tear curses' frame). One never seen - the program ends
  // before a key - is written to stderr once the terminal is given back.
  void Notice(const std::string& message_utf8) override {
    held_notices_.push_back(message_utf8);
    notice_.push_back(Utf8ToCp437(message_utf8));
    repaint_ = true;
  }

  // The command gets the terminal as the shell left it; curses takes it back at the
  // next refresh, and the whole frame is painted again over whatever it wrote.
  void SuspendForCommand() override {
    ResetColours();
    endwin();
    WriteHeldNotices();
  }
  void ResumeAfterCommand() override {
    painter_->Resized();
    repaint_ = true;
  }

 private:
  void DismissNotices() {
    if (notice_.empty()) return;
    notice_.clear();
    held_notices_.clear();
    repaint_ = true;
  }

  void WriteHeldNotices() {
    for (const std::string& notice : held_notices_) WriteNotice(std::cerr, notice);
    held_notices_.clear();
  }

  // One key, or nullopt: none waiting (`wait` false) or the input has ended. Resizes
  // are dealt with on the way; while the terminal is too small the game waits and
  // keys typed blind are dropped.
  std::optional<Key> NextKey(const Screen& screen, bool wait) {
    int failures = 0;
    for (;;) {
      if (g_resumed.exchange(false)) {
        MarkPastes(true);
        painter_->Resized();
        repaint_ = true;
      }
      Present(screen);
      wtimeout(stdscr, wait ? -1 : 0);
      wint_t ch = 0;
      const int kind = wget_wch(stdscr, &ch);
      if (kind == ERR) {
        if (InputGone(wait ? ++failures : 0)) {
          input_ended_ = true;
          return std::nullopt;
        }
        if (!wait) return std::nullopt;
        continue;
      }
      failures = 0;
      std::optional<Key> key;
      if (kind == KEY_CODE_YES) {
        if (ch == KEY_RESIZE) {
          painter_->Resized();
          repaint_ = true;
          continue;
        }
        if (ch == kPasteStartCode || ch == kPasteEndCode) {
          pasting_ = ch == kPasteStartCode;
          paste_line_ended_ = false;
          continue;
        }
        key = KeyFromKeyCode(static_cast<int>(ch));
      } else {
        key = KeyFromCharacter(static_cast<char32_t>(ch));
      }
      if (key && pasting_) key = PastedKey(*key);
      if (key && TerminalLargeEnough(COLS, LINES)) {
        DismissNotices();
        return key;
      }
    }
  }

  // A key of pasted text: at a line read the paste's first line, its line break as
  // Enter, tabs as blanks; nullopt for the rest, for control characters (the line
  // editor's keys) and for a paste anywhere else, so that a paste never answers what the
  // game asks after it.
  std::optional<Key> PastedKey(Key key) {
    if (!reading_line_ || paste_line_ended_ || key.extended()) return std::nullopt;
    if (key.code == keys::kEnter) {
      paste_line_ended_ = true;
      return key;
    }
    if (key.code == keys::kTab) return Key::Char(' ');
    if (key.code < 0x20 || key.code == 0x7F) return std::nullopt;
    return key;
  }

  // The graphics screen as one sixel image placed over the frame's blank picture
  // area, the cursor saved and put back around it (ESC 7, ESC 8) so that curses
  // still knows where it is; empty when the terminal shows no sixel or the picture would not fit.
  std::string SixelImage(const Screen& screen) const {
    // One row short, the picture is squeezed into half blocks: a sixel image of the
    // whole screen would not fit.
    if (!sixel_.available || screen.kind() != ScreenKind::kGraphics ||
        !TerminalLargeEnough(COLS, LINES) || LINES < Screen::kRows) {
      return {};
    }
    const CellArea area = GraphicsArea(COLS, LINES);
    const std::optional<SixelPlacement> place =
        PlaceSixel(sixel_, area.left, area.top, area.width, area.height, LINES);
    if (!place) return {};
    std::string out = "\0337\x1b[" + std::to_string(place->row + 1) + ';' +
                      std::to_string(place->column + 1) + 'H';
    out += EncodeSixel(SixelPicture(screen), Screen::kWidth, Screen::kHeight, screen.palette(),
                       place->scale);
    out += "\0338";
    return out;
  }

  static void WriteToTerminal(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;  // the terminal is gone; nothing more can be shown
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }

  SCREEN* session_;
  std::unique_ptr<TerminalPainter> painter_;
  SixelSupport sixel_;
  const bool high_contrast_;
  bool reading_line_ = false;  // the key awaited is one of a line read
  bool pasting_ = false, paste_line_ended_ = false;
  std::string shown_picture_;  // the sixel image last drawn, empty when none is shown
  bool presented_ = false, repaint_ = true, input_ended_ = false, showing_report_ = false;
  uint64_t shown_changes_ = 0;
  const Screen* shown_screen_ = nullptr;
  int shown_width_ = 0, shown_height_ = 0;
  Text question_;                          // code page 437, wrapped when shown
  std::vector<std::string> held_notices_;  // shown but not yet seen
  std::string report_;                     // for stderr once the terminal is given back
  std::vector<Text> notice_;               // code page 437, wrapped when shown
};

void SayOnStderr(const std::string& message) {
  std::fputs(("candil: " + message + "\n").c_str(), stderr);
}

}  // namespace

bool TerminalAvailable() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

std::unique_ptr<Frontend> MakeTerminalFrontend(int colours, bool high_contrast) {
  if (g_session_active.load()) {
    SayOnStderr(Tr("the terminal is in use by the game already"));
    return nullptr;
  }
  UseUtf8Characters();
  // Asked while the terminal is still as the shell left it: curses would take the
  // answer for keys.
  const SixelSupport sixel = DetectSixelSupport(STDIN_FILENO, STDOUT_FILENO);
  // Ours before curses starts, so that curses leaves SIGINT, SIGTERM and SIGTSTP to us.
  InstallSignalHandlers();
  const char* term = std::getenv("TERM");
  const std::string term_name = term != nullptr && *term != '\0' ? term : "(unset)";
  SCREEN* session = newterm(nullptr, stdout, stdin);
  if (session == nullptr) {
    RestoreSignalHandlers();
    SayOnStderr(Fill(Tr("no description of the terminal TERM={}"), {term_name}));
    return nullptr;
  }
  g_session_active = true;
  if (!HasCursorAddressing()) {
    GiveTerminalBack();
    delscreen(session);
    RestoreSignalHandlers();
    SayOnStderr(Fill(Tr("the terminal TERM={} cannot move its cursor"), {term_name}));
    return nullptr;
  }
  cbreak();  // not raw(): Ctrl+C must stay a signal
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  LearnKeySequences();
  MarkPastes(true);
  // An Esc key alone is told from the start of an escape sequence by a pause.
  set_escdelay(25);
  if (has_colors()) start_color();
  curs_set(0);
  refresh();
  if (colours == 0 && TerminalSaysTrueColour()) colours = kTrueColours;
  g_reset_colours = colours != 0;
  std::unique_ptr<TerminalPainter> painter =
      colours != 0 ? MakeEscapePainter(STDOUT_FILENO, colours) : MakeCursesPainter();
  return std::make_unique<TerminalFrontend>(session, std::move(painter), sixel, high_contrast);
}

}  // namespace candil
