#include "frontends/plain/typed_lines.h"

#include <editline/readline.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "console/cp437.h"

namespace candil {

std::optional<std::string> ReadTypedLine(const std::string& prompt_utf8, bool remember) {
  // libedit reads and shows characters through LC_CTYPE, and under "C" a prompt such
  // as "¿Cómo te llamas?" brings it down. Only LC_CTYPE, as the terminal front end
  // does: a locale's decimal comma must not reach the game's numbers.
  static const std::string before = UseUtf8Characters();
  (void)before;
  std::fflush(stdout);
  std::unique_ptr<char, decltype(&std::free)> line(readline(prompt_utf8.c_str()), &std::free);
  if (!line) return std::nullopt;
  std::string typed(line.get());
  if (remember && !typed.empty()) add_history(typed.c_str());
  return typed;
}

}  // namespace candil
