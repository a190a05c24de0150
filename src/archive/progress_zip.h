#pragma once
// The progress .zip: what Candil keeps for one game, carried to another computer or to
// the page and back. docs/progress-zip.md is the format's one description; the page
// reads and writes the same.
//
// Reading checks the whole archive before the caller writes a byte: a zip from anywhere
// must never put a file outside the player's folder, nor one the manifest does not vouch
// for.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace candil {

// Why a progress zip cannot be read or written, in Candil's own words (translated),
// with the entry at fault.
class ProgressZipRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ProgressFile {
  std::string name;  // relative to the player folder: "candil/autosave.snapshot"
  std::string bytes;
  std::uint64_t size = 0;  // as the manifest gives it: the bytes' size
  std::string sha256;      // 64 lower-case hex digits
  int64_t modified = 0;    // seconds since 1970, UTC
};

struct ProgressManifest {
  std::string game_id;
  std::string base_sha256;
  std::string fingerprint;  // "" where the writer could not work it out
  std::string candil_version;
  std::vector<ProgressFile> files;
};

inline constexpr int kProgressZipFormat = 1;
inline constexpr std::uint64_t kMaxProgressManifestBytes = 1u << 20;

// Why `name` cannot be a file of a progress zip ("" when it can): it must lie in
// candil/ or juego/, each part a plain name.
std::string ProgressNameRefusal(std::string_view name);

// "2027-01-04T17:25:40Z"; and back, nullopt for anything else.
std::string UtcTimeText(int64_t seconds);
std::optional<int64_t> ParseUtcTime(std::string_view text);

// Writes the zip (libzip writes it beside `path`, then renames it over). The files'
// size and sha256 are filled in here from their bytes. Throws ProgressZipRefused.
void WriteProgressZip(const std::filesystem::path& path, ProgressManifest manifest);

// The manifest and every file, checked: throws ProgressZipRefused for anything the
// format does not allow.
ProgressManifest ReadProgressZip(const std::filesystem::path& path);

}  // namespace candil
