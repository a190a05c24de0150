#pragma once
// The author's manual as the hovers quote it: the paragraph that explains a command, the
// row of the registers' table. The manual is built into the program from docs/manual.md,
// so the editor shows the very words the manual prints.

#include <string>
#include <string_view>
#include <vector>

namespace candil {

// The manual's paragraph on `keyword` (Markdown, with the example that follows it), or
// empty when it has none.
std::string ManualOnCommand(std::string_view keyword);

// What the manual's table says a register holds, or empty.
std::string ManualOnRegister(std::string_view name);

// What the manual says of a section of base.i: its row of the sections' table and the
// first paragraph under its heading; empty for a keyword that is no section.
std::string ManualOnSection(std::string_view keyword);

// The registers the manual's table names, in its order.
std::vector<std::string> ManualRegisterNames();

// The whole manual, for tests.
std::string_view ManualText();

}  // namespace candil
