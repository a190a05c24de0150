#pragma once
// The time of day, the one clock everything reads (the random draw). Real, or fixed
// by --clock so that every run can be reproduced.

#include <memory>
#include <optional>
#include <string>

namespace candil {

struct TimeOfDay {
  int hours = 0, minutes = 0, seconds = 0, hundredths = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual TimeOfDay Now() = 0;
};

std::unique_ptr<Clock> MakeSystemClock();
std::unique_ptr<Clock> MakeFixedClock(TimeOfDay time);
// "HH:MM:SS.hh" (the hundredths optional); nullopt when malformed.
std::optional<TimeOfDay> ParseTimeOfDay(const std::string& text);

}  // namespace candil
