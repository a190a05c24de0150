/*
 * Supplies the time of day from the system's local time or from a value fixed at construction,
 * both behind the Clock interface. ParseTimeOfDay checks the written form and yields a value that
 * MakeFixedClock can take.
 */
#include "core/clock.h"

#include <time.h>

#include <cctype>

namespace candil {

namespace {

class SystemClock : public Clock {
 public:
  TimeOfDay Now() override {
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    struct tm local {};
    localtime_r(&now.tv_sec, &local);
    // Whole division drops the rest: 987654321 nanoseconds give 98, so the result stays within
    // 0..99.
    return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec,
                     static_cast<int>(now.tv_nsec / 10000000)};
  }
};

class FixedClock : public Clock {
 public:
  explicit FixedClock(TimeOfDay time) : time_(time) {}
  TimeOfDay Now() override { return time_; }

 private:
  TimeOfDay time_;
};

// Exactly `count` digits at `pos`, or -1.
int Digits(const std::string& text, std::size_t pos, std::size_t count) {
  if (pos + count > text.size()) return -1;
  int value = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    // The cast matters because isdigit is undefined for negative char values other than EOF.
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

std::unique_ptr<Clock> MakeSystemClock() { return std::make_unique<SystemClock>(); }

std::unique_ptr<Clock> MakeFixedClock(TimeOfDay time) { return std::make_unique<FixedClock>(time); }

std::optional<TimeOfDay> ParseTimeOfDay(const std::string& text) {
  // The length is checked first, so the fixed positions read below all exist.
  if (text.size() != 8 && text.size() != 11) return std::nullopt;
  if (text[2] != ':' || text[5] != ':') return std::nullopt;
  TimeOfDay time;
  time.hours = Digits(text, 0, 2);
  time.minutes = Digits(text, 3, 2);
  time.seconds = Digits(text, 6, 2);
  if (text.size() == 11) {
    if (text[8] != '.') return std::nullopt;
    time.hundredths = Digits(text, 9, 2);
  }
  // The tests below zero also catch the -1 that Digits returns. Hundredths need no upper test, as
  // two digits reach 99 at most, and they stay 0 when left out.
  if (time.hours < 0 || time.hours > 23 || time.minutes < 0 || time.minutes > 59 ||
      time.seconds < 0 || time.seconds > 59 || time.hundredths < 0) {
    return std::nullopt;
  }
  return time;
}

}  // namespace candil
