/*
 * Supplies what a front end inherits when it overrides nothing: line reading runs in EditLine,
 * which calls back into this same object for its keys.
 */
#include "console/frontend.h"

#include <chrono>
#include <iostream>
#include <sstream>
#include <thread>

#include "console/line_input.h"

namespace candil {

std::optional<Text> Frontend::ReadLine(Screen& screen, LineHistory& history) {
  return EditLine(screen, history, *this);
}

void WriteNotice(std::ostream& out, const std::string& message_utf8) {
  // An empty message writes nothing, and a final newline adds no bare prefix.
  std::istringstream lines(message_utf8);
  std::string line;
  while (std::getline(lines, line)) out << "candil: " << line << "\n";
  out.flush();
}

void Frontend::Notice(const std::string& message_utf8) { WriteNotice(std::cerr, message_utf8); }

void Frontend::Pause(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool Frontend::Confirm(Screen&, const std::string&) { return false; }

void Frontend::ShowFatalReport(Screen& screen) {
  Present(screen);
  // The key itself is dropped; ended input also ends the wait.
  WaitKey(screen);
}

}  // namespace candil
