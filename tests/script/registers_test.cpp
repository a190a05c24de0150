/*
 * Checks how numbers from a script become places to read or write: messages, text registers,
 * memory bytes, integer elements and mask elements, and how a random draw derives its seed.
 * Message selectors and the special negative values must match exactly in single precision,
 * whereas indexes and addresses are first rounded, with halves going to the even neighbour, and
 * then checked against their range. A selector that fits no message yields nothing, but an index
 * outside its table stops with an error code. Text registers and the memory window work directly
 * on the game's state, so their order of use matters.
 */
#include "script/registers.h"

#include <gtest/gtest.h>

#include <utility>

#include "core/errors.h"
#include "core/field_reader.h"
#include "handler_fixture.h"
#include "support/error_code_of.h"

namespace candil {
namespace {

using testing::CodeOf;

using testing::HandlerTest;

// The selector as a script item gives it: the decimal text read as a number.
Number Item(const char* text) { return static_cast<Number>(NumberOf(text)); }

// The item stays text so that it takes the same path through NumberOf and single precision as a
// script's own number. In refused cases the text field is not looked at.
struct SelectorCase {
  const char* item;
  int key;  // -1: selects nothing
  int text;
};

class MessageSelectorTest : public ::testing::TestWithParam<SelectorCase> {};

TEST_P(MessageSelectorTest, SelectsExactlyTheListedValues) {
  const SelectorCase& c = GetParam();
  std::optional<MessageRef> message = SelectMessage(Item(c.item));
  if (c.key < 0) {
    EXPECT_FALSE(message.has_value()) << c.item;
  } else {
    ASSERT_TRUE(message.has_value()) << c.item;
    EXPECT_EQ(message->key, c.key);
    EXPECT_EQ(message->text, c.text);
  }
}

// The whole part is the key and the first decimal the text, so 12.3 and 12.30 are one number and
// select the same text. A key with a single text is written without a part and yields text 1. 6.5,
// 12.9 and 14.3 are one past the last text of their keys, and 4.9 is not rounded up to 5.
INSTANTIATE_TEST_SUITE_P(
    Selectors, MessageSelectorTest,
    ::testing::Values(SelectorCase{"0", 0, 1}, SelectorCase{"5", 5, 1}, SelectorCase{"6.1", 6, 1},
                      SelectorCase{"6.4", 6, 4}, SelectorCase{"7", 7, 1}, SelectorCase{"8.1", 8, 1},
                      SelectorCase{"8.2", 8, 2}, SelectorCase{"10.5", 10, 5},
                      SelectorCase{"12.3", 12, 3}, SelectorCase{"12.30", 12, 3},
                      SelectorCase{"12.8", 12, 8}, SelectorCase{"13.4", 13, 4},
                      SelectorCase{"14.2", 14, 2},
                      // Not rounded, and the keys with several texts need a part.
                      SelectorCase{"12", -1, 0}, SelectorCase{"12.9", -1, 0},
                      SelectorCase{"6", -1, 0}, SelectorCase{"8", -1, 0},
                      SelectorCase{"6.5", -1, 0}, SelectorCase{"4.9", -1, 0},
                      SelectorCase{"14.3", -1, 0}, SelectorCase{"-1", -1, 0}));

// Near 0.1, neighbouring single values lie about 0.0000000075 apart, so -0.1000001 is some 13
// steps away from -0.1 and must not pass for it. Different spellings of -0.1 give the same single
// value and do pass.
TEST(SpecialValueTest, OnlyTheNearestSinglePrecisionValueCounts) {
  EXPECT_TRUE(IsCurrentLocationItem(Item("-0.1")));
  EXPECT_TRUE(IsCurrentLocationItem(Item("-.1")));
  EXPECT_TRUE(IsCurrentLocationItem(Item("-0.10")));
  EXPECT_FALSE(IsCurrentLocationItem(Item("-0.1000001")));
  EXPECT_FALSE(IsCurrentLocationItem(Item("0.1")));
  EXPECT_TRUE(IsCarriedItem(Item("-.2")));
  EXPECT_TRUE(IsOffMapItem(Item("-0.3")));
  EXPECT_TRUE(IsCurrentObjectItem(Item("-0.4")));
  EXPECT_FALSE(IsCurrentObjectItem(Item("-0.3")));
}

class RegisterTest : public HandlerTest {};

// 2.5 goes down to 2 but 3.5 goes up to 4. Element 3 is left unset, so a plain cut to 3 would not
// find "cuatro".
TEST_F(RegisterTest, IndexRoundsHalfToEven) {
  game().world.GeneralTextTable.at(2) = "dos";
  game().world.GeneralTextTable.at(4) = "cuatro";
  EXPECT_EQ(*TextRegister(game(), "PILA.GT", 2.5f, TextAccess::kRead), "dos");
  EXPECT_EQ(*TextRegister(game(), "PILA.GT", 2.4f, TextAccess::kRead), "dos");
  EXPECT_EQ(*TextRegister(game(), "PILA.GT", 3.5f, TextAccess::kRead), "cuatro");
}

TEST_F(RegisterTest, TextRegistersAreViewsOnTheWorld) {
  WorldModel& w = game().world;
  w.ObjectDescriptions.at(3) = "desc";
  w.LocationTable.at(kLocations + 2) = "fuera";
  w.ObjectNames.at(1) = "llave";
  w.TitleLine.text = "TITULO";
  w.Message(12, 3) = "unas";
  Line("coge la llave");
  // Compares addresses, not texts: the caller gets a pointer into the world itself, so a write
  // through it changes the model.
  EXPECT_EQ(TextRegister(game(), "PILA.T1", 3, TextAccess::kRead), &w.ObjectDescriptions.at(3));
  // The location table continues past the real locations; kLocations + 2 is still a valid index.
  EXPECT_EQ(*TextRegister(game(), "PILA.T2", kLocations + 2, TextAccess::kRead), "fuera");
  EXPECT_EQ(*TextRegister(game(), "PILA.T3", Item("12.3"), TextAccess::kRead), "unas");
  EXPECT_EQ(*TextRegister(game(), "PILA.T4", 1, TextAccess::kRead), "llave");
  // BT is a single text, so its index is ignored and 99 raises no error.
  EXPECT_EQ(*TextRegister(game(), "BT", 99, TextAccess::kRead), "TITULO");
  // Read, PREGUNTA is the line as typed; written, the upper-cased line.
  EXPECT_EQ(*TextRegister(game(), "PREGUNTA", 0, TextAccess::kRead), "coge la llave");
  EXPECT_EQ(*TextRegister(game(), "PREGUNTA", 0, TextAccess::kWrite), "COGE LA LLAVE");
  // A selector without a message and an unknown name both return null, which callers must check
  // before use. Names are compared with their case.
  EXPECT_EQ(TextRegister(game(), "PILA.T3", 12, TextAccess::kRead), nullptr);
  EXPECT_EQ(TextRegister(game(), "PILA.T9", 1, TextAccess::kRead), nullptr);
  EXPECT_EQ(TextRegister(game(), "pila.t1", 1, TextAccess::kRead), nullptr);
}

struct OutOfRangeCase {
  const char* name;
  Number index;
};

class TextRegisterBoundsTest : public HandlerTest,
                               public ::testing::WithParamInterface<OutOfRangeCase> {};

TEST_P(TextRegisterBoundsTest, IndexOutsideItsTableStops) {
  EXPECT_EQ(
      CodeOf([&] { TextRegister(game(), GetParam().name, GetParam().index, TextAccess::kRead); }),
      ErrorCode::kSubscriptOutOfRange)
      << GetParam().name << " " << GetParam().index;
}

// Indexes start at 1 and are rounded before the check: 4.6 becomes 5, past the four objects, while
// 0.5 and -0.1 become 0. In particular, -0.1 is not taken here as the special value for the
// current location.
INSTANTIATE_TEST_SUITE_P(
    Bounds, TextRegisterBoundsTest,
    ::testing::Values(OutOfRangeCase{"PILA.T1", 0}, OutOfRangeCase{"PILA.T1", 4.6f},
                      OutOfRangeCase{"PILA.T2", 8}, OutOfRangeCase{"PILA.T2", -0.1f},
                      OutOfRangeCase{"PILA.T4", 5}, OutOfRangeCase{"PILA.GT", 257},
                      OutOfRangeCase{"PILA.GT", 0.5f}));

struct AddressCase {
  Number item;
  int address;  // -1: "Illegal function call"
};

class MemoryAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(MemoryAddressTest, SignedAddressesWrapAndOthersAreRefused) {
  const AddressCase& c = GetParam();
  if (c.address < 0) {
    EXPECT_EQ(CodeOf([&] { MemoryAddress(c.item); }), ErrorCode::kIllegalFunctionCall) << c.item;
  } else {
    EXPECT_EQ(MemoryAddress(c.item), c.address) << c.item;
  }
}

// Negative addresses count back from 65536, so -1 is 65535 and -32768 is 32768. Rounding comes
// before the check: -32768.5 goes to the even -32768 and is accepted, but 65535.5 goes to 65536
// and is refused.
INSTANTIATE_TEST_SUITE_P(Addresses, MemoryAddressTest,
                         ::testing::Values(AddressCase{0, 0}, AddressCase{65535, 65535},
                                           AddressCase{-1, 65535}, AddressCase{-32768, 32768},
                                           AddressCase{-32768.5f, 32768}, AddressCase{2.5f, 2},
                                           AddressCase{-32769, -1}, AddressCase{65536, -1},
                                           AddressCase{65535.5f, -1}));

TEST_F(RegisterTest, MemoryBytesKeepTheLowEightBits) {
  struct Store {
    double value;
    int byte;
  };
  // Rounded first, then cut to eight bits: 300 - 256 = 44, and 255.5 becomes 256, which leaves 0.
  for (Store s : {Store{300, 44}, Store{-1, 255}, Store{256, 0}, Store{255.5, 0}, Store{254.5, 254},
                  Store{32767, 255}}) {
    StoreMemoryByte(game(), 100, s.value);
    EXPECT_EQ(ReadMemoryByte(game(), 100), s.byte) << s.value;
  }
  // The value must fit a signed 16-bit integer before the cut, so 32768 overflows although its low
  // byte would be 0.
  EXPECT_EQ(CodeOf([&] { StoreMemoryByte(game(), 100, 32768); }), ErrorCode::kOverflow);
}

TEST_F(RegisterTest, MemoryWindowFollowsTheGraphicsScreen) {
  // Goes to the data area, since no screen is shown yet. The last check reads this 9 again to
  // prove that writes made while the screen was shown did not reach it.
  StoreMemoryByte(game(), 645, 9);
  game().memory.ShowScreen(&screen());
  const uint64_t before_reads = screen().change_count();
  EXPECT_EQ(ReadMemoryByte(game(), 645), 0);         // the screen's pixel, not the data area
  EXPECT_EQ(screen().change_count(), before_reads);  // a read is no reason to redraw
  StoreMemoryByte(game(), 320 * 2 + 5, 17);
  EXPECT_GT(screen().change_count(), before_reads);
  EXPECT_EQ(std::as_const(screen()).pixels()[645], 17);
  // The 320 x 200 pixels end at address 63999. The read through -1 wraps to the same address,
  // 65535.
  StoreMemoryByte(game(), 65535, 3);  // beyond the pixels, still read back
  EXPECT_EQ(ReadMemoryByte(game(), -1), 3);
  game().memory.ShowScreen(nullptr);
  EXPECT_EQ(ReadMemoryByte(game(), 645), 9);
}

TEST_F(RegisterTest, GeneralIntStoresRoundAndOverflow) {
  StoreGeneralInt(game(), 7, 2.5);
  EXPECT_EQ(game().world.GeneralIntTable.at(7), 2);
  StoreGeneralInt(game(), 7, 3.5);
  EXPECT_EQ(game().world.GeneralIntTable.at(7), 4);
  // A tie goes to the even -32768 and just fits, whereas 32767.5 below goes to 32768 and
  // overflows.
  StoreGeneralInt(game(), 7, -32768.5);
  EXPECT_EQ(game().world.GeneralIntTable.at(7), -32768);
  StoreGeneralInt(game(), 16381, 32767.4);
  EXPECT_EQ(game().world.GeneralIntTable.at(16381), 32767);
  struct Bad {
    int64_t element;
    double value;
    ErrorCode code;
  };
  // Elements run from 1 to 16381, so 0 and 16382 are the nearest ones outside.
  for (Bad b : {Bad{7, 32767.5, ErrorCode::kOverflow}, Bad{7, -40000, ErrorCode::kOverflow},
                Bad{0, 1, ErrorCode::kSubscriptOutOfRange},
                Bad{16382, 1, ErrorCode::kSubscriptOutOfRange}}) {
    EXPECT_EQ(CodeOf([&] { StoreGeneralInt(game(), b.element, b.value); }), b.code)
        << b.element << " " << b.value;
  }
  EXPECT_EQ(game().world.GeneralIntTable.at(7), -32768);  // a refused store changes nothing
}

TEST_F(RegisterTest, MaskElementReadsTheTextAsAnIndex) {
  // The index is the row's second text. It is read as a number and rounded, so " 2.5" gives 2, and
  // text that is no number gives 0, as an empty row does.
  EXPECT_EQ(MaskElement(MaskRow{"A", "7", "1"}), 7);
  EXPECT_EQ(MaskElement(MaskRow{"A", " 2.5", "1"}), 2);
  EXPECT_EQ(MaskElement(MaskRow{"A", "siete", "1"}), 0);
  EXPECT_EQ(MaskElement(MaskRow{}), 0);
  EXPECT_FALSE(IsTextMask(MaskRow{}));  // a row never filled counts as a number mask
  EXPECT_EQ(MaskRowCount(game()), 3);
}

// Worked by hand for 12:34:56.78: 4529678 hundredths / 100 = 45296.78, nearest single
// 45296.78125, as a double 0x40E61E19_00000000. Bits 32..47 (0x1E19) XOR bits 48..63
// (0x40E6) = 0x5EFF, so the seed 327680 (low byte 0x00) becomes 0x5EFF00 = 6225664.
//   6225664 * 16598013 + 12820163 mod 2^24 = 6463939 (0x62A1C3); u = 0.38528...
//     n = 6: floor(2.3117) + 1 = 3
//   seed 0x5EFFC3 (low byte carried over) = 6225859 -> 5073786; u = 0.30242...
//     n = 6: floor(1.8145) + 1 = 2
//   seed 0x5EFF7A = 6225786 -> 1378389; u = 0.082158...
//     n = 100: floor(8.2158) + 1 = 9
// At midnight the time is 0.0, all bits 0: seed 0x000000 -> 12820163, u = 0.76414...
//     n = 10: 8
TEST_F(RegisterTest, RandomDrawFollowsTheSeedRule) {
  // The clock stands still for these three draws; only the low byte kept from the previous seed
  // makes them differ, so their order matters.
  EXPECT_EQ(RandomDraw(game(), 6), 3);
  EXPECT_EQ(game().random_seed, 6463939u);
  EXPECT_EQ(RandomDraw(game(), 6), 2);  // same hundredth, yet a new value
  EXPECT_EQ(game().random_seed, 5073786u);
  EXPECT_EQ(RandomDraw(game(), 100), 9);
  EXPECT_EQ(game().random_seed, 1378389u);

  // The last draw left a seed whose low byte is 85, which would carry into the next one. 327680
  // ends in a zero byte, so midnight gives seed 0.
  game().random_seed = 327680;
  clock().time = TimeOfDay{0, 0, 0, 0};
  EXPECT_EQ(RandomDraw(game(), 10), 8);
  EXPECT_EQ(game().random_seed, 12820163u);
}

// Covers the last second of the day in every hundredth. The draw is floor(u * n) + 1 with u below
// 1, so 6 is the most for n = 6, and both n = 0 and n = 1 give 1.
TEST_F(RegisterTest, RandomDrawStaysWithinOneToN) {
  for (int hundredths = 0; hundredths < 100; ++hundredths) {
    clock().time = TimeOfDay{23, 59, 59, hundredths};
    double six = RandomDraw(game(), 6);
    EXPECT_GE(six, 1);
    EXPECT_LE(six, 6);
    EXPECT_EQ(RandomDraw(game(), 0), 1);
    EXPECT_EQ(RandomDraw(game(), 1), 1);
    EXPECT_LT(game().random_seed, 1u << 24);
  }
}

}  // namespace
}  // namespace candil
