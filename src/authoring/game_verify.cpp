/*
 * Reads the game into its facts, picks one list of names and SHA-256 sums to hold it to, and
 * compares both ways: listed files gone or altered, then files the game opens that the list lacks.
 * The copy's own manifest comes first, and the nearest known release is looked for only when there
 * is none. The walkthrough is replayed whatever the comparison found, and both results go into the
 * exit status.
 */
#include "authoring/game_verify.h"

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "authoring/game_facts.h"
#include "authoring/walkthrough_run.h"
#include "core/errors.h"
#include "core/own_messages.h"
#include "core/sha256.h"

namespace candil {

namespace {

namespace fs = std::filesystem;

constexpr const char* kManifestName = "MANIFEST.sha256";
constexpr const char* kWalkthroughName = "pruebas.txt";

struct Reference {
  std::string what;  // what the files were checked against, for the player
  std::vector<FingerprintEntry> files;
};

// The copy's own manifest; nullopt when it has none. A line that is no manifest line
// makes the whole manifest unfit to check against, said with its place.
std::optional<Reference> OwnManifest(const GameFacts& facts, std::string* error) {
  const std::optional<std::string> text = facts.Read(kManifestName);
  // nullopt with *error left alone means there is no manifest; nullopt with *error set means one
  // with a bad line. The caller tells the two apart by that string.
  if (!text) return std::nullopt;
  Reference reference{kManifestName, {}};
  std::string_view rest = *text;
  int number = 0;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    // A last line without a line feed takes all that is left, which ends the loop.
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    ++number;
    // Blank lines are passed over but already counted, so the number in the message is the line's
    // place in the file. A lone CR is a blank line of a file with CR LF ends.
    if (line.empty() || line == "\r") continue;
    std::optional<FingerprintEntry> entry = ParseManifestLine(line);
    try {
      // CompareFiles looks the fingerprint's names up among these by exact spelling, so both must
      // have the same form. A name that cannot be given it makes the line a bad one.
      if (entry) entry->name = FingerprintName(entry->name);
    } catch (const RunTimeError&) {
      entry.reset();
    }
    if (!entry) {
      *error = Fill(Tr("{} line {}: {}"),
                    {kManifestName, std::to_string(number), Tr("not a line of a manifest")});
      return std::nullopt;
    }
    reference.files.push_back(std::move(*entry));
  }
  return reference;
}

// The known release whose files agree most with the copy's: a damaged copy matches
// no fingerprint, but most of its files still match their release's.
std::optional<Reference> NearestKnownRelease(const GameFacts& facts) {
  std::map<std::string, std::string> have;
  for (const FingerprintEntry& file : facts.fingerprint.files) have[file.name] = file.sha256;
  const KnownRelease* best = nullptr;
  int best_score = 0;
  for (const KnownRelease& release : facts.known.entries) {
    int score = 0;
    for (const FingerprintEntry& file : release.files) {
      const auto it = have.find(file.name);
      if (it != have.end() && it->second == file.sha256) ++score;
    }
    // Strictly more: a tie keeps the earlier release, and one that shares nothing is not chosen.
    // Scores of 0, 3 and 3 pick the second entry.
    if (score > best_score) {
      best = &release;
      best_score = score;
    }
  }
  if (best == nullptr) return std::nullopt;
  std::string name = best->game + (best->release.empty() ? "" : ", " + best->release);
  return Reference{Fill(Tr("the known release {}"), {name}), best->files};
}

// Names every difference on `out`; the number of them.
int CompareFiles(const GameFacts& facts, const Reference& reference, std::ostream& out) {
  int differences = 0;
  std::map<std::string, bool> listed;
  for (const FingerprintEntry& file : reference.files) {
    listed[file.name] = true;
    // Asked for by its listed name, not looked up in the fingerprint, so a listed file the game no
    // longer opens is still checked.
    const std::optional<std::string> bytes = facts.Read(file.name);
    if (!bytes) {
      out << Fill(Tr("MISSING {}"), {file.name}) << "\n";
      ++differences;
    } else if (Sha256Hex(*bytes) != file.sha256) {
      out << Fill(Tr("CHANGED {}"), {file.name}) << "\n";
      ++differences;
    }
  }
  // A file the game opens now that the manifest does not list: an include added, a
  // picture named anew.
  for (const FingerprintEntry& file : facts.fingerprint.files) {
    if (listed.count(file.name) == 0) {
      out << Fill(Tr("NOT LISTED {}"), {file.name}) << "\n";
      ++differences;
    }
  }
  return differences;
}

}  // namespace

int VerifyGame(const fs::path& path, std::ostream& out, std::ostream& err) {
  std::string error;
  const std::optional<GameFacts> facts = ReadGameFacts(path, &error);
  if (!facts) {
    err << "candil: " << error << "\n";
    return 2;
  }
  std::optional<Reference> reference = OwnManifest(*facts, &error);
  // Tested before the missing reference: a bad manifest ends here with 2 and does not fall back to
  // a known release.
  if (!error.empty()) {
    err << "candil: " << error << "\n";
    return 2;
  }
  if (!reference) reference = NearestKnownRelease(*facts);
  if (!reference) {
    err << "candil: "
        << Fill(Tr("{}: nothing to check it against: no {} and no known release shares its "
                   "files"),
                {path.string(), kManifestName})
        << "\n";
    return 2;
  }
  const int differences = CompareFiles(*facts, *reference, out);
  if (differences == 0) {
    out << Fill(Tr("{} files as in {}"), {std::to_string(reference->files.size()), reference->what})
        << "\n";
  } else {
    out << Fill(Tr("{} of {} files differ from {}"),
                {std::to_string(differences), std::to_string(reference->files.size()),
                 reference->what})
        << "\n";
  }

  // Stays true without a walkthrough, so the files alone then decide the exit status.
  bool playable = true;
  if (const std::optional<std::string> walkthrough = facts->Read(kWalkthroughName)) {
    // The time of day is fixed, so the replay does not depend on when it is run.
    const WalkthroughOutcome outcome = RunWalkthrough(*walkthrough, kWalkthroughName,
                                                      facts->Folder(), TimeOfDay{12, 0, 0, 0}, out);
    playable = outcome.failed == 0 && outcome.reached_end;
    out << (playable              ? Tr("The walkthrough plays the game to its end.")
            : outcome.failed == 0 ? Tr("The walkthrough passes but does not reach the game's end.")
                                  : Tr("The walkthrough no longer plays the game to its end."))
        << "\n";
  } else {
    out << Fill(Tr("No walkthrough ({}) to replay."), {kWalkthroughName}) << "\n";
  }
  return differences == 0 && playable ? 0 : 1;
}

}  // namespace candil
