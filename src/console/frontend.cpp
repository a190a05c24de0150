/*
 * Prefixes the lines of a notice on a stream, and pauses by blocking the thread.
 */
#include "console/frontend.h"

#include <chrono>
#include <ostream>
#include <sstream>
#include <thread>

namespace candil {

void WriteNotice(std::ostream& out, const std::string& message_utf8) {
  // A final newline adds no empty line: "a\n" and "a" write alike.
  std::istringstream lines(message_utf8);
  std::string line;
  while (std::getline(lines, line)) out << "candil: " << line << "\n";
  out.flush();
}

void SleepFor(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace candil
