/*
 * Reads a hand-written "key: value" text into a GameRecord, and carries the record to JSON and
 * back. The kFields table ties each text key and JSON key to its member, and all three functions
 * walk it. The fingerprint and the release stand outside the table, so the text cannot set them.
 * The text reader notes a bad line and goes on, while the JSON reader gives a record or nothing.
 */
#include "records/game_record.h"

#include <nlohmann/json.hpp>

#include "candil_version.h"
#include "core/own_messages.h"

namespace candil {

namespace {

using json = nlohmann::ordered_json;

// The record's fields under their ficha.txt keys (with and without the accent an
// archivist may or may not type) and their ficha.json keys.
struct Field {
  std::string_view text_key;
  std::string_view other_text_key;
  std::string_view json_key;
  std::string GameRecord::*member;
};

// A field with a single spelling repeats it, because an empty second key would match a line that
// begins with a colon. As ordered_json keeps insertion order, this order is also that of the keys
// in the JSON.
constexpr Field kFields[] = {
    {"titulo", "título", "title", &GameRecord::title},
    {"autor", "autora", "author", &GameRecord::author},
    {"año", "ano", "year", &GameRecord::year},
    {"idioma", "idioma", "language", &GameRecord::language},
    {"descripcion", "descripción", "description", &GameRecord::description},
    {"notas", "nota", "notes", &GameRecord::notes},
    {"fuente", "fuente", "source", &GameRecord::source},
    {"portada", "portada", "cover", &GameRecord::cover},
};

// Counting '\r' as blank lets files with CRLF line ends read the same.
std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::vector<std::string> ReadRecordText(std::string_view text, const std::string& file_name,
                                        GameRecord& record) {
  std::vector<std::string> problems;
  const auto fault = [&](int line, const std::string& what) {
    problems.push_back(Fill(Tr("{} line {}: {}"), {file_name, std::to_string(line), what}));
  };
  // The member that the latest key filled, to which continuation lines are added.
  std::string* last = nullptr;
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view raw = text.substr(0, end);
    // Without the npos case, end + 1 would wrap to 0 on a last line with no newline, and the loop
    // would not end.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++number;
    const std::string_view line = Trimmed(raw);
    // Blank and comment lines leave `last` alone, so a value may go on after them.
    if (line.empty() || line.front() == '#') continue;
    // The indent is visible only in `raw`, as `line` is trimmed; `raw` cannot be empty here
    // because `line` is not.
    if (raw.front() == ' ' || raw.front() == '\t') {
      if (last == nullptr) {
        fault(number, Tr("a line that goes on from no key"));
      } else {
        *last += "\n" + std::string(line);
      }
      continue;
    }
    // Cleared before the key is known, so that lines continuing a faulty one are reported and not
    // added to an earlier value.
    last = nullptr;
    // Only the first colon divides: "notas: v2: final" gives the value "v2: final".
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
      fault(number, Tr("not \"key: value\""));
      continue;
    }
    const std::string_view key = Trimmed(line.substr(0, colon));
    for (const Field& field : kFields) {
      if (key == field.text_key || key == field.other_text_key) last = &(record.*field.member);
    }
    if (last == nullptr) {
      fault(number, Fill(Tr("unknown key: {}"), {std::string(key)}));
      continue;
    }
    *last = Trimmed(line.substr(colon + 1));
  }
  return problems;
}

std::string RecordJson(const GameRecord& record, const GameFingerprint& fingerprint) {
  json out;
  out["format"] = "candil-ficha-1";
  for (const Field& field : kFields) out[std::string(field.json_key)] = record.*field.member;
  out["fingerprint"] = fingerprint.id;
  out["release"] = record.release;
  json files = json::array();
  for (const FingerprintEntry& file : fingerprint.files) {
    files.push_back({{"name", file.name}, {"size", file.size}, {"sha256", file.sha256}});
  }
  out["files"] = std::move(files);
  out["written_by"] = std::string("Candil ") + kCandilVersion;
  // Names and texts may hold bytes that are no UTF-8 (a file name from an old disk):
  // those are replaced rather than refused.
  return out.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

std::optional<GameRecord> ParseRecordJson(std::string_view text) {
  // With exceptions off, bad JSON gives a discarded value, which is no object either.
  const json in = json::parse(text, nullptr, false);
  if (!in.is_object()) return std::nullopt;
  // A missing key and a value that is no string both give "", so a year written as the number 1990
  // is read as unknown.
  const auto text_of = [&](std::string_view key) {
    const auto it = in.find(key);
    return it != in.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  if (text_of("format") != "candil-ficha-1") return std::nullopt;
  GameRecord record;
  for (const Field& field : kFields) record.*field.member = text_of(field.json_key);
  record.fingerprint = text_of("fingerprint");
  record.release = text_of("release");
  return record;
}

}  // namespace candil
