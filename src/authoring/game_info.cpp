/*
 * Reports what ReadGameFacts gathered about a game, as indented text or as one JSON object. Both
 * forms draw on the same facts and helpers, so their counts agree; the player's folder is the one
 * thing read from disk here, when the report is made. The report goes to `out`, while failures and
 * problems in the list of known releases go to `err`, which keeps the JSON parseable.
 */
#include "authoring/game_info.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "authoring/game_facts.h"
#include "console/cp437.h"
#include "core/own_messages.h"

namespace candil {

namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

struct KeptFile {
  std::string name;  // relative to the player's folder for the game
  uintmax_t size;
};

// Everything in the player's folder for the game: the autosave, kept games, transcripts,
// and what the game wrote there. Listed, never opened.
std::vector<KeptFile> KeptFiles(const fs::path& folder) {
  std::vector<KeptFile> kept;
  std::error_code ec;
  if (folder.empty() || !fs::is_directory(folder, ec)) return kept;
  // The error_code forms keep a folder that cannot be walked from throwing: the loop stops there
  // and what was found so far is reported. Subfolders are entered but get no row themselves; their
  // files appear with a relative name such as "sub/nota.txt".
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    kept.push_back({it->path().lexically_relative(folder).string(), it->file_size(ec)});
  }
  // Directory iteration has no promised order; sorting by name makes two runs over the same files
  // print the same list.
  std::sort(kept.begin(), kept.end(),
            [](const KeptFile& a, const KeptFile& b) { return a.name < b.name; });
  return kept;
}

int CountOf(const GameFingerprint& print, GameFileRole role) {
  return static_cast<int>(
      std::count_if(print.files.begin(), print.files.end(),
                    [role](const FingerprintEntry& e) { return e.role == role; }));
}

// An empty name means the world did not load, which JSON readers can tell from "none", a world
// that loaded with some other mode. The text report shows both, and mode 3, as no location
// pictures.
const char* GraphicsName(const std::optional<WorldModel>& world) {
  if (!world) return "";
  switch (static_cast<int>(world->GraphicsMode)) {
    case 1:
      return "gif";
    case 2:
      return "pcx";
    case 3:
      return "graphics-without-location-pictures";
    default:
      return "none";
  }
}

template <typename Table>
int64_t RowsOf(const Table& table) {
  // The size is asked only of a table that exists; an absent one counts as 0 rows.
  return table.exists() ? table.size() : 0;
}

// The ordered JSON type prints keys as they are inserted, so the order of the statements here is
// the order of the output.
json InfoJson(const GameFacts& facts) {
  const GameFingerprint& print = facts.fingerprint;
  json out;
  out["title"] = facts.title;
  out["fingerprint"] = print.id;
  if (facts.release) {
    out["release"] = {{"game", facts.release->game},
                      {"release", facts.release->release},
                      {"author", facts.release->author},
                      {"year", facts.release->year},
                      {"note", facts.release->note}};
  } else {
    // The key stays, as null, so that an unknown release can be told without testing for a missing
    // key.
    out["release"] = nullptr;
  }
  // Started as an explicit array so that an empty list prints as [], where a default json value
  // would print as null. The other lists below do the same.
  json files = json::array();
  for (const FingerprintEntry& file : print.files) {
    files.push_back({{"name", file.name}, {"size", file.size}, {"sha256", file.sha256}});
  }
  out["files"] = std::move(files);
  out["missing"] = print.missing;
  json faults = json::array();
  for (const FingerprintFault& fault : print.faults) {
    faults.push_back({{"name", fault.name}, {"what", fault.what}});
  }
  out["faults"] = std::move(faults);
  if (facts.world) {
    const WorldModel& world = *facts.world;
    out["world"] = {{"locations", world.location_count},
                    {"objects", world.object_count},
                    {"nouns", RowsOf(world.NounTable)},
                    {"verbs", RowsOf(world.VerbTable)}};
  } else {
    // "world" holds either the four counts or the single key "error", never both, so a reader must
    // test for "error" first.
    out["world"] = {{"error", facts.world_error}};
  }
  out["pictures"] = {{"graphics", GraphicsName(facts.world)},
                     {"locations", CountOf(print, GameFileRole::kLocationPicture)},
                     {"script", CountOf(print, GameFileRole::kScriptPicture)}};
  json lines = json::array();
  // The game's text is CP437, and JSON must be UTF-8.
  for (const Text& line : print.command_lines) lines.push_back(Cp437ToUtf8(line, false));
  out["command_lines"] = std::move(lines);
  json kept = json::array();
  // With no player's folder, KeptFiles returns an empty list and "folder" is an empty string.
  for (const KeptFile& file : KeptFiles(facts.place.player_folder)) {
    kept.push_back({{"name", file.name}, {"size", file.size}});
  }
  out["kept"] = {{"folder", facts.place.player_folder.string()}, {"files", std::move(kept)}};
  return out;
}

void InfoText(const GameFacts& facts, std::ostream& out) {
  const GameFingerprint& print = facts.fingerprint;
  out << facts.title << "\n";
  out << "  " << Fill(Tr("Fingerprint: {}"), {print.id}) << "\n";
  if (facts.release) {
    const KnownRelease& r = *facts.release;
    // Empty parts take their separators with them: game "Aventura", release "v2", no author and
    // year "1990" give "Aventura, v2 (1990)"; with neither author nor year there are no brackets.
    std::string shown = r.game;
    if (!r.release.empty()) shown += ", " + r.release;
    std::string by = r.author;
    if (!r.year.empty()) by += (by.empty() ? "" : ", ") + r.year;
    if (!by.empty()) shown += " (" + by + ")";
    out << "  " << Fill(Tr("Release: {}"), {shown}) << "\n";
  } else {
    out << "  " << Tr("Release: unknown (see below)") << "\n";
  }
  if (facts.world) {
    const WorldModel& world = *facts.world;
    out << "  "
        << Fill(Tr("Locations: {}, objects: {}, words: {} nouns and {} verbs"),
                {std::to_string(world.location_count), std::to_string(world.object_count),
                 std::to_string(RowsOf(world.NounTable)), std::to_string(RowsOf(world.VerbTable))})
        << "\n";
  } else {
    out << "  " << Fill(Tr("base.i does not load: {}"), {facts.world_error}) << "\n";
  }
  // Held as a std::string so that the comparisons below compare the letters; on the bare pointers,
  // == would compare addresses.
  const std::string graphics = GraphicsName(facts.world);
  out << "  "
      << Fill(Tr("Pictures: {} of the locations, {} of the script ({})"),
              {std::to_string(CountOf(print, GameFileRole::kLocationPicture)),
               std::to_string(CountOf(print, GameFileRole::kScriptPicture)),
               graphics == "gif"   ? "GIF"
               : graphics == "pcx" ? "PCX"
                                   : Tr("no location pictures")})
      << "\n";
  if (print.command_lines.empty()) {
    out << "  " << Tr("Command lines: none") << "\n";
  } else {
    out << "  "
        << Fill(Tr("Command lines (run only when allowed): {}"),
                {std::to_string(print.command_lines.size())})
        << "\n";
    // Listed in full, not just counted, so that the user can see what would run before allowing
    // it.
    for (const Text& line : print.command_lines) out << "    " << Cp437ToUtf8(line, false) << "\n";
  }
  out << "  " << Fill(Tr("Files ({}):"), {std::to_string(print.files.size())}) << "\n";
  for (const FingerprintEntry& file : print.files) {
    out << "    " << file.sha256 << "  " << file.size << "  " << file.name << "\n";
  }
  for (const std::string& name : print.missing) {
    out << "  " << Fill(Tr("Missing: {}"), {name}) << "\n";
  }
  for (const FingerprintFault& fault : print.faults) {
    out << "  " << Fill(Tr("Cannot be read: {} ({})"), {fault.name, fault.what}) << "\n";
  }
  const std::vector<KeptFile> kept = KeptFiles(facts.place.player_folder);
  if (kept.empty()) {
    out << "  " << Tr("Candil keeps nothing for it yet.") << "\n";
  } else {
    out << "  " << Fill(Tr("Candil keeps for it, in {}:"), {facts.place.player_folder.string()})
        << "\n";
    for (const KeptFile& file : kept) {
      out << "    " << file.name << " (" << Fill(Tr("{} bytes"), {std::to_string(file.size)})
          << ")\n";
    }
  }
  // Last in the report, so that the entry to copy stands by itself after a blank line. It is built
  // from the title and fingerprint shown above.
  if (!facts.release) {
    const fs::path file = KnownReleasesFile();
    out << "\n"
        << Fill(Tr("Unknown release. If it is a published one, please report it to Candil's "
                   "developers with the entry below, or add the entry to {} yourself:"),
                {file.empty() ? std::string("variantes.txt") : file.string()})
        << "\n\n"
        << KnownReleaseEntry(facts.title, print);
  }
}

}  // namespace

int ShowGameInfo(const fs::path& path, bool as_json, std::ostream& out, std::ostream& err) {
  std::string error;
  const std::optional<GameFacts> facts = ReadGameFacts(path, &error);
  if (!facts) {
    err << "candil: " << error << "\n";
    return 2;
  }
  // These problems do not change the exit status: the game was read, and the report follows. A
  // base.i that does not load also ends in 0, with its error inside the report.
  for (const std::string& problem : facts->known.problems) err << "candil: " << problem << "\n";
  if (as_json) {
    out << InfoJson(*facts).dump(2, ' ', false, json::error_handler_t::replace) << "\n";
  } else {
    InfoText(*facts, out);
  }
  return 0;
}

}  // namespace candil
