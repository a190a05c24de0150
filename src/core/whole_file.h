#pragma once
// The bytes of a file read whole: a replay, a test file, a snapshot, the known releases.
// (The game's own files go through the FileTable and GameFolder, which keep their reads
// inside the game's folder.)

#include <filesystem>
#include <optional>
#include <string>

namespace candil {

// nullopt when the file cannot be opened or a read fails on the way.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

}  // namespace candil
