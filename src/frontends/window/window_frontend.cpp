#include "frontends/window/window_frontend.h"

#include <SDL.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <utility>

#include "console/cp437.h"
#include "console/high_contrast.h"
#include "console/over_screen.h"
#include "console/screen_rgb.h"
#include "console/word_wrap.h"
#include "core/own_messages.h"
#include "frontends/monitor/monitor_image.h"
#include "frontends/window/clear_font.h"
#include "frontends/window/key_mapping.h"
#include "frontends/window/sdl_window.h"
#include "frontends/window/window_manager.h"
#include "screenshot/screenshot.h"

namespace candil {

namespace {

constexpr const char* kTitle = "Candil";
// The name of the desktop entry, packaging/org.candil.Candil.desktop.
constexpr const char* kDesktopId = "org.candil.Candil";
constexpr uint8_t kQuestionBackground = 4;  // red: an answer is wanted
constexpr uint8_t kNoticeBackground = 1;    // blue: any key goes on
// Long enough to read a file name; the game is not held up meanwhile.
constexpr uint64_t kScreenshotNoticeMs = 2500;

// A script polling the keyboard in a loop gets the screen drawn at most once per
// frame of the old 70 Hz tube; what it holds back is drawn by the next poll after it.
constexpr uint64_t kMinPollDrawInterval = 1000 / 70;

// SDL falls back to these when the named display is not there (a stale DISPLAY after
// ssh or a restarted session): the game would run in a window that nobody sees.
bool ShowsNothing(const char* driver) {
  return driver == nullptr || std::strcmp(driver, "offscreen") == 0 ||
         std::strcmp(driver, "dummy") == 0;
}

void StartVideo() {
  if (!DisplayNamed()) {
    throw std::runtime_error(Tr("no display is named (DISPLAY or WAYLAND_DISPLAY)"));
  }
  // Ctrl+C in the terminal that started the game must still stop it, also while a
  // script runs without reading keys; SDL would turn it into a window close.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // With only an X display named, SDL's probe of Wayland just prints its complaint.
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((wayland == nullptr || *wayland == '\0') && std::getenv("SDL_VIDEODRIVER") == nullptr) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  }
  // The desktop finds the window's entry and icon by the window's class (X) or app id
  // (Wayland), which SDL would take from the program's name.
  for (const char* name : {"SDL_VIDEO_X11_WMCLASS", "SDL_VIDEO_WAYLAND_WMCLASS"}) {
    setenv(name, kDesktopId, /*overwrite=*/0);
  }
  ForgiveMessagesToClosedWindows();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw std::runtime_error(Fill(Tr("cannot start SDL video: {}"), {SDL_GetError()}));
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (ShowsNothing(driver)) {
    const std::string name = driver == nullptr ? "" : driver;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error(Fill(
        Tr("the display cannot be reached (SDL has only its invisible \"{}\" video)"), {name}));
  }
}

bool IsAltEnter(const SDL_Keysym& keysym) {
  return (keysym.sym == SDLK_RETURN || keysym.sym == SDLK_KP_ENTER) && (keysym.mod & KMOD_ALT);
}

std::filesystem::path FreeScreenshotName(const std::filesystem::path& folder) {
  const std::filesystem::path base = folder.empty() ? std::filesystem::path(".") : folder;
  for (int n = 1;; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "candil-%04d.png", n);
    std::filesystem::path path = base / name;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec) && !ec) return path;
    if (ec || n == 99999) throw std::runtime_error("no free screenshot name in " + base.string());
  }
}

// A framed box in the middle of `screen`: white on `background` on the text screen,
// white on the graphics screen (which has no background colours).
void DrawBox(Screen& screen, const Text& question, uint8_t background) {
  const int columns = screen.columns();
  std::vector<Text> lines = WrapWords(question, std::size_t(columns - 6));
  constexpr std::size_t kMostLines = Screen::kRows - 4;
  if (lines.size() > kMostLines) lines.resize(kMostLines);
  std::size_t widest = 0;
  for (const Text& line : lines) widest = std::max(widest, line.size());
  const int inner = int(widest) + 2;
  const int left = (columns - inner - 2) / 2 + 1;
  const int top = (Screen::kRows - int(lines.size()) - 2) / 2 + 1;
  if (screen.kind() == ScreenKind::kText) {
    screen.SetColours(15, background);
  } else {
    screen.SetForeground(15);
  }
  const int bottom = top + int(lines.size()) + 1;
  for (int row = top; row <= bottom; ++row) {
    const bool edge = row == top || row == bottom;
    const std::size_t index = std::size_t(row - top - 1);
    for (int i = 0; i < inner + 2; ++i) {
      uint8_t ch = ' ';
      if (i == 0) {
        ch = row == top ? 0xC9 : row == bottom ? 0xC8 : 0xBA;
      } else if (i == inner + 1) {
        ch = row == top ? 0xBB : row == bottom ? 0xBC : 0xBA;
      } else if (edge) {
        ch = 0xCD;
      } else if (i >= 2 && std::size_t(i - 2) < lines[index].size()) {
        ch = uint8_t(lines[index][std::size_t(i - 2)]);
      }
      screen.SetCell(row, left + i, ch);
    }
  }
  screen.set_cursor_visible(false);
}

// The PC speaker's BEEP: 800 Hz for a quarter of a second, as a square wave.
std::vector<int16_t> BeepSamples(int rate) {
  constexpr int kHertz = 800;
  std::vector<int16_t> samples(std::size_t(rate / 4));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = (i * 2 * kHertz / rate) % 2 ? -6000 : 6000;
  }
  return samples;
}

}  // namespace

struct WindowFrontend::Frame {
  // The screen drawn without the cursor, for the state it was drawn from. The screen
  // is told apart by its address too: a question is shown on a copy of the game's.
  MonitorImage base;
  bool base_valid = false;
  const Screen* base_screen = nullptr;
  uint64_t base_changes = 0;
  bool base_text_on = true;
  int base_scale = 1;
  // Whether the screen has blinking text, for the change count it was found at.
  bool blinking = false;
  bool blinking_valid = false;
  uint64_t blinking_changes = 0;
  // What the window shows now.
  MonitorImage shown;
  bool shown_valid = false;
  bool shown_cursor = false;
};

std::string WhyNoWindow() {
  try {
    StartVideo();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return "";
}

bool WindowDisplayAvailable() { return WhyNoWindow().empty(); }

std::unique_ptr<WindowFrontend> MakeWindowFrontend(const WindowOptions& options) {
  try {
    return std::make_unique<WindowFrontend>(options);
  } catch (const std::runtime_error& e) {
    std::cerr << "candil: " << e.what() << "\n";
    return nullptr;
  }
}

WindowFrontend::WindowFrontend(const WindowOptions& options)
    : options_(options), frame_(std::make_unique<Frame>()) {
  StartVideo();
  const std::optional<WindowState> remembered =
      options.state_file.empty() ? std::nullopt : ReadWindowState(options.state_file);
  // --fullscreen asks for full screen; without it the last run's choice holds.
  const bool fullscreen = options.fullscreen || (remembered && remembered->fullscreen);
  try {
    window_ = std::make_unique<SdlWindow>(Screen::kTextColumns * 8, Screen::kRows * 16,
                                          options.keep_aspect, fullscreen, !options.scale_fit,
                                          remembered ? &*remembered : nullptr);
  } catch (...) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw;
  }
  if (remembered) windowed_ = *remembered;
  NoteWindowedPlace();
  if (options.clear_font) {
    // Without its face the window still plays, in the VGA's font, and says why.
    try {
      clear_font_ = std::make_unique<ClearFont>(kClearFontFile);
    } catch (const std::runtime_error& e) {
      ShowNotice(e.what(), 0);
    }
  }
  // Once for a player: the first window that can remember having said it. The first key
  // takes it away and still goes to the game.
  if (!options.state_file.empty() && !(remembered && remembered->help_told)) {
    ShowNotice(Tr("F1: help, the keys and Candil's commands"), 0);
  }
  SDL_StartTextInput();
  start_ms_ = SDL_GetTicks64();
}

WindowFrontend::~WindowFrontend() {
  CloseWindow();
  // Written once the window is gone, so that the report stays readable after it.
  if (!report_.empty()) std::cerr << "candil: " << report_ << "\n";
}

void WindowFrontend::KeepPlace() {
  if (options_.state_file.empty()) return;
  WindowState kept = windowed_;
  kept.fullscreen = window_->Place().fullscreen;
  // Said at the window's opening, if it was to be said at all.
  kept.help_told = true;
  if (kept.width > 0 && kept.height > 0 && kept != kept_) {
    WriteWindowState(options_.state_file, kept);
    kept_ = kept;
  }
}

void WindowFrontend::CloseWindow() {
  KeepPlace();
  if (audio_device_) {
    SDL_CloseAudioDevice(audio_device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  SDL_StopTextInput();
  window_.reset();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
}

Capabilities WindowFrontend::capabilities() {
  Capabilities can;
  can.undo_keys = true;
  can.scrollback = true;
  can.pixels = true;
  return can;
}

uint64_t WindowFrontend::Now() const { return SDL_GetTicks64() - start_ms_; }

void WindowFrontend::Present(const Screen& screen) {
  last_screen_ = &screen;
  DrainEvents();
  Draw(screen, Now());
}

std::optional<Key> WindowFrontend::PollKey(const Screen& screen) {
  reading_line_ = false;
  last_screen_ = &screen;
  DrainEvents();
  DrawThrottled(screen);
  if (closed_) return std::nullopt;
  const std::optional<Key> key = TakePendingKey();
  if (key) DismissNotice(screen);
  return key;
}

std::optional<Key> WindowFrontend::WaitKey(const Screen& screen, Awaited awaited) {
  // The wheel turns the scrollback while a line is edited, until LineDone.
  reading_line_ = awaited == Awaited::kLine;
  return NextKey(screen);
}

void WindowFrontend::LineDone(const Text&) { reading_line_ = false; }

std::optional<Key> WindowFrontend::NextKey(const Screen& screen) {
  last_screen_ = &screen;
  DrainEvents();
  for (;;) {
    if (closed_) return std::nullopt;
    if (const std::optional<Key> key = TakePendingKey()) {
      DismissNotice(screen);
      return key;
    }
    const uint64_t now = Now();
    Draw(screen, now);
    // Sleep until an event comes, or, while something blinks, until it next changes.
    // A timed notice is taken away at its time.
    const bool cursor = screen.cursor_visible();
    const bool animated = cursor || frame_->blinking;
    uint64_t wait_ms = animated ? MsUntilBlinkChange(now, cursor) : UINT64_MAX;
    if (!notice_.empty() && notice_until_ms_ != 0) {
      wait_ms = std::min(wait_ms, notice_until_ms_ > now ? notice_until_ms_ - now : 0);
    }
    SDL_Event event;
    const bool got =
        wait_ms != UINT64_MAX ? SDL_WaitEventTimeout(&event, int(wait_ms)) : SDL_WaitEvent(&event);
    if (got) {
      HandleEvent(event);
      DrainEvents();
    }
  }
}

std::optional<Key> WindowFrontend::TakePendingKey() {
  while (!pending_.empty()) {
    const PendingKey next = pending_.front();
    pending_.pop_front();
    if (next.paste == PasteFrom::kNothing || !reading_line_) {
      if (next.key) return next.key;
      continue;
    }
    char* text = next.paste == PasteFrom::kClipboard ? SDL_GetClipboardText()
                                                     : SDL_GetPrimarySelectionText();
    if (text == nullptr) continue;
    const std::vector<Key> keys = KeysFromPaste(text);
    SDL_free(text);
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) pending_.push_front({*key});
  }
  return std::nullopt;
}

void WindowFrontend::DiscardPendingKeys() {
  DrainEvents();
  pending_.clear();
}

void WindowFrontend::ShowFatalReport(Screen& screen) {
  // Any key, or the window's close, lets the program end.
  NextKey(screen);
}

bool WindowFrontend::Confirm(Screen& screen, const std::string& question_utf8) {
  // Keys typed ahead for the game must not answer a question they never saw.
  pending_.clear();
  return AskYesNo(*this, screen, question_utf8);
}

std::optional<Key> WindowFrontend::WaitKeyOver(const Screen& screen, const Overlay& overlay) {
  Screen shown = overlay.view != nullptr ? *overlay.view : screen;
  shown.set_listener(nullptr);
  if (!overlay.question_utf8.empty()) {
    DrawBox(shown, Utf8ToCp437(overlay.question_utf8), kQuestionBackground);
  }
  const std::optional<Key> key = NextKey(shown);
  last_screen_ = &screen;
  // A question's box goes at once; the scrollback's pages follow each other, and the live
  // screen comes back at the next Present.
  if (overlay.view == nullptr) Draw(screen, Now());
  return key;
}

void WindowFrontend::RunEnded(const Screen&, int, const std::string& report_utf8) {
  report_ = report_utf8;
}

void WindowFrontend::Beep() {
  if (audio_failed_) return;
  constexpr int kRate = 22050;
  if (!audio_device_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      audio_failed_ = true;
      return;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    audio_device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (!audio_device_) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      audio_failed_ = true;
      return;
    }
    SDL_PauseAudioDevice(audio_device_, 0);
  }
  // One beep at a time, as the speaker gave: a beep asked for while one sounds is lost.
  if (SDL_GetQueuedAudioSize(audio_device_) > 0) return;
  static const std::vector<int16_t> samples = BeepSamples(kRate);
  SDL_QueueAudio(audio_device_, samples.data(), Uint32(samples.size() * sizeof(int16_t)));
}

void WindowFrontend::DrainEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
}

void WindowFrontend::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
      if (event.window.event == SDL_WINDOWEVENT_MOVED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        NoteWindowedPlace();
        // Kept as it changes, not only at the close: a game started from the picker opens
        // its window while the picker's is still up, where the picker's stands.
        KeepPlace();
      }
      window_dirty_ = true;
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      window_->DropTexture();
      frame_->shown_valid = false;
      break;
    case SDL_KEYDOWN: {
      const SDL_Keysym& keysym = event.key.keysym;
      if (IsAltEnter(keysym)) {
        if (!event.key.repeat) window_->ToggleFullscreen();
        break;
      }
      if (keysym.sym == SDLK_F12) {
        if (!event.key.repeat) TakeScreenshot();
        break;
      }
      if (IsPasteKey(keysym)) {
        pending_.push_back({KeyFromKeysym(keysym), PasteFrom::kClipboard});
        break;
      }
      if (std::optional<Key> key = KeyFromKeysym(keysym)) Typed(*key);
      break;
    }
    // Dragging selects characters; letting go copies them. The middle button pastes
    // what is selected anywhere on the desktop, as X programs do.
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT) StartSelection(event.button.x, event.button.y);
      if (event.button.button == SDL_BUTTON_MIDDLE) {
        pending_.push_back({std::nullopt, PasteFrom::kPrimarySelection});
      }
      break;
    case SDL_MOUSEMOTION:
      if (selection_.active() && (event.motion.state & SDL_BUTTON_LMASK)) {
        ExtendSelection(event.motion.x, event.motion.y);
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT && selection_.active()) {
        EndSelection(event.button.x, event.button.y);
      }
      break;
    case SDL_MOUSEWHEEL:
      // Three wheel steps make a page, as they scroll a page of text elsewhere.
      if (reading_line_) {
        wheel_steps_ +=
            event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        for (; wheel_steps_ >= 3; wheel_steps_ -= 3) Typed(Key::Extended(keys::kPgUp));
        for (; wheel_steps_ <= -3; wheel_steps_ += 3) Typed(Key::Extended(keys::kPgDn));
      }
      break;
    case SDL_TEXTINPUT:
      for (const Key& key : KeysFromText(event.text.text)) Typed(key);
      break;
    default:
      break;
  }
}

void WindowFrontend::Typed(const Key& key) { pending_.push_back({key}); }

void WindowFrontend::NoteWindowedPlace() {
  const WindowState now = window_->Place();
  if (!now.fullscreen) windowed_ = now;
}

void WindowFrontend::TakeScreenshot() {
  if (!last_screen_) return;
  // A failed screenshot must not end the game: the notice says what happened.
  std::string said;
  try {
    const std::filesystem::path path = FreeScreenshotName(options_.screenshot_folder);
    WriteScreenshot(*last_screen_, path.string());
    last_screenshot_ = path;
    said = Fill(Tr("Screenshot written: {}"), {path.string()});
  } catch (const std::exception& e) {
    said = Fill(Tr("Screenshot failed: {}"), {e.what()});
  }
  ShowNotice(said, Now() + kScreenshotNoticeMs);
}

int WindowFrontend::ClearFontScale() const {
  int width = 0, height = 0;
  window_->OutputSize(&width, &height);
  return std::clamp((width + kTextScreenPixelWidth - 1) / kTextScreenPixelWidth, 1, 4);
}

void WindowFrontend::DrawThrottled(const Screen& screen) {
  const uint64_t now = Now();
  if (now - last_draw_ms_ < kMinPollDrawInterval && frame_->shown_valid) return;
  Draw(screen, now);
}

void WindowFrontend::Notice(const std::string& message_utf8) { ShowNotice(message_utf8, 0); }

void WindowFrontend::GameTitle(const std::string& title_utf8) {
  // Xlib makes the title's UTF-8 property (the one title bars show) only under a UTF-8
  // LC_CTYPE; under "C" the bar would keep "Candil". Just for the call: the rest of the
  // program keeps the locale it has.
  const std::string before = UseUtf8Characters();
  window_->SetTitle(title_utf8.empty() ? kTitle : title_utf8);
  std::setlocale(LC_CTYPE, before.c_str());
}

void WindowFrontend::ShowNotice(const std::string& message_utf8, uint64_t until_ms) {
  const Text text = Utf8ToCp437(message_utf8);
  // A timed notice gives way to a lasting one; a lasting one takes later ones in.
  notice_ = notice_.empty() || notice_until_ms_ != 0 ? text : notice_ + '\n' + text;
  notice_until_ms_ = until_ms;
  notice_screen_.reset();
  if (last_screen_ != nullptr) Draw(*last_screen_, Now());
}

void WindowFrontend::DismissNotice(const Screen& screen) {
  if (notice_.empty()) return;
  notice_.clear();
  notice_screen_.reset();
  Draw(screen, Now());
}

const Screen& WindowFrontend::WithNotice(const Screen& screen, uint64_t ms) {
  if (!notice_.empty() && notice_until_ms_ != 0 && ms >= notice_until_ms_) {
    notice_.clear();
    notice_screen_.reset();
  }
  if (notice_.empty() && !selection_.active() && !options_.high_contrast) return screen;
  if (!notice_screen_ || notice_source_ != &screen ||
      notice_source_changes_ != screen.change_count()) {
    notice_screen_ =
        std::make_unique<Screen>(options_.high_contrast ? HighContrastCopy(screen) : screen);
    notice_screen_->set_listener(nullptr);
    selection_.Highlight(*notice_screen_);
    if (!notice_.empty()) DrawBox(*notice_screen_, notice_, kNoticeBackground);
    notice_source_ = &screen;
    notice_source_changes_ = screen.change_count();
    frame_->base_valid = false;  // a new copy may stand where the last one stood
  }
  return *notice_screen_;
}

void WindowFrontend::StartSelection(int x, int y) {
  selection_.Clear();
  if (last_screen_ == nullptr) return;
  const CellPoint at = window_->CellAt(x, y, last_screen_->columns(), /*nearest=*/false);
  if (at.row == 0) return;
  selection_.Start(at);
  notice_screen_.reset();
  Draw(*last_screen_, Now());
}

void WindowFrontend::ExtendSelection(int x, int y) {
  if (last_screen_ == nullptr) return;
  selection_.Extend(window_->CellAt(x, y, last_screen_->columns(), /*nearest=*/true));
  notice_screen_.reset();
  Draw(*last_screen_, Now());
}

void WindowFrontend::EndSelection(int x, int y) {
  ExtendSelection(x, y);
  const std::string text = last_screen_ != nullptr ? selection_.Text(*last_screen_) : "";
  const bool copied = !selection_.empty();
  selection_.Clear();
  notice_screen_.reset();
  if (!copied) {
    if (last_screen_ != nullptr) Draw(*last_screen_, Now());
    return;
  }
  // Both at once, as a desktop terminal does: the primary selection for the middle
  // button, the clipboard for Ctrl+V.
  SDL_SetClipboardText(text.c_str());
  SDL_SetPrimarySelectionText(text.c_str());
  std::size_t characters = 0;
  for (unsigned char byte : text) characters += (byte & 0xC0) != 0x80 && byte != '\n';
  ShowNotice(characters == 1 ? Tr("One character copied")
                             : Fill(Tr("{} characters copied"), {std::to_string(characters)}),
             Now() + kScreenshotNoticeMs);
}

void WindowFrontend::Draw(const Screen& game_screen, uint64_t ms) {
  const Screen& screen = WithNotice(game_screen, ms);
  Frame& f = *frame_;
  const uint64_t changes = screen.change_count();
  if (!f.blinking_valid || f.base_screen != &screen || f.blinking_changes != changes) {
    f.blinking = HasBlinkingText(screen);
    f.blinking_valid = true;
    f.blinking_changes = changes;
  }
  const BlinkPhase phase = BlinkPhaseAt(ms);
  const bool text_on = f.blinking ? phase.text_on : true;
  const bool cursor_on = screen.cursor_visible() && phase.cursor_on;
  const bool smooth = clear_font_ && screen.kind() == ScreenKind::kText;
  const int scale = smooth ? ClearFontScale() : 1;
  if (!f.base_valid || f.base_screen != &screen || f.base_changes != changes ||
      f.base_text_on != text_on || f.base_scale != scale) {
    if (smooth) {
      clear_font_->Render(screen, text_on, scale, &f.base);
    } else {
      RenderScreenImage(screen, text_on, &f.base);
    }
    f.base_scale = scale;
    f.base_valid = true;
    f.base_screen = &screen;
    f.base_changes = changes;
    f.base_text_on = text_on;
    f.shown_valid = false;
  }
  if (!f.shown_valid) {
    f.shown = f.base;
    if (cursor_on) DrawCursor(screen, &f.shown, f.base_scale);
    f.shown_valid = true;
    f.shown_cursor = cursor_on;
    window_->Show(f.shown.pixels, f.shown.width, f.shown.height);
  } else if (f.shown_cursor != cursor_on) {
    // The cursor's blink alone: a few pixels change, so only those are sent.
    const PixelRect rect = CursorRect(screen, f.base_scale);
    if (cursor_on) {
      DrawCursor(screen, &f.shown, f.base_scale);
    } else {
      CopyRect(f.base, rect, &f.shown);
    }
    f.shown_cursor = cursor_on;
    if (!rect.empty()) window_->ShowPart(f.shown.pixels, rect.x, rect.y, rect.width, rect.height);
  } else if (window_dirty_) {
    window_->Redraw();
  } else {
    return;
  }
  window_dirty_ = false;
  last_draw_ms_ = ms;
}

std::vector<uint32_t> WindowFrontend::RenderAndReadBack(const Screen& screen, uint64_t ms,
                                                        int* width, int* height) {
  DrainEvents();
  frame_->shown_valid = false;
  Draw(screen, ms);
  return window_->ReadBack(width, height);
}

void WindowFrontend::ResizeWindow(int width, int height) {
  window_->Resize(width, height);
  DrainEvents();
}

}  // namespace candil
