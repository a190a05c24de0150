#include "core/game_files_cache.h"

#include <charconv>
#include <sstream>
#include <string_view>

#include "core/errors.h"
#include "core/files.h"
#include "core/own_file.h"

namespace candil {

namespace {

constexpr std::string_view kFirstLine = "candil game files 1\n";

// The stamp of `name` now; nullopt when nothing is there. Throws RunTimeError for what
// is there but cannot be opened.
std::optional<FileStamp> StampNow(const GameSource& source, const std::string& name) {
  std::unique_ptr<SourceFile> file;
  try {
    file = source.Open(SplitDosName(name));
  } catch (const RunTimeError& e) {
    if (e.code() == ErrorCode::kPathNotFound) return std::nullopt;
    throw;
  }
  if (!file) return std::nullopt;
  return file->stamp();
}

bool ParseNumber(std::string_view text, int64_t* value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return error == std::errc() && end == text.data() + text.size();
}

// The kept manifest when every line before it still describes the game; nullopt else.
// The cache's lines: "F <size> <modified ns> <name>" and "M <name>", a blank line, then
// the manifest's text.
std::optional<std::string> StillHolds(const GameSource& source, std::string_view kept) {
  if (kept.substr(0, kFirstLine.size()) != kFirstLine) return std::nullopt;
  std::size_t at = kFirstLine.size();
  while (at < kept.size()) {
    const std::size_t end = kept.find('\n', at);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view line = kept.substr(at, end - at);
    at = end + 1;
    if (line.empty()) return std::string(kept.substr(at));
    if (line.size() < 3 || line[1] != ' ') return std::nullopt;
    const std::string_view rest = line.substr(2);
    if (line[0] == 'M') {
      if (StampNow(source, std::string(rest))) return std::nullopt;
      continue;
    }
    const std::size_t size_end = rest.find(' ');
    const std::size_t time_end =
        size_end == std::string_view::npos ? size_end : rest.find(' ', size_end + 1);
    int64_t size = 0, modified = 0;
    if (line[0] != 'F' || time_end == std::string_view::npos ||
        !ParseNumber(rest.substr(0, size_end), &size) ||
        !ParseNumber(rest.substr(size_end + 1, time_end - size_end - 1), &modified)) {
      return std::nullopt;
    }
    const std::optional<FileStamp> now = StampNow(source, std::string(rest.substr(time_end + 1)));
    if (!now || now->size != size || now->modified_ns != modified) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::string CachedGameManifest(const GameSource& source, const ScriptScanner& scanner,
                               const WorldModel* loaded_world,
                               const std::filesystem::path& cache_file) {
  try {
    const OwnFileRead kept = ReadOwnFile(cache_file, kMaxGameFilesCacheBytes);
    if (kept.bytes) {
      if (std::optional<std::string> manifest = StillHolds(source, *kept.bytes)) return *manifest;
    }
  } catch (const RunTimeError&) {
    // A file that cannot be looked at now: worked out afresh, which says what is wrong.
  }
  const GameFingerprint fingerprint = FingerprintGame(source, scanner, loaded_world);
  if (!fingerprint.faults.empty()) return fingerprint.manifest;
  try {
    std::ostringstream cache;
    cache << kFirstLine;
    for (const FingerprintEntry& entry : fingerprint.files) {
      const std::optional<FileStamp> stamp = StampNow(source, entry.name);
      // Changed while it was hashed: the next start looks again.
      if (!stamp || static_cast<uint64_t>(stamp->size) != entry.size) {
        return fingerprint.manifest;
      }
      cache << "F " << stamp->size << " " << stamp->modified_ns << " " << entry.name << "\n";
    }
    for (const std::string& name : fingerprint.missing) cache << "M " << name << "\n";
    cache << "\n" << fingerprint.manifest;
    std::error_code ec;
    std::filesystem::create_directories(cache_file.parent_path(), ec);
    ReplaceFileAtomically(cache_file, cache.str(), false);
  } catch (const RunTimeError&) {
    // Not kept: the next start works it out again.
  }
  return fingerprint.manifest;
}

}  // namespace candil
