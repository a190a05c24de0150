/*
 * Checks that a typed Unicode character becomes a one-byte key code, or no key at all for NUL.
 */
#include "frontends/terminal/key_translation.h"

#include <gtest/gtest.h>

namespace candil {
namespace {

TEST(KeyTranslationTest, CharactersBecomeTheOldKeyCodes) {
  struct Case {
    char32_t typed;
    uint8_t code;
  };
  // ñ is U+00F1 but has code 0xA4 in code page 437; € and the emoji, absent there, become '?'.
  const Case cases[] = {
      {U'\r', keys::kEnter},
      {U'\n', keys::kEnter},
      {0x7F, keys::kBackspace},
      {0x08, keys::kBackspace},
      {U'\t', keys::kTab},
      {0x1B, keys::kEsc},
      {0x01, 1},
      {U'a', 'a'},
      {U'Z', 'Z'},
      {U'~', '~'},
      {U'ñ', 0xA4},
      {U'Ñ', 0xA5},
      {U'á', 0xA0},
      {U'é', 0x82},
      {U'ü', 0x81},
      {U'¿', 0xA8},
      {U'¡', 0xAD},
      {U'─', 0xC4},
      {U'€', '?'},
      {U'😀', '?'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<uint32_t>(c.typed));
    const std::optional<Key> key = KeyFromCharacter(c.typed);
    // Must stop here on an empty optional, since the next lines dereference it.
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(*key, Key::Char(c.code));
    EXPECT_FALSE(key->extended());
  }
}

TEST(KeyTranslationTest, NulGivesNoKey) { EXPECT_FALSE(KeyFromCharacter(0).has_value()); }

}  // namespace
}  // namespace candil
