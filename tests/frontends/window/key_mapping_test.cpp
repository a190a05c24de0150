/*
 * Checks how SDL key presses, typed text and pasted text become the game's keys, and which presses
 * ask for a paste. Each test walks a table of cases and prints the case's name or text on failure.
 * A press that also arrives as text must give no key here, or it would be typed twice.
 */
#include "frontends/window/key_mapping.h"

#include <gtest/gtest.h>

namespace candil {
namespace {

// The rest of the keysym stays zero, scancode included, so the cases depend on the key symbol and
// modifiers alone.
SDL_Keysym Press(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Keysym keysym{};
  keysym.sym = sym;
  keysym.mod = mod;
  return keysym;
}

struct KeyCase {
  const char* name;
  SDL_Keysym keysym;
  // Empty when the press itself must give no key.
  std::optional<Key> key;
};

// Function keys count up from F1 within each modifier's block: plain F1 is 59, so F10 is 68; Ctrl
// starts at 94, so Ctrl+F10 is 103; Alt starts at 104, so Alt+F3 is 106. Ctrl with a letter gives
// its place in the alphabet, 1 to 26, but adding Alt cancels that, since AltGr can report itself
// as Ctrl+Alt.
TEST(KeyFromKeysymTest, GivesTheOldKeyCodes) {
  const KeyCase cases[] = {
      {"Enter", Press(SDLK_RETURN), Key::Char(13)},
      {"keypad Enter", Press(SDLK_KP_ENTER), Key::Char(13)},
      {"Backspace", Press(SDLK_BACKSPACE), Key::Char(8)},
      {"Esc", Press(SDLK_ESCAPE), Key::Char(27)},
      {"Tab", Press(SDLK_TAB), Key::Char(9)},
      {"Shift+Tab", Press(SDLK_TAB, KMOD_LSHIFT), Key::Extended(15)},
      {"Up", Press(SDLK_UP), Key::Extended(72)},
      {"Down", Press(SDLK_DOWN), Key::Extended(80)},
      {"Left", Press(SDLK_LEFT), Key::Extended(75)},
      {"Right", Press(SDLK_RIGHT), Key::Extended(77)},
      {"Ctrl+Left", Press(SDLK_LEFT, KMOD_LCTRL), Key::Extended(115)},
      {"Ctrl+Right", Press(SDLK_RIGHT, KMOD_RCTRL), Key::Extended(116)},
      {"Home", Press(SDLK_HOME), Key::Extended(71)},
      {"End", Press(SDLK_END), Key::Extended(79)},
      {"PgUp", Press(SDLK_PAGEUP), Key::Extended(73)},
      {"PgDn", Press(SDLK_PAGEDOWN), Key::Extended(81)},
      {"Ins", Press(SDLK_INSERT), Key::Extended(82)},
      {"Del", Press(SDLK_DELETE), Key::Extended(83)},
      {"F1", Press(SDLK_F1), Key::Extended(59)},
      {"F10", Press(SDLK_F10), Key::Extended(68)},
      {"Shift+F1", Press(SDLK_F1, KMOD_RSHIFT), Key::Extended(84)},
      {"Ctrl+F10", Press(SDLK_F10, KMOD_LCTRL), Key::Extended(103)},
      {"Alt+F3", Press(SDLK_F3, KMOD_LALT), Key::Extended(106)},
      {"F11", Press(SDLK_F11), Key::Extended(133)},
      {"keypad 8, Num Lock off", Press(SDLK_KP_8), Key::Extended(72)},
      {"keypad point, Num Lock off", Press(SDLK_KP_PERIOD), Key::Extended(83)},
      {"keypad 8, Num Lock on (comes as text)", Press(SDLK_KP_8, KMOD_NUM), std::nullopt},
      {"Ctrl+A", Press(SDLK_a, KMOD_LCTRL), Key::Char(1)},
      {"Ctrl+Z", Press(SDLK_z, KMOD_RCTRL), Key::Char(26)},
      {"Ctrl+Alt+Q, AltGr on some systems", Press(SDLK_q, KMOD_LCTRL | KMOD_RALT), std::nullopt},
      {"a letter (comes as text)", Press(SDLK_a), std::nullopt},
      {"Shift+letter (comes as text)", Press(SDLK_n, KMOD_LSHIFT), std::nullopt},
      {"Shift alone", Press(SDLK_LSHIFT, KMOD_LSHIFT), std::nullopt},
      {"F12 (the screenshot key)", Press(SDLK_F12), std::nullopt},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(KeyFromKeysym(c.keysym), c.key) << c.name;
  }
}

// One character gives one key however many UTF-8 bytes it takes: "año" is four bytes but three
// keys. What can't be converted becomes a single question mark instead of vanishing.
TEST(KeysFromTextTest, TurnsTypedTextIntoCodePage437) {
  const struct {
    const char* utf8;
    std::vector<uint8_t> codes;
  } cases[] = {
      {"a", {'a'}},    {"ñ", {0xA4}}, {"Ñ", {0xA5}}, {"á", {0xA0}}, {"é", {0x82}},
      {"ü", {0x81}},   {"¿", {0xA8}}, {"¡", {0xAD}}, {"º", {0xA7}}, {"año", {'a', 0xA4, 'o'}},
      {"€", {'?'}},     // not in the code page
      {"\xC3", {'?'}},  // a broken sequence
      {"", {}},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> codes;
    for (const Key& key : KeysFromText(c.utf8)) {
      // Comparing codes alone would miss this: an extended key 72 (Up) and the character 72 ('H')
      // share the same number.
      EXPECT_FALSE(key.extended()) << c.utf8;
      codes.push_back(key.code);
    }
    EXPECT_EQ(codes, c.codes) << c.utf8;
  }
}

// Either Ctrl key will do, and Shift may be added to Ctrl+V. Ctrl held with Shift+Insert stops it
// from pasting, as does Alt with Ctrl+V.
TEST(PasteTest, KeysThatPasteAndThoseThatStayTheGames) {
  const struct {
    const char* name;
    SDL_Keysym keysym;
    bool pastes;
  } cases[] = {
      {"Ctrl+V", Press(SDLK_v, KMOD_LCTRL), true},
      {"Ctrl+Shift+V", Press(SDLK_v, KMOD_RCTRL | KMOD_LSHIFT), true},
      {"Shift+Insert", Press(SDLK_INSERT, KMOD_LSHIFT), true},
      {"V", Press(SDLK_v), false},
      {"Insert", Press(SDLK_INSERT), false},
      {"Ctrl+Insert (copies elsewhere)", Press(SDLK_INSERT, KMOD_LCTRL | KMOD_LSHIFT), false},
      {"Ctrl+Alt+V, AltGr on some systems", Press(SDLK_v, KMOD_LCTRL | KMOD_RALT), false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsPasteKey(c.keysym), c.pastes) << c.name;
}

// A "\r\n" pair gives one Enter, and text without a break gives none, so the player can still edit
// the line. A tab becomes a space and other control characters are dropped, but only those bytes:
// after the escape goes, its "[D" is typed as plain text.
TEST(PasteTest, OnlyTheFirstLineIsTypedAndItsBreakEndsIt) {
  const Key enter = Key::Char(keys::kEnter);
  const struct {
    const char* utf8;
    std::vector<Key> keys;
  } cases[] = {
      {"ñu", {Key::Char(0xA4), Key::Char('u')}},
      {"ab\ncd", {Key::Char('a'), Key::Char('b'), enter}},
      {"ab\r\ns\n", {Key::Char('a'), Key::Char('b'), enter}},
      {"\nsí", {enter}},
      {"a\tb", {Key::Char('a'), Key::Char(' '), Key::Char('b')}},
      {"a\x01\x7f\x1b[Db", {Key::Char('a'), Key::Char('['), Key::Char('D'), Key::Char('b')}},
      {"☺", {}},  // code page 437's glyph 1 would be Ctrl+A
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(KeysFromPaste(c.utf8), c.keys) << c.utf8;
}

}  // namespace
}  // namespace candil
