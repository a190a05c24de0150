// Prints the script's command keywords, one a line, from the interpreter's own table:
// the fuzzers' dictionary and generated seeds are made from it, so that they follow
// every command the interpreter knows.

#include <cstdio>
#include <string>

#include "script/command_schema.h"

int main() {
  for (const candil::ScriptCommand& command : candil::ScriptCommands()) {
    if (command.keyword_is_prefix) {
      // A prefix names every item that begins with it; authors write these forms.
      for (std::string_view form : candil::kConditionForms) {
        std::printf("%.*s\n", static_cast<int>(form.size()), form.data());
      }
    } else {
      std::printf("%.*s\n", static_cast<int>(command.keyword.size()), command.keyword.data());
    }
  }
  return 0;
}
