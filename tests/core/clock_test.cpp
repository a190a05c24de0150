/*
 * Checks that a time text is taken only in the exact form HH:MM:SS, with an optional point and two
 * hundredths digits, and that the fixed and the system clock give times within range.
 */
#include "core/clock.h"

#include <gtest/gtest.h>

namespace candil {
namespace {

TEST(ClockTest, ParsesTimeOfDay) {
  auto t = ParseTimeOfDay("23:59:58.99");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->hours, 23);
  EXPECT_EQ(t->minutes, 59);
  EXPECT_EQ(t->seconds, 58);
  EXPECT_EQ(t->hundredths, 99);
  auto whole = ParseTimeOfDay("07:05:00");
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->hundredths, 0);
  EXPECT_EQ(MakeFixedClock(*t)->Now().hundredths, 99);
}

TEST(ClockTest, RefusesMalformedTimes) {
  // Hours stop at 23, minutes and seconds at 59; every part needs two digits, and one trailing
  // blank is enough to refuse the text.
  for (const char* text : {"24:00:00", "12:60:00", "12:00:60", "1:00:00", "12:00", "12:00:00.",
                           "12:00:00.5", "12:00:00.123", "12-00-00", "ab:cd:ef", "", "12:00:00 "}) {
    EXPECT_FALSE(ParseTimeOfDay(text)) << text;
  }
}

TEST(ClockTest, SystemClockGivesATimeOfDay) {
  TimeOfDay now = MakeSystemClock()->Now();
  EXPECT_GE(now.hours, 0);
  EXPECT_LE(now.hours, 23);
  EXPECT_GE(now.hundredths, 0);
  EXPECT_LE(now.hundredths, 99);
}

}  // namespace
}  // namespace candil
