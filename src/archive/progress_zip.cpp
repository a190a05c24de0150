/*
 * Packs a game's progress into a .zip with a manifest, and reads such a .zip back into memory only
 * if archive and manifest agree. WriteProgressZip works out sizes and hashes from the bytes it is
 * given. ReadProgressZip first goes through the archive's directory, checking names, kinds and
 * sizes before anything is unpacked; it then parses the manifest and unpacks the files it lists,
 * crossing them off until none is left over. ProgressNameRefusal judges the names from both sides.
 * Failures found on the way are thrown as ProgressZipRefused, and the archive handle is discarded
 * as the exception passes.
 */
#include "archive/progress_zip.h"

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "archive/archive_limits.h"
#include "core/own_messages.h"
#include "core/sha256.h"
#include "core/text.h"

namespace candil {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Stands at the archive's root, where ProgressNameRefusal would refuse it, so the reader picks it
// out before that check.
constexpr const char* kManifestName = "manifest.json";

[[noreturn]] void Refuse(const std::string& why) { throw ProgressZipRefused(why); }

// Discarding closes the archive without writing, so a refusal halfway through WriteProgressZip
// leaves no half-made archive at the path.
struct ZipDiscarder {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipDiscarder>;

// The start of a name too long to show whole, and no control character of it.
std::string Shown(std::string_view name) {
  std::string shown;
  // The cast matters where char is signed: the bytes of a UTF-8 letter would be negative there and
  // turn into "?".
  for (char c : name.substr(0, 60)) shown += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
  return name.size() <= 60 ? shown : shown + "...";
}

bool IsLowerHex(std::string_view text, std::size_t length) {
  return text.size() == length && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// "<name>-<8 hex digits>", as GameIdFrom makes it, whose digits begin base.i's SHA-256.
bool IsIdOf(std::string_view id, std::string_view base_sha256) {
  // The last dash is the one that counts, as the name may hold dashes itself: "la-torre-1a2b3c4d"
  // splits into "la-torre" and "1a2b3c4d", and base_sha256 must then begin with 1a2b3c4d.
  const std::size_t dash = id.rfind('-');
  if (dash == std::string_view::npos || dash == 0 || id.size() > 200) return false;
  for (char c : id.substr(0, dash)) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  }
  return IsLowerHex(id.substr(dash + 1), 8) && base_sha256.substr(0, 8) == id.substr(dash + 1);
}

// The bytes of entry `index`, which the directory says are `size`; more or fewer, or a
// bad CRC, is a damaged archive.
std::string ReadEntry(zip_t* archive, zip_uint64_t index, std::uint64_t size,
                      const std::string& name) {
  zip_file_t* file = zip_fopen_index(archive, index, 0);
  if (file == nullptr) Refuse(Fill(Tr("{}: cannot be read from the archive"), {Shown(name)}));
  // One byte more than the declared size, so that an entry that unpacks to more is noticed: for a
  // size of 10 the buffer takes 11, and reading 11 fails the test below.
  std::string bytes(static_cast<std::size_t>(size) + 1, '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    const zip_int64_t n = zip_fread(file, bytes.data() + got, bytes.size() - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  // zip_fclose stands first in the condition so that the entry is closed even when the count is
  // wrong.
  if (zip_fclose(file) != 0 || got != size) {
    Refuse(Fill(Tr("{}: cannot be read from the archive"), {Shown(name)}));
  }
  bytes.resize(static_cast<std::size_t>(size));
  return bytes;
}

// A field of the manifest of the kind it must be; `where` names it for the refusal.
const json& Field(const json& object, const char* key, json::value_t kind,
                  const std::string& where) {
  // The reference returned points into `object`, which must outlive it. A negative or fractional
  // number is not of the unsigned kind and is refused like a missing field.
  auto it = object.find(key);
  const bool number_kind = kind == json::value_t::number_unsigned;
  if (it == object.end() || (number_kind ? !it->is_number_unsigned() : it->type() != kind)) {
    Refuse(Fill(Tr("manifest.json: {} lacks the field \"{}\", or it is of the wrong kind"),
                {where, key}));
  }
  return *it;
}

ProgressManifest ParseManifest(const std::string& text) {
  // With exceptions turned off, a syntax error gives a discarded value, which the next line
  // refuses in the same way as valid JSON that is no object.
  const json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) Refuse(Tr("manifest.json: not a JSON object"));
  const std::string top = Tr("the manifest");
  // The format is checked before the other fields, so that a manifest of another format is refused
  // for that and not for a field it lacks.
  if (Field(root, "format", json::value_t::number_unsigned, top).get<std::uint64_t>() !=
      kProgressZipFormat) {
    Refuse(
        Fill(Tr("manifest.json: format {} is not one this Candil reads"), {root["format"].dump()}));
  }
  ProgressManifest manifest;
  manifest.game_id = Field(root, "game_id", json::value_t::string, top).get<std::string>();
  manifest.base_sha256 = Field(root, "base_sha256", json::value_t::string, top).get<std::string>();
  manifest.fingerprint = Field(root, "fingerprint", json::value_t::string, top).get<std::string>();
  manifest.candil_version =
      Field(root, "candil_version", json::value_t::string, top).get<std::string>();
  // Must come before IsIdOf, which compares the id with the first eight of these digits.
  if (!IsLowerHex(manifest.base_sha256, 64)) {
    Refuse(Tr("manifest.json: base_sha256 is not 64 lower-case hex digits"));
  }
  if (!IsIdOf(manifest.game_id, manifest.base_sha256)) {
    Refuse(Fill(Tr("manifest.json: \"{}\" is not the id of a game with that base.i"),
                {Shown(manifest.game_id)}));
  }
  // An empty fingerprint is accepted; one that is present must have the full 16 digits.
  if (!manifest.fingerprint.empty() && !IsLowerHex(manifest.fingerprint, 16)) {
    Refuse(Tr("manifest.json: fingerprint is not 16 lower-case hex digits"));
  }
  const json& files = Field(root, "files", json::value_t::array, top);
  if (files.size() > kMaxArchiveEntries) {
    Refuse(
        Fill(Tr("the archive holds more than {} entries"), {std::to_string(kMaxArchiveEntries)}));
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    const json& entry = files[i];
    const std::string where = Fill(Tr("file {} of the list"), {std::to_string(i + 1)});
    if (!entry.is_object()) Refuse(Fill(Tr("manifest.json: {} is not an object"), {where}));
    ProgressFile file;
    file.name = Field(entry, "name", json::value_t::string, where).get<std::string>();
    const std::uint64_t size =
        Field(entry, "size", json::value_t::number_unsigned, where).get<std::uint64_t>();
    file.sha256 = Field(entry, "sha256", json::value_t::string, where).get<std::string>();
    const std::string modified =
        Field(entry, "modified", json::value_t::string, where).get<std::string>();
    if (const std::string refusal = ProgressNameRefusal(file.name); !refusal.empty()) {
      Refuse("manifest.json: " + refusal);
    }
    if (size > kMaxEntryBytes) {
      Refuse(Fill(Tr("an entry of the archive is too large: {}"), {Shown(file.name)}));
    }
    if (!IsLowerHex(file.sha256, 64)) {
      Refuse(Fill(Tr("manifest.json: the sha256 of {} is not 64 lower-case hex digits"),
                  {Shown(file.name)}));
    }
    const std::optional<int64_t> when = ParseUtcTime(modified);
    if (!when) {
      Refuse(Fill(Tr("manifest.json: the modified time of {} is not YYYY-MM-DDTHH:MM:SSZ"),
                  {Shown(file.name)}));
    }
    // Size and hash are still only what the manifest claims; ReadProgressZip compares them with
    // the archive and fills in the bytes.
    file.size = size;
    file.modified = *when;
    manifest.files.push_back(std::move(file));
  }
  return manifest;
}

}  // namespace

// Returns the reason for refusing a name, or an empty string for one that may be used.
// "candil/a/b" passes; "candil" alone, "otro/a" and "Candil/a" do not, as the first folder must
// match exactly and something must follow it.
std::string ProgressNameRefusal(std::string_view name) {
  if (name.size() > kMaxEntryNameBytes) {
    return Fill(Tr("a name in the archive is longer than {} bytes: {}"),
                {std::to_string(kMaxEntryNameBytes), Shown(name)});
  }
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    // With no further slash, find gives npos and min turns it into the end of the name. A trailing
    // slash leaves an empty last part, "juego/" giving "juego" and "", which is refused below.
    const std::size_t stop = std::min(name.find('/', start), name.size());
    parts.push_back(name.substr(start, stop - start));
    if (stop == name.size()) break;
    start = stop + 1;
  }
  if (parts.size() > kMaxEntryDepth) {
    return Fill(Tr("a name in the archive is more than {} folders deep: {}"),
                {std::to_string(kMaxEntryDepth), Shown(name)});
  }
  // Only a whole part of ".." leads out of the folder, so "juego/a..b" is accepted.
  if (name.empty() || name.front() == '/' ||
      std::find(parts.begin(), parts.end(), "..") != parts.end()) {
    return Fill(Tr("a name in the archive leaves it: {}"), {Shown(name)});
  }
  for (std::string_view part : parts) {
    const bool odd = std::any_of(part.begin(), part.end(), [](char c) {
      // A backslash or a colon is an ordinary character in a Unix name but a separator or a drive
      // mark on DOS and Windows.
      return static_cast<unsigned char>(c) < 0x20 || c == '\\' || c == ':' || c == 0x7f;
    });
    if (part.empty() || part == "." || odd) {
      return Fill(Tr("a name in the archive is not a plain name: {}"), {Shown(name)});
    }
  }
  if (parts.size() < 2 || (parts.front() != "candil" && parts.front() != "juego")) {
    return Fill(Tr("a name in the archive is neither in candil/ nor in juego/: {}"), {Shown(name)});
  }
  return {};
}

std::string UtcTimeText(int64_t seconds) {
  const std::time_t when = static_cast<std::time_t>(seconds);
  std::tm parts{};
  // gmtime_r fails when the year does not fit its field; the start of the epoch stands in then.
  if (gmtime_r(&when, &parts) == nullptr) return "1970-01-01T00:00:00Z";
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

std::optional<int64_t> ParseUtcTime(std::string_view text) {
  // Only the one spelling: the text written back from the time must be the text read.
  constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:ddZ";
  // The length is settled first, so that the loop and the fixed offsets below stay inside the
  // text.
  if (text.size() != kShape.size()) return std::nullopt;
  for (std::size_t i = 0; i < kShape.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) return std::nullopt;
  }
  auto number = [&](std::size_t from, std::size_t length) {
    // stoi cannot throw here: the shape check has left only digits, four at most.
    return std::stoi(std::string(text.substr(from, length)));
  };
  std::tm parts{};
  // std::tm counts years from 1900 and months from 0.
  parts.tm_year = number(0, 4) - 1900;
  parts.tm_mon = number(5, 2) - 1;
  parts.tm_mday = number(8, 2);
  parts.tm_hour = number(11, 2);
  parts.tm_min = number(14, 2);
  parts.tm_sec = number(17, 2);
  // timegm carries impossible values over instead of failing: 2027-02-30 becomes 2 March, whose
  // text differs from the one read. A leap second, written :60, is refused for the same reason.
  const int64_t seconds = static_cast<int64_t>(timegm(&parts));
  if (UtcTimeText(seconds) != text) return std::nullopt;  // 2027-02-30, 25:00...
  return seconds;
}

// The manifest is taken by value because its sizes and hashes are overwritten here; the caller's
// own values for them do not count.
void WriteProgressZip(const fs::path& path, ProgressManifest manifest) {
  json files = json::array();
  for (ProgressFile& file : manifest.files) {
    file.size = file.bytes.size();
    file.sha256 = Sha256Hex(file.bytes);
    files.push_back({{"name", file.name},
                     {"size", file.size},
                     {"sha256", file.sha256},
                     {"modified", UtcTimeText(file.modified)}});
  }
  const std::string manifest_text = json({{"format", kProgressZipFormat},
                                          {"game_id", manifest.game_id},
                                          {"base_sha256", manifest.base_sha256},
                                          {"fingerprint", manifest.fingerprint},
                                          {"candil_version", manifest.candil_version},
                                          {"files", files}})
                                        .dump(2) +
                                    "\n";
  int error = 0;
  // An existing file's entries are dropped, not added to. Nothing is written to disk until
  // zip_close.
  ZipHandle archive(zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error));
  const std::string cannot = Fill(Tr("{}: cannot be written"), {path.string()});
  if (!archive) Refuse(cannot);
  const std::time_t now = std::time(nullptr);
  auto add = [&](const std::string& name, std::string_view bytes, std::time_t modified) {
    // libzip keeps a pointer to these bytes and reads them in zip_close, so manifest_text and
    // manifest.files must stay unchanged until then.
    zip_source_t* source = zip_source_buffer(archive.get(), bytes.data(), bytes.size(), 0);
    if (source == nullptr) Refuse(cannot);
    const zip_int64_t index = zip_file_add(archive.get(), name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      // The archive takes over the source only when zip_file_add succeeds; after a failure it is
      // still ours to free.
      zip_source_free(source);
      Refuse(cannot);
    }
    zip_file_set_mtime(archive.get(), static_cast<zip_uint64_t>(index), modified, 0);
  };
  add(kManifestName, manifest_text, now);
  for (const ProgressFile& file : manifest.files) {
    add(file.name, file.bytes, static_cast<std::time_t>(file.modified));
  }
  if (zip_close(archive.get()) != 0) Refuse(cannot + ": " + zip_strerror(archive.get()));
  // A successful zip_close has freed the archive, so the handle must let go of it or it would be
  // freed twice. After a failed close the archive still exists, and the handle discards it.
  archive.release();
}

ProgressManifest ReadProgressZip(const fs::path& path) {
  int error = 0;
  ZipHandle archive(zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
  if (!archive) Refuse(Tr("not a zip archive, or a damaged one"));
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  if (count < 0) Refuse(Tr("the archive is damaged"));
  // One more than the limit, for manifest.json itself; folder entries count too. So 20001 entries
  // pass and 20002 are refused.
  if (static_cast<std::uint64_t>(count) > kMaxArchiveEntries + 1) {
    Refuse(
        Fill(Tr("the archive holds more than {} entries"), {std::to_string(kMaxArchiveEntries)}));
  }
  struct Entry {
    zip_uint64_t index;
    std::uint64_t size;
  };
  std::map<std::string, Entry> entries;  // the files, by their names in the archive
  // Two names that differ only in case would be one file where case is ignored, so "juego/A"
  // beside "juego/a" is refused as a repeat.
  std::set<std::string> folded;          // the same names, letters' case aside
  std::optional<Entry> manifest_entry;
  std::uint64_t total = 0;
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
    zip_stat_t info;
    zip_stat_init(&info);
    // An entry whose name or size the directory does not give is refused, since the limits below
    // depend on both.
    if (zip_stat_index(archive.get(), i, ZIP_FL_ENC_RAW, &info) != 0 ||
        (info.valid & ZIP_STAT_NAME) == 0 || (info.valid & ZIP_STAT_SIZE) == 0) {
      Refuse(Tr("the archive is damaged"));
    }
    std::string name = info.name;
    if (name.size() > kMaxEntryNameBytes) {
      Refuse(Fill(Tr("a name in the archive is longer than {} bytes: {}"),
                  {std::to_string(kMaxEntryNameBytes), Shown(name)}));
    }
    if ((info.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && info.encryption_method != ZIP_EM_NONE) {
      Refuse(Fill(Tr("the archive holds an encrypted entry: {}"), {Shown(name)}));
    }
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive.get(), i, 0, &system, &attributes) == 0 &&
        system == ZIP_OPSYS_UNIX) {
      // Many writers give the rights alone, with no type: a plain file.
      const mode_t type = static_cast<mode_t>(attributes >> 16) & S_IFMT;
      if (type != 0 && type != S_IFREG && type != S_IFDIR) {
        Refuse(Fill(Tr("the archive holds a link or another special file: {}"), {Shown(name)}));
      }
    }
    if (!name.empty() && name.back() == '/') continue;  // a folder: nothing to write
    if (info.size > kMaxEntryBytes) {
      Refuse(Fill(Tr("an entry of the archive is too large: {}"), {Shown(name)}));
    }
    // The sum cannot overflow, as each term is bounded just above and the loop ends once the limit
    // is passed. Eight entries of 64 MiB make exactly 512 MiB and pass; one byte more does not.
    total += info.size;
    if (total > kMaxArchiveBytes) Refuse(Tr("the archive unpacks to too many bytes"));
    // Compared exactly: "MANIFEST.JSON" falls through to the name check and is refused there,
    // being in neither folder.
    if (name == kManifestName) {
      if (manifest_entry) Refuse(Fill(Tr("the archive holds the same name twice: {}"), {name}));
      if (info.size > kMaxProgressManifestBytes) {
        Refuse(Fill(Tr("an entry of the archive is too large: {}"), {name}));
      }
      manifest_entry = Entry{i, info.size};
      continue;
    }
    if (const std::string refusal = ProgressNameRefusal(name); !refusal.empty()) Refuse(refusal);
    if (!folded.insert(LowerCase(name)).second) {
      Refuse(Fill(Tr("the archive holds the same name twice: {}"), {Shown(name)}));
    }
    entries.emplace(std::move(name), Entry{i, info.size});
  }
  if (!manifest_entry) Refuse(Tr("the archive holds no manifest.json"));
  ProgressManifest manifest = ParseManifest(
      ReadEntry(archive.get(), manifest_entry->index, manifest_entry->size, kManifestName));
  std::set<std::string> listed;
  for (ProgressFile& file : manifest.files) {
    // A file found is erased from `entries` below, so without this set a repeated name would be
    // reported as absent from the archive.
    if (!listed.insert(LowerCase(file.name)).second) {
      Refuse(Fill(Tr("manifest.json lists the same name twice: {}"), {Shown(file.name)}));
    }
    // The spelling must match, case included, although repeats are looked for without regard to
    // case.
    auto it = entries.find(file.name);
    if (it == entries.end()) {
      Refuse(
          Fill(Tr("manifest.json lists {}, which the archive does not hold"), {Shown(file.name)}));
    }
    // Compared before unpacking, so a wrong size costs no reading.
    if (it->second.size != file.size) {
      Refuse(Fill(Tr("{}: its size is not the one manifest.json gives"), {Shown(file.name)}));
    }
    file.bytes = ReadEntry(archive.get(), it->second.index, it->second.size, file.name);
    if (Sha256Hex(file.bytes) != file.sha256) {
      Refuse(Fill(Tr("{}: its SHA-256 is not the one manifest.json gives"), {Shown(file.name)}));
    }
    // What is still in `entries` after the loop was never listed, and a single such file refuses
    // the whole archive.
    entries.erase(it);
  }
  if (!entries.empty()) {
    Refuse(
        Fill(Tr("{}: in the archive but not in manifest.json"), {Shown(entries.begin()->first)}));
  }
  return manifest;
}

}  // namespace candil
