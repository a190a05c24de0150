#pragma once
// The bytes of a file named on the command line (a replay, a test file), read whole.

#include <optional>
#include <string>

namespace candil {

// nullopt when the file cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

}  // namespace candil
