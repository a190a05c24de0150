/*
 * Scans the bytes and the loaded texts of a game and hands what it finds to a report callback,
 * with the file and line. CheckTextFile works on bytes alone. CheckWorldTexts takes counts,
 * command words and the graphics mode from the loaded world, but reads titles and descriptions
 * again from the bytes, to learn the line where each begins. Widths and offsets count bytes of the
 * game's text, one to a column; conversion to UTF-8 comes only when a message is put together.
 */
#include "authoring/text_file_checks.h"

#include <memory>
#include <optional>

#include "console/cp437.h"
#include "console/screen.h"
#include "core/errors.h"
#include "core/field_reader.h"
#include "core/files.h"
#include "core/own_messages.h"

namespace candil {

namespace {

std::string Utf8(const Text& text) { return Cp437ToUtf8(text, false); }

// The length of the UTF-8 sequence of more than one byte at `at`, or 0.
std::size_t Utf8SequenceAt(const std::string& bytes, std::size_t at) {
  // The bytes C3 A1 give 2; C3 followed by an ASCII letter gives 0, as does a sequence that would
  // run past the end. C0, C1 and F5 upwards cannot begin a UTF-8 sequence.
  const auto b = static_cast<unsigned char>(bytes[at]);
  std::size_t length = b >= 0xC2 && b <= 0xDF   ? 2
                       : b >= 0xE0 && b <= 0xEF ? 3
                       : b >= 0xF0 && b <= 0xF4 ? 4
                                                : 0;
  if (length == 0 || at + length > bytes.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(bytes[at + i]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

// The offset of the first UTF-8 sequence when the whole file reads as UTF-8 with at
// least one; a code page 437 text with accents is almost never valid UTF-8.
std::optional<std::size_t> FirstUtf8Sequence(const std::string& bytes) {
  std::optional<std::size_t> first;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) continue;
    const std::size_t length = Utf8SequenceAt(bytes, i);
    // One high byte outside a sequence settles it for the whole file, so a file of mixed encodings
    // is not taken for UTF-8. Plain ASCII ends without an offset too.
    if (length == 0) return std::nullopt;
    if (!first) first = i;
    i += length - 1;
  }
  return first;
}

// Gives one finding per file, placed at the first bare LF: in a, LF, b, CR, LF, c, LF there are
// two, the first at offset 1.
void ReportLineEnds(const Text& file, const std::string& bytes, const LineStarts& lines,
                    const ReportFinding& report) {
  int bare = 0;
  std::size_t first = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\n' || (i > 0 && bytes[i - 1] == '\r')) continue;
    if (bare++ == 0) first = i;
  }
  if (bare == 0) return;
  report(file, lines.LineOf(first), true,
         Fill(Tr("the line ends are LF alone ({} of them, the first here): the game reads on "
                 "across them as if the line went on; save the file with CR LF line ends "
                 "(sed -i 's/\\r*$/\\r/' {})"),
              {std::to_string(bare), Utf8(file)}));
}

// The field texts of a section that holds `count` texts after its keyword, each with
// the line where it begins.
std::vector<std::pair<Text, int>> SectionTexts(const std::string& bytes, std::size_t position,
                                               int64_t count, const LineStarts& lines) {
  std::vector<std::pair<Text, int>> texts;
  InputBytes in(std::make_shared<const std::string>(bytes), "base.i");
  in.Seek(position);
  try {
    // The section's position is that of its keyword, which is read only to get past it.
    FieldReader::ReadText(in);
    for (int64_t i = 0; i < count && !in.AtEnd(); ++i) {
      // The blanks before a text may include line ends, so they are skipped to get the line of its
      // first byte, not the line where the previous text ended.
      std::size_t start = in.position();
      while (start < bytes.size() && (bytes[start] == ' ' || bytes[start] == '\t' ||
                                      bytes[start] == '\r' || bytes[start] == '\n')) {
        ++start;
      }
      texts.emplace_back(FieldReader::ReadText(in), lines.LineOf(start));
    }
  } catch (const RunTimeError&) {
    // The loader has reported the section that ends the file early.
  }
  return texts;
}

// The word around `cut` in `text`, with a bar where the row ends: "cami|no".
std::string ShowCut(const Text& text, std::size_t cut) {
  // For "el camino" cut at 7, from goes back to 3 and to goes on to 9, giving "cami|no".
  std::size_t from = cut, to = cut;
  while (from > 0 && text[from - 1] != ' ' && text[from - 1] != '\r' && text[from - 1] != '\n')
    --from;
  while (to < text.size() && text[to] != ' ' && text[to] != '\r' && text[to] != '\n') ++to;
  // Split first and converted after: the offsets count code page 437 bytes, and a character may
  // take more than one in UTF-8.
  return Utf8(text.substr(from, cut - from)) + "|" + Utf8(text.substr(cut, to - cut));
}

void CheckCommandWordBlanks(const WorldModel& world, int line, const ReportFinding& report) {
  // Take, drop and examine: the verbs the player follows with an object's name.
  for (int group : {7, 8, 13}) {
    const CommandGroup& g = kCommandGroups[group];
    for (int i = g.first; i < g.first + g.count; ++i) {
      const Text& word = world.CommandWords[i];
      // Empty words are passed over, which also keeps back() valid. "COGE" is reported, "COGE " is
      // not.
      if (word.empty() || word.back() == ' ') continue;
      report("base.i", line, false,
             Fill(Tr("COMANDOS: the word \"{}\" has no blank at its end, so \"{} LLAVE\" never "
                     "matches: write it in quotes with its blank, \"{} \""),
                  {Utf8(word), Utf8(word), Utf8(word)}));
    }
  }
}

}  // namespace

std::vector<std::size_t> WordCuts(const Text& text, int columns) {
  std::vector<std::size_t> cuts;
  int column = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      // CR LF is one line end; a CR or an LF alone ends the line too.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      column = 1;
      continue;
    }
    // The row breaks only when another character comes, so a text that just fills the row before a
    // line end is not cut. With 5 columns, "abc defg" is cut at offset 5, before the e. A blank on
    // either side of the break means that no word was split.
    if (column > columns) {
      column = 1;
      if (c != ' ' && i > 0 && text[i - 1] != ' ') cuts.push_back(i);
    }
    ++column;
  }
  return cuts;
}

void CheckTextFile(const Text& file, const std::string& bytes, const ReportFinding& report) {
  CheckLineEnds(file, bytes, report);
  CheckEncoding(file, bytes, report);
}

void CheckLineEnds(const Text& file, const std::string& bytes, const ReportFinding& report) {
  ReportLineEnds(file, bytes, LineStarts(bytes, LineEnds::kEditor), report);
}

void CheckEncoding(const Text& file, const std::string& bytes, const ReportFinding& report) {
  if (const std::optional<std::size_t> at = FirstUtf8Sequence(bytes)) {
    const LineStarts lines(bytes, LineEnds::kEditor);
    // Already UTF-8, so it goes into the message unconverted.
    const std::string sample = bytes.substr(*at, Utf8SequenceAt(bytes, *at));
    report(file, lines.LineOf(*at), false,
           Fill(Tr("the file is UTF-8 (\"{}\"), which the game shows garbled: convert it to code "
                   "page 437 (iconv -f utf-8 -t cp437 {} > {}.437 && mv {}.437 {})"),
                {sample, Utf8(file), Utf8(file), Utf8(file), Utf8(file)}));
  }
}

void CheckWorldTexts(const WorldModel& world, const std::vector<SectionPlace>& sections,
                     const std::string& bytes, const ReportFinding& report) {
  const LineStarts lines(bytes, LineEnds::kEditor);
  // Location texts stand under the picture, on the graphics screen's 40 columns; so do
  // the descriptions that examining shows there.
  const bool graphics = world.GraphicsMode != 0;
  for (const SectionPlace& section : sections) {
    const int line = lines.LineOf(section.position);
    if (section.keyword == "COMANDOS") CheckCommandWordBlanks(world, line, report);
    if ((section.keyword == "TITULO" || section.keyword == "TITULOBAJO")) {
      const std::vector<std::pair<Text, int>> title =
          SectionTexts(bytes, section.position, 1, lines);
      // A title of exactly 80 bytes passes; 81 are reported.
      if (!title.empty() && title[0].first.size() > Screen::kTextColumns) {
        report("base.i", title[0].second, false,
               Fill(Tr("{}: the title is {} columns wide, more than the screen's 80: it runs on "
                       "into the next row"),
                    {Utf8(section.keyword), std::to_string(title[0].first.size())}));
      }
    }
    const bool locations = section.keyword == "LOCALIDADES";
    // Titles are checked in every mode, cuts inside words only when the world uses graphics.
    if (!graphics || (!locations && section.keyword != "DOBJETOS")) continue;
    const int64_t count = locations ? world.location_count : world.object_count;
    int number = 0;
    for (const auto& [text, text_line] : SectionTexts(bytes, section.position, count, lines)) {
      // Counted before texts without cuts are skipped, so the number stays the text's place in its
      // section.
      ++number;
      const std::vector<std::size_t> cuts = WordCuts(text, Screen::kGraphicsColumns);
      if (cuts.empty()) continue;
      // Only the first cut of a text is reported; a line break put in there shifts the rows after
      // it.
      report("base.i", text_line, false,
             Fill(Tr("{} {}: the graphics screen's 40 columns cut the text inside a word "
                     "(\"{}\"); break its lines yourself"),
                  {locations ? Tr("location") : Tr("object"), std::to_string(number),
                   ShowCut(text, cuts.front())}));
    }
  }
}

}  // namespace candil
