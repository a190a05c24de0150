#include "core/game_fingerprint.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "core/errors.h"
#include "core/files.h"
#include "core/sha256.h"
#include "core/world_loader.h"

namespace candil {

namespace {

// Names Candil itself writes or keeps beside a game. A script may name one of them (a
// game that reads its own saved game as a side file), but they are never what shipped.
constexpr std::string_view kNeverShipped[] = {"partida.i", "pruebas.txt", "ficha.json",
                                              "ficha.txt", "portada.png", "manifest.sha256"};

bool NeverShipped(const std::string& name) {
  return std::find(std::begin(kNeverShipped), std::end(kNeverShipped), name) !=
         std::end(kNeverShipped);
}

// What is known of one name the game uses.
struct Named {
  Text as_named;  // as the game spells it, to open it
  GameFileRole role;
  bool written = false;
};

class Collector {
 public:
  explicit Collector(const GameSource& source) : source_(source) {}

  // Notes a name the game opens; its key, or nullopt for a name the game cannot open
  // either (a way out of the folder, a drive).
  std::optional<std::string> Note(const Text& name, GameFileRole role, bool written = false) {
    std::string key;
    try {
      key = FingerprintName(name);
    } catch (const RunTimeError&) {
      return std::nullopt;
    }
    auto it = names_.try_emplace(key, Named{name, role}).first;
    it->second.written = it->second.written || written;
    return key;
  }

  // The bytes of `name`, read once; nullopt for a file that is not there or cannot be read.
  const std::string* Read(const Text& name) {
    const std::string key = FingerprintName(name);
    auto cached = bytes_.find(key);
    if (cached != bytes_.end()) return cached->second ? &*cached->second : nullptr;
    std::optional<std::string>& slot = bytes_[key];
    try {
      std::unique_ptr<SourceFile> file = source_.Open(SplitDosName(name));
      if (file == nullptr) {
        missing_.insert(key);
      } else {
        slot = file->ReadAll();
      }
    } catch (const RunTimeError& e) {
      faults_.push_back({key, e.what()});
    }
    return slot ? &*slot : nullptr;
  }

  GameFingerprint Finish() {
    GameFingerprint print;
    for (const auto& [key, named] : names_) {
      if (named.written || NeverShipped(key)) continue;
      const std::string* bytes = Read(named.as_named);
      if (bytes == nullptr) continue;
      print.files.push_back({key, Sha256Hex(*bytes), bytes->size(), named.role});
    }
    // The map is sorted by key already, bytewise.
    print.manifest = ManifestText(print.files);
    print.id = ManifestId(print.manifest);
    for (const std::string& key : missing_) {
      auto named = names_.find(key);
      if (named != names_.end() && !named->second.written && !NeverShipped(key)) {
        print.missing.push_back(key);
      }
    }
    print.faults = std::move(faults_);
    return print;
  }

  void Fault(const std::string& name, const std::string& what) { faults_.push_back({name, what}); }

 private:
  const GameSource& source_;
  std::map<std::string, Named> names_;
  std::map<std::string, std::optional<std::string>> bytes_;
  std::set<std::string> missing_;
  std::vector<FingerprintFault> faults_;
};

// The pictures the turn loop shows on entering each location, named as it names them.
void NoteLocationPictures(const WorldModel& world, Collector& collector) {
  for (int64_t location = 1; location <= world.location_count; ++location) {
    const Text name = LocationPictureName(world, static_cast<Number>(location));
    if (name.empty()) return;
    collector.Note(name, GameFileRole::kLocationPicture);
  }
}

}  // namespace

std::string ManifestText(const std::vector<FingerprintEntry>& files) {
  std::string text;
  for (const FingerprintEntry& entry : files) text += entry.sha256 + "  " + entry.name + "\n";
  return text;
}

std::string ManifestId(std::string_view manifest) { return Sha256Hex(manifest).substr(0, 16); }

std::optional<FingerprintEntry> ParseManifestLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  constexpr std::size_t kDigits = 64;
  if (line.size() < kDigits + 3 || line[kDigits] != ' ' ||
      (line[kDigits + 1] != ' ' && line[kDigits + 1] != '*')) {
    return std::nullopt;
  }
  FingerprintEntry entry;
  for (char c : line.substr(0, kDigits)) {
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex) return std::nullopt;
    entry.sha256 += static_cast<char>(c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c);
  }
  entry.name = line.substr(kDigits + 2);
  return entry;
}

std::string FingerprintName(const Text& name) {
  std::string joined;
  for (const std::string& part : SplitDosName(name)) {
    if (!joined.empty()) joined += '/';
    joined += LowerCase(part);
  }
  return joined;
}

GameFingerprint FingerprintGame(const GameSource& source, const ScriptScanner& scanner,
                                const WorldModel* loaded_world) {
  Collector collector(source);
  collector.Note("base.i", GameFileRole::kWorld);
  if (loaded_world != nullptr) {
    NoteLocationPictures(*loaded_world, collector);
  } else if (const std::string* base = collector.Read("base.i")) {
    WorldModel world;
    InputBytes in(std::make_shared<const std::string>(*base), "base.i");
    UnseenWorldSetup unseen;
    try {
      LoadWorld(world, in, unseen);
      NoteLocationPictures(world, collector);
    } catch (const RunTimeError& e) {
      collector.Fault("base.i",
                      std::string(e.what()) + " in base.i line " + std::to_string(in.line()));
    }
  }

  // Every include is followed once, wherever CARGA names it, as the interpreter would
  // reach it; the order does not matter to the set.
  std::deque<Text> scripts{"aventura.i"};
  std::set<std::string> followed{*collector.Note("aventura.i", GameFileRole::kScript)};
  std::set<Text> command_lines;
  while (!scripts.empty()) {
    const Text name = scripts.front();
    scripts.pop_front();
    const std::string* bytes = collector.Read(name);
    if (bytes == nullptr) continue;
    const ScriptReferences references = scanner.Scan(name, *bytes);
    for (const Text& include : references.includes) {
      const std::optional<std::string> key = collector.Note(include, GameFileRole::kScript);
      if (key && followed.insert(*key).second) scripts.push_back(include);
    }
    for (const Text& picture : references.pictures) {
      collector.Note(picture, GameFileRole::kScriptPicture);
    }
    for (const Text& side : references.reads) collector.Note(side, GameFileRole::kSideFile);
    for (const Text& side : references.writes) collector.Note(side, GameFileRole::kSideFile, true);
    command_lines.insert(references.commands.begin(), references.commands.end());
  }
  GameFingerprint print = collector.Finish();
  print.command_lines.assign(command_lines.begin(), command_lines.end());
  return print;
}

}  // namespace candil
