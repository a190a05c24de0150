/*
 * Checks a game's files without playing it and hands what it finds, one finding at a time, to a
 * sink. GameChecker loads base.i first, because the script checks that follow need its vocabulary,
 * mask rows and text colour. It then walks aventura.i and its includes twice with one visitor,
 * muted the first time, as a mask met late can excuse a label used early. Findings pass through
 * Report, which counts them unless muted. CheckGame prints them with a summary, while
 * CheckGameFindings passes them to a caller's sink, along with the stored copy of the game when
 * the text checked is unsaved.
 */
#include "authoring/game_check.h"

#include <algorithm>
#include <array>
#include <map>
#include <ostream>
#include <set>
#include <string_view>
#include <vector>

#include "authoring/check_findings.h"
#include "authoring/picture_checks.h"
#include "authoring/script_walk.h"
#include "authoring/text_file_checks.h"
#include "authoring/world_reading.h"
#include "console/cp437.h"
#include "core/errors.h"
#include "core/field_reader.h"
#include "core/files.h"
#include "core/own_messages.h"
#include "core/world_loader.h"
#include "core/world_model.h"
#include "script/command_schema.h"
#include "script/commands.h"

namespace candil {

namespace {

bool Contains(auto& list, std::string_view word) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

// Whether `a` becomes `b` by changing, adding or dropping one character.
bool OneEditApart(std::string_view a, std::string_view b) {
  // The parameters are views held by value, so the swap leaves the caller's words alone. From here
  // on `b` is the longer one, and dropping a character becomes the same case as adding one.
  if (a.size() > b.size()) std::swap(a, b);
  if (b.size() - a.size() > 1) return false;
  // `i` stops at the first difference, so just the tails are left to compare: past one character
  // in both words when the lengths match, past one character of `b` alone otherwise. For "SALE"
  // and "SALVE" `i` is 3, and "E" equals "E".
  std::size_t i = 0;
  while (i < a.size() && a[i] == b[i]) ++i;
  if (a.size() == b.size()) return a.substr(i + 1) == b.substr(i + 1);
  return a.substr(i) == b.substr(i + 1);
}

// One object serves one Run: the mask count, the mask names and the totals build up and are not
// reset, so a second Run would count every ASIGNA again.
class GameChecker {
 public:
  // `stored` may be null, which means that `game` is itself the stored copy. The sink and `stored`
  // are kept by reference and pointer, so both must outlive the checker.
  GameChecker(const GameFolder& game, const FindingSink& sink, const GameFolder* stored)
      : folder_(game), files_(game), sink_(sink), stored_(stored) {}

  // Returns 1 when an error was reported and 0 otherwise; warnings alone leave it at 0.
  int Run() {
    CheckWorld();
    if (!folder_.Exists("aventura.i")) {
      Report("aventura.i", 0, true, Tr("the main script aventura.i is missing"));
    } else {
      // The first walk only gathers the mask names, which may rename labels anywhere.
      reporting_ = false;
      // One visitor can serve both walks because its stack of files is empty again after the
      // first: FileEnds takes off what FileStarts put on. What lasts from the first walk is
      // `text_masks_`, kept in the checker.
      ScriptChecks checks(*this);
      WalkScriptFiles(folder_, checks);
      reporting_ = true;
      WalkScriptFiles(folder_, checks);
      // Has to wait for the end of the second walk, since the message gives the total of ASIGNA
      // commands.
      CheckMaskRows();
    }
    return errors_ > 0 ? 1 : 0;
  }

 private:
  struct ScriptFile {
    Text name;
    std::set<Text> labels;  // label items anywhere in the file, as a search reads them
    int side_line = 0;      // where a side file was opened and not yet closed
  };

  // A line of 0 stands for the file as a whole. While `reporting_` is off a finding is neither
  // sent nor counted, so the muted walk cannot change the result of Run.
  void Report(const Text& file, int line, bool error, const std::string& message,
              ItemSpan span = {}, FixKind fix = FixKind::kNone, Text replacement = {}) {
    if (!reporting_) return;
    (error ? errors_ : warnings_) += 1;
    sink_({file, line, error, message, span.begin, span.end, fix, std::move(replacement)});
  }

  // Line ends and encoding, judged on the file as it is stored when that is not what is
  // being checked (an editor's unsaved text); a file not stored yet has none to judge.
  void CheckStoredTextFile(const Text& name, const std::string& bytes) {
    std::string stored_bytes;
    if (stored_ != nullptr) {
      try {
        std::unique_ptr<SourceFile> file = stored_->OpenForReading(name);
        // Null here is the file that is not stored yet; one that fails to open or read is passed
        // over just as quietly below.
        if (!file) return;
        stored_bytes = file->ReadAll();
      } catch (const RunTimeError&) {
        return;
      }
    }
    const std::string& judged = stored_ != nullptr ? stored_bytes : bytes;
    // Wraps Report as the callback the two checks take, adding the repair an editor can offer. The
    // inner lambda copies `fix`, because it outlives the call that made it.
    auto tagged = [this](FixKind fix) {
      return [this, fix](const Text& file, int line, bool error, const std::string& message) {
        Report(file, line, error, message, {}, fix);
      };
    };
    CheckLineEnds(name, judged, tagged(FixKind::kCrLfLineEnds));
    CheckEncoding(name, judged, tagged(FixKind::kFromUtf8));
  }

  // Names and items stay in the game's CP437 bytes, while messages are UTF-8, so script text is
  // converted here before it goes into one.
  static std::string Quote(const Text& text) { return Cp437ToUtf8(text, false); }

  // A run-time error the loader met, which the game would stop on.
  static std::string StopsHere(const RunTimeError& e) {
    return Fill(Tr("{} (the game would stop here)"), {ErrorText(e.code())});
  }

  // --- base.i ----------------------------------------------------------------------

  void CheckWorld() {
    // Leaving early keeps `world_loaded_` false. The script is still walked, but the checks on
    // vocabulary rows and mask rows then stay silent instead of measuring against an empty world.
    if (folder_.Lacks("base.i")) {
      Report("base.i", 0, true, Tr("the world database base.i is missing"));
      return;
    }
    try {
      files_.Open(1, "base.i", FileMode::kInput);
    } catch (const RunTimeError& e) {
      // A FIFO, a device or a link out of the folder: there, but never read.
      Report("base.i", 0, true, StopsHere(e));
      return;
    }
    InputBytes& in = files_.Input(1);
    // The bytes outlive the open file: the checks below read them after it is closed.
    const std::shared_ptr<const std::string> bytes = in.bytes();
    // The loader and the recorder speak in byte positions and findings in lines; `lines` turns one
    // into the other.
    LineStarts lines(*bytes, LineEnds::kEditor);
    CheckStoredTextFile("base.i", *bytes);
    SectionRecorder recorder;
    try {
      LoadWorld(world_, in, recorder);
      world_loaded_ = true;
    } catch (const RunTimeError& e) {
      // The input stands where the loader gave up, so its position gives the line to report.
      // `world_` may be half filled at this point.
      Report("base.i", lines.LineOf(in.position()), true, StopsHere(e));
    }
    files_.CloseAll();
    // These two need just the recorded sections and the bytes, so they also run after a failed
    // load, where a misplaced section may be what explains the failure.
    CheckSectionOrder(recorder.sections, lines);
    CheckCutTexts(recorder.sections, *bytes, lines);
    if (!world_loaded_) return;
    CheckWorldTexts(world_, recorder.sections, *bytes, report_);
    // Must come before the location pictures are checked; the script's pictures use the same
    // colour later.
    text_colour_ = TextColourOnGraphics(recorder.sections);
    CheckLocationPictures();
  }

  // The colour text has under the pictures: the text screen's colour when the screen
  // switched, which a title sets to 7 and INICIO to its own while there are no pictures.
  int TextColourOnGraphics(const std::vector<SectionRecorder::Section>& sections) const {
    // Follows the sections in file order. INICIO and then CONGRAFICOS gives INICIO's colour;
    // CONGRAFICOS first leaves 7; a TITULO after INICIO puts it back to 7.
    int colour = 7;
    bool graphics = false;
    for (const auto& section : sections) {
      if (section.keyword == "CONGRAFICOS") graphics = true;
      if (section.keyword.starts_with("TITULO")) colour = 7;
      if (section.keyword == "INICIO" && !graphics) {
        colour = static_cast<int>(RoundHalfEven(world_.TextColour));
      }
    }
    return colour;
  }

  void CheckSectionOrder(const std::vector<SectionRecorder::Section>& sections,
                         const LineStarts& lines) {
    // The sections whose number of entries comes from NUMERO, so they cannot be read properly
    // ahead of it.
    static constexpr std::array<std::string_view, 8> kCounted = {
        "LOCALIDADES", "SALIDASN", "SALIDASS", "SALIDASE",
        "SALIDASO",    "OBJETOS",  "NOBJETOS", "DOBJETOS"};
    bool counts_seen = false;
    for (const auto& section : sections) {
      if (section.keyword == "NUMERO") counts_seen = true;
      if (!counts_seen && Contains(kCounted, section.keyword)) {
        Report("base.i", lines.LineOf(section.position), true,
               Fill(Tr("{} comes before NUMERO, which gives its count"), {Quote(section.keyword)}));
      }
    }
    // Asked only of a world that loaded: a load that stopped early may not have got as far as
    // NUMERO, and its absence from the record would prove nothing.
    if (!counts_seen && world_loaded_) {
      Report("base.i", 0, true, Tr("no NUMERO section: the game has no locations"));
    }
  }

  // An unquoted text with a comma is two fields: the rest becomes the next item. A
  // piece that goes on with a blank and a small letter looks like a sentence cut in two.
  void CheckCutTexts(const std::vector<SectionRecorder::Section>& sections,
                     const std::string& bytes, const LineStarts& lines) {
    for (std::size_t s = 0; s < sections.size(); ++s) {
      const Text& keyword = sections[s].keyword;
      bool texts = keyword == "LOCALIDADES" || keyword == "NOBJETOS" || keyword == "DOBJETOS" ||
                   keyword.starts_with("MSJ") || keyword.starts_with("TITULO");
      if (!texts) continue;
      // A section runs up to the recorded position of the next one, and the last section to the
      // end of the file.
      std::size_t end = s + 1 < sections.size() ? sections[s + 1].position : bytes.size();
      int first = lines.LineOf(sections[s].position);
      // The byte before `end` is the section's last, which keeps a next section that starts a line
      // of its own out of the range. The test for 0 stops the unsigned subtraction from wrapping
      // round.
      int last = lines.LineOf(end > 0 ? end - 1 : 0);
      for (int line = first; line <= last && line <= lines.count(); ++line) {
        std::size_t from = lines.StartOf(line);
        std::size_t to = line < lines.count() ? lines.StartOf(line + 1) : bytes.size();
        CheckCutLine(bytes.substr(from, to - from), line);
      }
    }
  }

  // Quotes are followed within the one line. In `Una casa, y un pozo` the comma is followed by a
  // blank and "y", so it is reported; `Una casa,Otra` is not, and neither is a comma between
  // quotes. Bytes from 0x81 up count as letters too, for the accented ones of CP437; the cast is
  // needed because a plain char may be negative there.
  void CheckCutLine(const std::string& line, int number) {
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '"') quoted = !quoted;
      if (line[i] != ',' || quoted) continue;
      if (i + 2 < line.size() && line[i + 1] == ' ' &&
          ((line[i + 2] >= 'a' && line[i + 2] <= 'z') ||
           static_cast<unsigned char>(line[i + 2]) >= 0x81)) {
        Report("base.i", number, false,
               Tr("a text with a comma is cut in two there; put the whole text in double quotes"));
        // One finding a line is enough, as quoting the whole text cures its other commas too.
        return;
      }
    }
  }

  void CheckLocationPictures() {
    const bool gif = world_.GraphicsMode == 1;
    // Mode 1 is GIF and 2 is PCX; with any other value the locations have no pictures to look for.
    if (!gif && world_.GraphicsMode != 2) return;
    for (int64_t i = 1; i <= world_.location_count; ++i) {
      const Text name = LocationPictureName(world_, static_cast<Number>(i));
      const std::string number = std::to_string(i);
      const PictureUse use{"base.i", 0,           Fill(Tr("location {}"), {number}), name, gif,
                           true,     text_colour_};
      // A false result means the picture was not found, which is reported here. What is wrong
      // inside a picture that exists comes through `report_`. The line is 0 because the name is
      // worked out from the location number, not read from a line.
      if (!CheckPicture(folder_, use, report_)) {
        Report("base.i", 0, true,
               Fill(Tr("location {} has no picture {} ({})"),
                    {number, Quote(name), gif ? "CONGRAFICOS GIF" : "CONGRAFICOS PCX"}));
      }
    }
  }

  // --- The script --------------------------------------------------------------------

  static void CollectLabels(ScriptFile& file, const std::string& bytes) {
    // Reads the file as a plain run of fields, without the command table, so an item between dots
    // counts as a label even where a command would take it as a parameter. The length test keeps
    // out a lone ".", whose one dot is both first and last.
    InputBytes in(std::make_shared<const std::string>(bytes), file.name);
    try {
      while (!in.AtEnd()) {
        Text item = FieldReader::ReadText(in);
        if (item.size() >= 2 && item.front() == '.' && item.back() == '.') file.labels.insert(item);
      }
    } catch (const RunTimeError&) {
      // Trailing blanks after the last item: a search would stop there too.
    }
  }

  // The script walked by the command table (script_walk), each item checked by what it
  // means; the files being walked, an include inside the one that includes it.
  class ScriptChecks : public ScriptWalkVisitor {
   public:
    explicit ScriptChecks(GameChecker& checker) : checker_(checker) {}

    // The labels of the whole file are gathered before its first command is checked, so a jump to
    // a label further down is found.
    void FileStarts(const Text& name, const std::string& bytes) override {
      checker_.CheckStoredTextFile(name, bytes);
      ScriptFile file{name, {}, 0};
      CollectLabels(file, bytes);
      files_.push_back(std::move(file));
    }
    void NoCommand(const Text&, int line, const Text& item) override {
      checker_.NearMiss(files_.back(), line, item_span, item);
    }
    void TextItem(const ItemPlace& place, const Text& item) override {
      checker_.CheckText(files_.back(), {place.line, item_span}, place.keyword, place.parameter,
                         item);
    }
    void NumberItem(const ItemPlace& place, Number item) override {
      checker_.CheckNumber(files_.back(), {place.line, item_span}, place.keyword, place.parameter,
                           item);
    }
    void CommandRead(const Text&, int line, const ScriptCommand& command) override {
      ScriptFile& file = files_.back();
      for (const CommandParameter& parameter : command.parameters) {
        if (parameter.role == ItemRole::kSideFile && file.side_line == 0) file.side_line = line;
      }
      if (command.keyword == "TERMINA.f") file.side_line = 0;
    }
    void IncludeMissing(const Text& name, int line, const Text& missing) override {
      checker_.Report(name, line, true, Fill(Tr("CARGA: file {} not found"), {Quote(missing)}),
                      item_span);
    }
    void FileEnds(const Text& name, int line, const Text& keyword,
                  const RunTimeError* error) override {
      // Running out of input is how a walk may simply end, so it is an error only when a command
      // was still waiting for parameters; an empty keyword means none was.
      if (error != nullptr && error->code() == ErrorCode::kInputPastEndOfFile) {
        if (!keyword.empty()) {
          checker_.Report(
              name, line, true,
              Fill(Tr("{}: its parameters run past the end of {}"), {Quote(keyword), Quote(name)}),
              item_span);
        }
      } else if (error != nullptr) {
        checker_.Report(name, line, true, std::string(ErrorText(error->code())));
      }
      // Each file has its own `side_line`, so a TERMINA.f in an included file does not close what
      // the including file opened.
      if (files_.back().side_line > 0) {
        checker_.Report(name, files_.back().side_line, false,
                        Tr("a side file opened here is not closed with TERMINA.f in this file"));
      }
      // Last, because the test above reads the top entry. Taking it off puts the including file
      // back on top for the rest of its commands.
      files_.pop_back();
    }

   private:
    GameChecker& checker_;
    // A stack: the last entry is the file being walked, and those below it are the files that
    // include it.
    std::vector<ScriptFile> files_;
  };

  // Where an item stands: its line, and its bytes for an editor.
  struct Place {
    int line;
    ItemSpan span;
  };

  void Label(const ScriptFile& file, Place at, const Text& keyword, const Text& label) {
    if (text_masks_.count(label) > 0) return;  // a mask may rename it at run time
    // Commands name a label without its dots, while the set holds it with them: "faro" is looked
    // up as ".faro.". Only the labels of the same file count, not those of a file that includes
    // it.
    if (file.labels.count("." + label + ".") > 0) return;
    Report(file.name, at.line, true,
           Fill(Tr("{}: label .{}. not found in {}"),
                {Quote(keyword), Quote(label), Quote(file.name)}),
           at.span);
  }

  void VocabularyRow(const ScriptFile& file, Place at, const Text& keyword, Number row, bool noun) {
    if (!world_loaded_) return;
    // Inside the class `VocabularyRow` is this method, so the row type needs its namespace spelled
    // out.
    const IndexedTable<candil::VocabularyRow>& table = noun ? world_.NounTable : world_.VerbTable;
    int64_t r = RoundHalfEven(row);
    if (table.Contains(r)) return;
    // One text for each case, so that a catalogue says each whole.
    const std::string pattern =
        table.exists()
            ? (noun ? Tr("{}: noun row {} is beyond the vocabulary's {} rows (it never matches)")
                    : Tr("{}: verb row {} is beyond the vocabulary's {} rows (it never matches)"))
            : (noun ? Tr("{}: noun row {} of a vocabulary that base.i does not give (it never "
                         "matches)")
                    : Tr("{}: verb row {} of a vocabulary that base.i does not give (it never "
                         "matches)"));
    Report(file.name, at.line, false,
           Fill(pattern, {Quote(keyword), std::to_string(r), std::to_string(table.size())}),
           at.span);
  }

  void Picture(const ScriptFile& file, Place at, const Text& keyword, Text name, bool gif) {
    if (name.empty()) return;  // the loader asks the player for one
    // `name` is a copy, so the extension can be added to it: "faro" is looked for as "faro.gif". A
    // name with a dot anywhere, or a PCX one, is taken as written.
    if (gif && name.find('.') == Text::npos) name += ".gif";
    const bool upper_part = keyword == "CARGAi-" || keyword == "CARGAi-.PCX";
    if (!CheckPicture(folder_, {file.name, at.line, keyword, name, gif, upper_part, text_colour_},
                      report_)) {
      Report(file.name, at.line, true,
             Fill(Tr("{}: picture {} not found"), {Quote(keyword), Quote(name)}), at.span);
    }
  }

  void NearMiss(const ScriptFile& file, int line, ItemSpan span, const Text& item) {
    // A single character is too little to go on, and an item that opens with a dot is taken for a
    // label.
    if (item.size() < 2 || item.starts_with("\xAD/") || item.front() == '.') return;
    auto near = [&](std::string_view keyword) {
      bool same_but_case = UpperCase(item) == UpperCase(Text(keyword));
      // Both words need four characters here, since one edit easily joins short words that have
      // nothing to do with each other, such as FIN and SIN. A difference in case alone counts at
      // any length that gets this far.
      bool one_off = item.size() >= 4 && keyword.size() >= 4 && OneEditApart(item, keyword);
      if (!same_but_case && !one_off) return false;
      Report(file.name, line, false,
             Fill(Tr("\"{}\" is no command; did you mean {}? (keywords are case-sensitive)"),
                  {Quote(item), keyword}),
             span, FixKind::kReplace, Text(keyword));
      return true;
    };
    for (const ScriptCommand& command : ScriptCommands()) {
      // A command whose keyword is a prefix is not compared by that prefix but by the full forms
      // in `kConditionForms`. The first near match ends the search, so an item gets one suggestion
      // at most.
      if (!command.keyword_is_prefix) {
        if (near(command.keyword)) return;
        continue;
      }
      for (std::string_view form : kConditionForms) {
        if (near(form)) return;
      }
    }
  }

  // Runs in both walks. In the first one its findings are dropped, and what counts is the mask
  // names it gathers.
  void CheckText(const ScriptFile& file, Place at, const Text& k, const CommandParameter& parameter,
                 const Text& item) {
    const int line = at.line;
    switch (parameter.role) {
      case ItemRole::kLabel:
        Label(file, at, k, item);
        break;
      case ItemRole::kGifPicture:
      case ItemRole::kPcxPicture:
        Picture(file, at, k, item, parameter.role == ItemRole::kGifPicture);
        break;
      case ItemRole::kActivationWord:
        if (!IsActivationWord(item)) {
          Report(file.name, line, false,
                 Fill(Tr("{}: \"{}\" names no built-in command (SALIDAS, EXAMINAR, COGER, "
                         "DEJAR, NORTE, SUR, ESTE, OESTE, FIN or MSJ2)"),
                      {Quote(k), Quote(item)}),
                 at.span);
        }
        break;
      case ItemRole::kMaskKind:
        // Relies on the mask's name having been read before its kind in the same ASIGNA;
        // `mask_name_` would otherwise still hold the previous mask's name. Doing it again in the
        // second walk adds nothing to the set.
        if (item == "texto") text_masks_.insert(mask_name_);
        break;
      case ItemRole::kWord:
        if (!MatchesUpperCasedLine(k, item)) {
          Report(file.name, line, false,
                 Fill(Tr("{}: \"{}\" has lower-case letters and never matches: the player's "
                         "line is upper-cased; write it in capitals"),
                      {Quote(k), Quote(item)}),
                 at.span, FixKind::kReplace, UpperCase(item));
        }
        break;
      case ItemRole::kMaskName:
        mask_name_ = item;
        // `reporting_` is tested first so that the muted walk does not count, which would double
        // the total. With 3 rows the fourth ASIGNA makes the two sides equal, and its place is the
        // one kept.
        if (reporting_ && ++masks_assigned_ == MaskRows() + 1) {
          first_mask_beyond_ = {file.name, line};
        }
        break;
      default:
        break;
    }
  }

  void CheckNumber(const ScriptFile& file, Place at, const Text& k,
                   const CommandParameter& parameter, Number item) {
    switch (parameter.role) {
      case ItemRole::kObjectColumn:
        // Rounded to a whole column before the range is tested, so the message shows the column
        // and not the number as written.
        if (int64_t c = RoundHalfEven(item); c < 0 || c > 5) {
          Report(
              file.name, at.line, false,
              Fill(Tr("{}: column {} is outside the objects' 0..5"), {Quote(k), std::to_string(c)}),
              at.span);
        }
        break;
      case ItemRole::kNounRow:
      case ItemRole::kVerbRow:
        VocabularyRow(file, at, k, item, parameter.role == ItemRole::kNounRow);
        break;
      default:
        break;
    }
  }

  // The rows MASCARAS gives (1 without it); 0 when base.i did not load.
  int64_t MaskRows() const { return world_loaded_ ? world_.MaskTable.size() : 0; }

  // Each ASIGNA takes the next row for good, and the rows MASCARAS made are all there
  // are: one ASIGNA too many stops the first pass that runs it.
  void CheckMaskRows() {
    // With 3 rows and 5 ASIGNA commands the error stands at the fourth, the first without a row,
    // and the message asks for 5.
    if (!world_loaded_ || masks_assigned_ <= MaskRows()) return;
    Report(first_mask_beyond_.first, first_mask_beyond_.second, true,
           Fill(Tr("ASIGNA: the script defines {} masks, but MASCARAS gives {} rows: the game "
                   "stops here with \"Subscript out of range\"; give MASCARAS {} or more"),
                {std::to_string(masks_assigned_), std::to_string(MaskRows()),
                 std::to_string(masks_assigned_)}));
  }

  GameFolder folder_;
  FileTable files_;
  const FindingSink& sink_;
  const GameFolder* stored_;
  WorldModel world_;
  bool world_loaded_ = false;
  bool reporting_ = true;
  // Names of the masks of kind "texto"; Label accepts these without looking for them in the file.
  std::set<Text> text_masks_;
  int errors_ = 0, warnings_ = 0;
  int text_colour_ = 7;
  Text mask_name_;                          // the name of the ASIGNA being read
  int64_t masks_assigned_ = 0;              // ASIGNA commands in every file the script includes
  std::pair<Text, int> first_mask_beyond_;  // where the rows run out
  // For the checks that report without a span or a fix. It holds `this`, so a copy of the checker
  // would go on reporting through the original.
  const ReportFinding report_ = [this](const Text& file, int line, bool error,
                                       const std::string& message) {
    Report(file, line, error, message);
  };
};

}  // namespace

// Counts for itself from the findings that reach the sink, as the checker's own totals are
// private. A run-time error that ends the check early prints its own line in place of the summary,
// and the result is 1.
int CheckGame(const GameFolder& game, std::ostream& out) {
  int errors = 0, warnings = 0;
  const FindingSink print = [&](const Finding& finding) {
    (finding.error ? errors : warnings) += 1;
    out << Cp437ToUtf8(finding.file, false);
    // Gives "aventura.i:12: error: ...", or "base.i: error: ..." for a finding about the whole
    // file.
    if (finding.line > 0) out << ":" << finding.line;
    out << ": " << (finding.error ? Tr("error") : Tr("warning")) << ": " << finding.message << "\n";
  };
  try {
    GameChecker(game, print, nullptr).Run();
  } catch (const RunTimeError& e) {
    out << "candil --check: " << e.what() << "\n";
    return 1;
  }
  // The two halves are filled on their own so that each picks its singular or plural: "1 error, 0
  // warnings".
  out << Fill(Tr("{}, {}"),
              {Fill(errors == 1 ? Tr("{} error") : Tr("{} errors"), {std::to_string(errors)}),
               Fill(warnings == 1 ? Tr("{} warning") : Tr("{} warnings"),
                    {std::to_string(warnings)})})
      << "\n";
  return errors > 0 ? 1 : 0;
}

void CheckGameFindings(const GameFolder& game, const FindingSink& sink, const GameFolder* stored) {
  try {
    GameChecker(game, sink, stored).Run();
  } catch (const RunTimeError& e) {
    // A run-time error that ends the check reaches the sink as one more finding, after those
    // already sent. It is put under aventura.i whatever file was being read, with no line set.
    Finding finding;
    finding.file = "aventura.i";
    finding.error = true;
    finding.message = std::string("candil --check: ") + e.what();
    sink(finding);
  }
}

}  // namespace candil
