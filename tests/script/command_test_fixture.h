#pragma once
// A whole game on the test front end with aventura.i open as file 1, as the interpreter
// loop leaves it when it hands a command to its handler.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "game_fixture.h"
#include "script/script_reader.h"

namespace candil::testing {

class CommandTest : public ::testing::Test, protected GameFixture {
 protected:
  // Writes aventura.i, one item per line, and opens it as file 1 from its start.
  void Script(std::initializer_list<std::string> items) {
    Write("aventura.i", Lines(items));
    files().Close(1);
    files().Open(1, "aventura.i", FileMode::kInput);
    game().reader.file_number = 1;
    game().reader.file_name = "aventura.i";
    game().reader.CurrentItem.clear();
  }
  Text NextItem() { return ReadTextItem(game()); }

  // Runs `step` and returns the code of the run-time error it stopped with.
  template <typename Step>
  static ErrorCode ErrorOf(Step step) {
    try {
      step();
    } catch (const RunTimeError& e) {
      return e.code();
    }
    return static_cast<ErrorCode>(0);  // none
  }
};

}  // namespace candil::testing
