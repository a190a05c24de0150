#include "frontends/window/key_mapping.h"

#include <algorithm>
#include <string>

#include "console/cp437.h"

namespace candil {

namespace {

// Scan codes of F1..F10 as the BIOS reported them: plain, with Shift, Ctrl and Alt.
constexpr uint8_t kShiftF1 = 84, kCtrlF1 = 94, kAltF1 = 104;
constexpr uint8_t kF11 = 133;
constexpr uint8_t kShiftTab = 15;

std::optional<Key> FunctionKey(int index, Uint16 mod) {
  if (mod & KMOD_ALT) return Key::Extended(static_cast<uint8_t>(kAltF1 + index));
  if (mod & KMOD_CTRL) return Key::Extended(static_cast<uint8_t>(kCtrlF1 + index));
  if (mod & KMOD_SHIFT) return Key::Extended(static_cast<uint8_t>(kShiftF1 + index));
  return Key::Extended(static_cast<uint8_t>(keys::kF1 + index));
}

// The keypad's digits and point are cursor keys while Num Lock is off; while it is on
// they type their characters through text input.
std::optional<Key> KeypadCursorKey(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_KP_8:
      return Key::Extended(keys::kUp);
    case SDLK_KP_2:
      return Key::Extended(keys::kDown);
    case SDLK_KP_4:
      return Key::Extended(keys::kLeft);
    case SDLK_KP_6:
      return Key::Extended(keys::kRight);
    case SDLK_KP_7:
      return Key::Extended(keys::kHome);
    case SDLK_KP_1:
      return Key::Extended(keys::kEnd);
    case SDLK_KP_9:
      return Key::Extended(keys::kPgUp);
    case SDLK_KP_3:
      return Key::Extended(keys::kPgDn);
    case SDLK_KP_0:
      return Key::Extended(keys::kIns);
    case SDLK_KP_PERIOD:
      return Key::Extended(keys::kDel);
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<Key> KeyFromKeysym(const SDL_Keysym& keysym) {
  const SDL_Keycode sym = keysym.sym;
  const Uint16 mod = keysym.mod;
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Char(keys::kEnter);
    case SDLK_BACKSPACE:
      return Key::Char(keys::kBackspace);
    case SDLK_ESCAPE:
      return Key::Char(keys::kEsc);
    case SDLK_TAB:
      return (mod & KMOD_SHIFT) ? Key::Extended(kShiftTab) : Key::Char(keys::kTab);
    case SDLK_UP:
      return Key::Extended(keys::kUp);
    case SDLK_DOWN:
      return Key::Extended(keys::kDown);
    // With Ctrl, the BIOS gave the arrows codes of their own: a word left or right.
    case SDLK_LEFT:
      return Key::Extended((mod & KMOD_CTRL) ? keys::kCtrlLeft : keys::kLeft);
    case SDLK_RIGHT:
      return Key::Extended((mod & KMOD_CTRL) ? keys::kCtrlRight : keys::kRight);
    case SDLK_HOME:
      return Key::Extended(keys::kHome);
    case SDLK_END:
      return Key::Extended(keys::kEnd);
    case SDLK_PAGEUP:
      return Key::Extended(keys::kPgUp);
    case SDLK_PAGEDOWN:
      return Key::Extended(keys::kPgDn);
    case SDLK_INSERT:
      return Key::Extended(keys::kIns);
    case SDLK_DELETE:
      return Key::Extended(keys::kDel);
    case SDLK_F11:
      return Key::Extended(kF11);
    default:
      break;
  }
  if (sym >= SDLK_F1 && sym <= SDLK_F10) return FunctionKey(sym - SDLK_F1, mod);
  if (!(mod & KMOD_NUM)) {
    if (std::optional<Key> key = KeypadCursorKey(sym)) return key;
  }
  // Ctrl+letter typed the control codes. SDL sends no text for them; with Alt also held
  // it may be AltGr, whose characters do come as text.
  if ((mod & KMOD_CTRL) && !(mod & (KMOD_ALT | KMOD_MODE)) && sym >= SDLK_a && sym <= SDLK_z) {
    return Key::Char(static_cast<uint8_t>(sym - SDLK_a + 1));
  }
  return std::nullopt;
}

std::vector<Key> KeysFromText(std::string_view utf8) {
  std::vector<Key> keys;
  for (uint8_t byte : Utf8ToCp437(utf8)) {
    // A zero byte would read as the first half of an extended key.
    if (byte != 0) keys.push_back(Key::Char(byte));
  }
  return keys;
}

bool IsPasteKey(const SDL_Keysym& keysym) {
  const Uint16 mod = keysym.mod;
  if (mod & (KMOD_ALT | KMOD_GUI | KMOD_MODE)) return false;
  if (keysym.sym == SDLK_v) return (mod & KMOD_CTRL) != 0;
  return keysym.sym == SDLK_INSERT && (mod & KMOD_SHIFT) && !(mod & KMOD_CTRL);
}

std::vector<Key> KeysFromPaste(std::string_view utf8) {
  const std::size_t line_end = utf8.find_first_of("\r\n");
  std::string line(utf8.substr(0, line_end));
  std::replace(line.begin(), line.end(), '\t', ' ');
  std::vector<Key> keys;
  for (const Key& key : KeysFromText(line)) {
    if (key.code >= 0x20 && key.code != 0x7F) keys.push_back(key);
  }
  if (line_end != std::string_view::npos) keys.push_back(Key::Char(keys::kEnter));
  return keys;
}

}  // namespace candil
