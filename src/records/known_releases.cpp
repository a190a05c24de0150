/*
 * Finds the list of known releases, parses it and looks identifiers up in it. ParseKnownReleases
 * feeds a Parser line by line; the Parser gathers an entry until a blank line or the end of the
 * text, where Finish checks it, settles its id and adds it to the result. A fault costs only the
 * entry it stands in. KnownReleaseEntry goes the other way and makes an entry's text from a
 * fingerprint.
 */
#include "records/known_releases.h"

#include <algorithm>
#include <system_error>

#include "core/errors.h"
#include "core/installed_place.h"
#include "core/own_messages.h"
#include "core/whole_file.h"

namespace candil {

namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "variantes.txt";

std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Ids are compared as plain text, so only lower-case digits are let in.
bool IsHexId(std::string_view id) {
  return id.size() == 16 && std::all_of(id.begin(), id.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// Keeps references to the file name and the result, which must both outlive it. Lines must come in
// order, and Finish must be called after the last one, or an entry with no blank line behind it is
// lost.
class Parser {
 public:
  Parser(const std::string& file_name, KnownReleases& out) : file_name_(file_name), out_(out) {}

  void Line(std::string_view raw, int number) {
    const std::string_view line = Trimmed(raw);
    // Tested apart from the blank line, so a comment inside an entry does not end it.
    if (!line.empty() && line.front() == '#') return;
    if (line.empty()) {
      Finish();
      return;
    }
    if (!open_) {
      open_ = true;
      faulty_ = false;
      entry_ = KnownRelease{};
      entry_.line = number;
      given_id_.clear();
    }
    // After a fault the entry's other lines are passed over up to the blank line, so an entry
    // reports one problem at most.
    if (faulty_) return;
    // Tried before the search for a colon, so that a colon within a manifest line is not taken for
    // the end of a key.
    if (std::optional<FingerprintEntry> file = ParseManifestLine(line)) {
      // Caught here so that one bad name drops its entry and not the whole list.
      try {
        file->name = FingerprintName(file->name);
      } catch (const RunTimeError&) {
        Fault(number, Fill(Tr("a file name no game can have: {}"), {file->name}));
        return;
      }
      entry_.files.push_back(std::move(*file));
      return;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
      Fault(number, Tr("neither \"key: value\" nor a line of a manifest"));
      return;
    }
    const std::string_view key = Trimmed(line.substr(0, colon));
    const std::string value(Trimmed(line.substr(colon + 1)));
    if (key == "juego") {
      entry_.game = value;
    } else if (key == "edicion" || key == "edición") {
      entry_.release = value;
    } else if (key == "autor") {
      entry_.author = value;
    } else if (key == "año" || key == "ano") {
      entry_.year = value;
    } else if (key == "nota") {
      // Repeated notes are joined as lines; for the other keys the last value wins.
      entry_.note = entry_.note.empty() ? value : entry_.note + "\n" + value;
    } else if (key == "huella") {
      given_id_ = value;
      given_id_line_ = number;
    } else {
      Fault(number, Fill(Tr("unknown key: {}"), {std::string(key)}));
    }
  }

  void Finish() {
    // Several blank lines in a row, or one at the end of the text, call this with no entry open.
    if (!open_) return;
    open_ = false;
    if (faulty_) return;
    if (entry_.game.empty()) {
      Fault(entry_.line, Tr("the entry names no game (juego: ...)"));
      return;
    }
    if (!given_id_.empty() && !IsHexId(given_id_)) {
      Fault(given_id_line_, Fill(Tr("not 16 hex digits: {}"), {given_id_}));
      return;
    }
    if (entry_.files.empty()) {
      if (given_id_.empty()) {
        Fault(entry_.line, Tr("the entry has neither a huella nor the lines of its files"));
        return;
      }
      entry_.id = given_id_;
    } else {
      // Sorted before the id is worked out, so that the order of the lines in the file does not
      // change it.
      std::sort(
          entry_.files.begin(), entry_.files.end(),
          [](const FingerprintEntry& a, const FingerprintEntry& b) { return a.name < b.name; });
      entry_.id = ManifestId(ManifestText(entry_.files));
      if (!given_id_.empty() && given_id_ != entry_.id) {
        Fault(given_id_line_, Fill(Tr("the huella {} is not that of the files listed, {}"),
                                   {given_id_, entry_.id}));
        return;
      }
    }
    // The moved-from entry is not read again: Line puts a fresh one in its place when the next
    // entry opens.
    out_.entries.push_back(std::move(entry_));
  }

 private:
  void Fault(int line, const std::string& what) {
    faulty_ = true;
    out_.problems.push_back(Fill(Tr("{} line {}: {}"), {file_name_, std::to_string(line), what}));
  }

  const std::string& file_name_;
  KnownReleases& out_;
  KnownRelease entry_;
  std::string given_id_;
  int given_id_line_ = 0;
  bool open_ = false;
  bool faulty_ = false;
};

bool HoldsKnownReleases(const fs::path& folder) {
  // The error_code form makes a folder that cannot be examined count as one without the file,
  // instead of throwing.
  std::error_code ec;
  return fs::is_regular_file(folder / kFileName, ec);
}

}  // namespace

// The first entry listed wins when two share an id. The pointer goes into `entries` and is good
// only until that vector changes.
const KnownRelease* KnownReleases::Find(std::string_view id) const {
  for (const KnownRelease& entry : entries) {
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

KnownReleases ParseKnownReleases(std::string_view text, const std::string& file_name) {
  KnownReleases releases;
  Parser parser(file_name, releases);
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    parser.Line(text.substr(0, end), ++number);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  parser.Finish();
  return releases;
}

fs::path KnownReleasesFile() {
  const fs::path folder =
      InstalledOrBuildFolder(kKnownFromBinary, kKnownInBuildTree, HoldsKnownReleases);
  return folder.empty() ? fs::path() : folder / kFileName;
}

KnownReleases LoadKnownReleases() {
  const fs::path file = KnownReleasesFile();
  if (file.empty()) return {};
  // When ReadWholeFile gives nothing, the empty text parses to no entries and no problems.
  return ParseKnownReleases(ReadWholeFile(file).value_or(""), file.string());
}

// The three empty keys are left to be filled in. The text starts without a blank line, so one must
// be put before it in the file, or its lines join the entry above.
std::string KnownReleaseEntry(std::string_view game, const GameFingerprint& fingerprint) {
  std::string entry = "juego: " + std::string(game) + "\nedicion: \nautor: \naño: \n";
  entry += "huella: " + fingerprint.id + "\n" + fingerprint.manifest;
  return entry;
}

}  // namespace candil
