#pragma once
// Candil's own files (the configuration, the snapshots and the autosave, the window's
// place, the transcripts of the day) opened as the game's files are: beneath their
// folder, only a regular file, never waiting on a FIFO or a device, and never larger
// than a file of its kind can honestly be. The game cannot reach these folders, but the
// player's own tools and sync programs can put anything there; what is not such a file
// is refused with a notice naming it, and play goes on.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace candil {

inline constexpr std::uint64_t kMaxConfigurationBytes = 64u << 10;
inline constexpr std::uint64_t kMaxSnapshotBytes = 64u << 20;  // a snapshot is a few hundred kB
inline constexpr std::uint64_t kMaxWindowStateBytes = 4u << 10;
inline constexpr std::uint64_t kMaxTranscriptBytes = 256u << 20;  // a day's sessions
// A line for each of a game's files, twice: thousands of pictures fit.
inline constexpr std::uint64_t kMaxGameFilesCacheBytes = 8u << 20;

struct OwnFileRead {
  std::optional<std::string> bytes;  // the whole file, when it could be read
  // Why it was not read, translated and naming the file; empty when it is not there.
  std::string refusal;
};

// Reads `path` whole, as described above.
OwnFileRead ReadOwnFile(const std::filesystem::path& path, std::uint64_t limit);

// Whether `path` may be appended to: not there yet (its folder is made), or a regular
// file below `limit` bytes. The refusal, as above, when not.
std::optional<std::string> RefusalToAppend(const std::filesystem::path& path, std::uint64_t limit);

}  // namespace candil
