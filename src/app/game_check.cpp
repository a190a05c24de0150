/*
 * Reads a game's base.i and then its script item by item, printing findings as they are met and
 * the totals at the end. CheckGame builds one GameChecker and calls Run, which loads the world
 * first, because the walk over the script uses its vocabulary tables and text colour. The script
 * is walked twice from aventura.i, following CARGA into other files. Command must take exactly the
 * parameters each command has: one item too many or too few, and the rest of the file is read out
 * of step.
 */
#include "app/game_check.h"

#include <algorithm>
#include <array>
#include <map>
#include <ostream>
#include <set>
#include <string_view>
#include <vector>

#include "app/check_findings.h"
#include "app/picture_checks.h"
#include "app/text_file_checks.h"
#include "console/cp437.h"
#include "core/errors.h"
#include "core/field_reader.h"
#include "core/files.h"
#include "core/world_loader.h"
#include "core/world_model.h"

namespace candil {

namespace {

// The script's command keywords, for the near-miss warnings ("Finaliza").
constexpr std::array<std::string_view, 50> kKeywords = {
    "PREGUNTA",    "PREGUNTA.OB",  "E",
    "SI=",         "SI<",          "SI>",
    "VALOR.T",     "VALOR.N",      "LOCALIDAD",
    "FINALIZA",    "FINALIZAx",    "xFINALIZAx",
    "TERMINA",     "SALTA",        "CARGA",
    "LOCALIDADx",  "PAUSA",        "CARGAx",
    "LOCALIDADz",  "PREGUNTAx",    "PREGUNTA.**",
    "**.PREGUNTA", "PREGUNTAx.**", "**.PREGUNTAx",
    "xPREGUNTA+",  "xPREGUNTA-",   "MODOtexto",
    "E_",          "tPREGUNTAt",   "LIMPIAtexto",
    "INACTIVA",    "ACTIVA",       "SUPERACTIVA",
    "lPREGUNTA",   "t-tPREGUNTA",  "CambiaCOLOR.papel-texto",
    "FINALIZAm",   "ASIGNA",       "mPREGUNTA",
    "mFINALIZA",   "PREGUNTA.f",   "TERMINA.f",
    "E_.f",        "E.f",          "CARGAi+",
    "CARGAi-",     "CARGAi-.PCX",  "CARGAi+.PCX",
    "MAYUSCULA",   "MINUSCULA",
};

// The words INACTIVA, ACTIVA and SUPERACTIVA accept. The warning in Command spells out the same
// ten by hand, so a change here needs one there.
constexpr std::array<std::string_view, 10> kActivationWords = {
    "SALIDAS", "EXAMINAR", "COGER", "DEJAR", "NORTE", "SUR", "ESTE", "OESTE", "FIN", "MSJ2"};

// The E forms that read a number item after their text.
constexpr std::array<std::string_view, 6> kNumberedPrintForms = {"LOCALIDAD", "PILA.T1", "PILA.T2",
                                                                 "PILA.T3",   "PILA.GT", "PILA.T4"};

// Compares whole words with their case, so "Finaliza" is not found among kKeywords and goes on to
// NearMiss.
bool Contains(auto& list, std::string_view word) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

// substr stops at the end of the text, so a text shorter than the prefix gives false.
bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Whether `a` becomes `b` by changing, adding or dropping one character.
bool OneEditApart(std::string_view a, std::string_view b) {
  // From here on `a` is the shorter, so one case covers both adding and dropping a character.
  if (a.size() > b.size()) std::swap(a, b);
  if (b.size() - a.size() > 1) return false;
  std::size_t i = 0;
  while (i < a.size() && a[i] == b[i]) ++i;
  // `i` is the first difference: for FINALISA and FINALIZA it is 6, and the tails "A" match. The
  // texts must differ, since equal ones would leave i at a.size() and substr(i + 1) would throw
  // std::out_of_range. NearMiss keeps to this because Command sends it only items that are not in
  // kKeywords.
  if (a.size() == b.size()) return a.substr(i + 1) == b.substr(i + 1);
  // Skips the extra character of `b`: for CARG and CARGA, i is 4 and both tails are empty.
  return a.substr(i) == b.substr(i + 1);
}

// Records the sections base.i holds, doing nothing on the screen.
class SectionRecorder : public WorldSetupSteps {
 public:
  using Section = SectionPlace;
  void ShowTitleAtTop(const TitleLineState&) override {}
  void ShowTitleAtBottom(const TitleLineState&) override {}
  void ApplyTextColour(Number, Number) override {}
  void SwitchToGraphics() override {}
  void KeyPause() override {}
  void SectionStarts(const Text& keyword, std::size_t position) override {
    sections.push_back({keyword, position});
  }
  // In the order LoadWorld meets them; CheckCutTexts takes the next entry's position as the end of
  // a section.
  std::vector<Section> sections;
};

// Holds the state of one check. Run is for one call per object, since it does not reset the totals
// or the masks at its start.
class GameChecker {
 public:
  GameChecker(const std::string& game_dir, std::ostream& out)
      : folder_(game_dir), files_(GameFolder(game_dir)), out_(out) {}

  int Run() {
    // A missing or broken base.i does not end the check: the script is still walked, with
    // VocabularyRow silent and the text colour left at 7.
    CheckWorld();
    if (!folder_.Exists("aventura.i")) {
      Report("aventura.i", 0, true, "the main script aventura.i is missing");
    } else {
      // The first walk only gathers the mask names, which may rename labels anywhere.
      reporting_ = false;
      WalkScript("aventura.i");
      reporting_ = true;
      // Without this the second walk would find aventura.i already walked and return at once.
      // text_masks_ must stay filled, as Label consults it in the second walk.
      walked_.clear();
      WalkScript("aventura.i");
    }
    out_ << errors_ << (errors_ == 1 ? " error, " : " errors, ") << warnings_
         << (warnings_ == 1 ? " warning" : " warnings") << "\n";
    // Warnings alone give status 0.
    return errors_ > 0 ? 1 : 0;
  }

 private:
  struct ScriptFile {
    Text name;
    std::string bytes;
    LineTable lines;
    std::set<Text> labels;  // label items anywhere in the file, as a search reads them
  };

  void Report(const Text& file, int line, bool error, const std::string& message) {
    // Returns before counting too, so the first walk adds nothing to the totals.
    if (!reporting_) return;
    (error ? errors_ : warnings_) += 1;
    out_ << Cp437ToUtf8(file, false);
    if (line > 0) out_ << ":" << line;
    out_ << ": " << (error ? "error" : "warning") << ": " << message << "\n";
  }

  static std::string Quote(const Text& text) { return Cp437ToUtf8(text, false); }

  // --- base.i ----------------------------------------------------------------------

  void CheckWorld() {
    if (!folder_.Exists("base.i")) {
      Report("base.i", 0, true, "the world database base.i is missing");
      return;
    }
    files_.Open(1, "base.i", FileMode::kInput);
    // Belongs to files_, and the catch below still asks it for the position, so CloseAll has to
    // come after the try.
    InputBytes& in = files_.Input(1);
    // The bytes outlive the open file: the checks below read them after it is closed.
    const std::shared_ptr<const std::string> bytes = in.bytes();
    LineTable lines(*bytes);
    // Comes before LoadWorld, so findings on the raw text are printed even when the load fails.
    CheckTextFile("base.i", *bytes, report_);
    SectionRecorder recorder;
    try {
      LoadWorld(world_, in, recorder);
      // Reached only when LoadWorld returns. After an error world_ may be partly filled, and the
      // checks that read it are skipped.
      world_loaded_ = true;
    } catch (const RunTimeError& e) {
      Report("base.i", lines.LineOf(in.position()), true,
             std::string(ErrorText(e.code())) + " (the game would stop here)");
    }
    files_.CloseAll();
    // This check and the next need no loaded world, so after a failed load they still cover the
    // sections met before the error.
    CheckSectionOrder(recorder.sections, lines);
    CheckCutTexts(recorder.sections, *bytes, lines);
    if (!world_loaded_) return;
    CheckWorldTexts(world_, recorder.sections, *bytes, report_);
    text_colour_ = TextColourOnGraphics(recorder.sections);
    CheckLocationPictures();
  }

  // The colour text has under the pictures: the text screen's colour when the screen
  // switched, which a title sets to 7 and INICIO to its own while there are no pictures.
  int TextColourOnGraphics(const std::vector<SectionRecorder::Section>& sections) const {
    // With a TextColour of 14, INICIO then CONGRAFICOS gives 14; CONGRAFICOS then INICIO gives 7,
    // and so does a TITULO after INICIO.
    int colour = 7;
    bool graphics = false;
    for (const auto& section : sections) {
      if (section.keyword == "CONGRAFICOS") graphics = true;
      if (StartsWith(section.keyword, "TITULO")) colour = 7;
      if (section.keyword == "INICIO" && !graphics) {
        colour = static_cast<int>(RoundHalfEven(world_.TextColour));
      }
    }
    return colour;
  }

  void CheckSectionOrder(const std::vector<SectionRecorder::Section>& sections,
                         const LineTable& lines) {
    static constexpr std::array<std::string_view, 8> kCounted = {
        "LOCALIDADES", "SALIDASN", "SALIDASS", "SALIDASE",
        "SALIDASO",    "OBJETOS",  "NOBJETOS", "DOBJETOS"};
    bool counts_seen = false;
    for (const auto& section : sections) {
      if (section.keyword == "NUMERO") counts_seen = true;
      if (!counts_seen && Contains(kCounted, section.keyword)) {
        Report("base.i", lines.LineOf(section.position), true,
               section.keyword + " comes before NUMERO, which gives its count");
      }
    }
    // Said only after a full load, since an error midway could have ended the list before NUMERO
    // was reached.
    if (!counts_seen && world_loaded_) {
      Report("base.i", 0, true, "no NUMERO section: the game has no locations");
    }
  }

  // An unquoted text with a comma is two fields: the rest becomes the next item. A
  // piece that goes on with a blank and a small letter looks like a sentence cut in two.
  void CheckCutTexts(const std::vector<SectionRecorder::Section>& sections,
                     const std::string& bytes, const LineTable& lines) {
    for (std::size_t s = 0; s < sections.size(); ++s) {
      const Text& keyword = sections[s].keyword;
      bool texts = keyword == "LOCALIDADES" || keyword == "NOBJETOS" || keyword == "DOBJETOS" ||
                   StartsWith(keyword, "MSJ") || StartsWith(keyword, "TITULO");
      if (!texts) continue;
      std::size_t end = s + 1 < sections.size() ? sections[s + 1].position : bytes.size();
      int first = lines.LineOf(sections[s].position);
      int last = lines.LineOf(end > 0 ? end - 1 : 0);
      for (int line = first; line <= last && line <= lines.count(); ++line) {
        std::size_t from = lines.StartOf(line);
        std::size_t to = line < lines.count() ? lines.StartOf(line + 1) : bytes.size();
        CheckCutLine(bytes.substr(from, to - from), line);
      }
    }
  }

  void CheckCutLine(const std::string& line, int number) {
    // Quotes are followed within one line; each line starts as unquoted.
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '"') quoted = !quoted;
      if (line[i] != ',' || quoted) continue;
      // "Una puerta, una mesa" is reported, while "Norte,Sur" and "Norte, Sur" are not. Bytes from
      // 0x81 up count like small letters, as accented ones lie there in code page 437.
      if (i + 2 < line.size() && line[i + 1] == ' ' &&
          ((line[i + 2] >= 'a' && line[i + 2] <= 'z') ||
           static_cast<unsigned char>(line[i + 2]) >= 0x81)) {
        Report("base.i", number, false,
               "a text with a comma is cut in two there; put the whole text in double quotes");
        return;
      }
    }
  }

  void CheckLocationPictures() {
    const bool gif = world_.GraphicsMode == 1;
    // GraphicsMode 1 means GIF pictures and 2 means PCX; with other values no location picture is
    // checked.
    if (!gif && world_.GraphicsMode != 2) return;
    for (int64_t i = 1; i <= world_.location_count; ++i) {
      Text name = TrimLeft(NumberText(static_cast<Number>(i)));
      // Location 7 needs 7.gif in GIF mode and plain 7, with no extension, in PCX mode.
      if (gif) name += ".gif";
      const PictureUse use{"base.i", 0,           "location " + std::to_string(i), name, gif,
                           true,     text_colour_};
      if (!CheckPicture(folder_, use, report_)) {
        Report("base.i", 0, true,
               "location " + std::to_string(i) + " has no picture " + Quote(name) +
                   (gif ? " (CONGRAFICOS GIF)" : " (CONGRAFICOS PCX)"));
      }
    }
  }

  // --- The script --------------------------------------------------------------------

  void WalkScript(const Text& name) {
    // Upper case makes Sala.i and SALA.I one file, walked once.
    Text key = UpperCase(name);
    if (walked_.count(key) > 0) return;
    // Entered before the walk, so that files which CARGA each other, or themselves, end the
    // recursion here.
    walked_.insert(key);
    files_.Open(1, name, FileMode::kInput);
    InputBytes& in = files_.Input(1);
    // Copies the bytes out, since number 1 is closed next and opened again for a file met through
    // CARGA.
    ScriptFile file{name, *in.bytes(), LineTable(*in.bytes()), {}};
    files_.CloseAll();
    CheckTextFile(name, file.bytes, report_);
    // Gathered before the walk, because a command may name a label further down the file.
    CollectLabels(file);
    WalkItems(file);
  }

  static void CollectLabels(ScriptFile& file) {
    InputBytes in(std::make_shared<const std::string>(file.bytes), file.name);
    try {
      while (!in.AtEnd()) {
        Text item = FieldReader::ReadText(in);
        // Parameters are tested like other items. The length test keeps out a lone ".", whose one
        // character would pass as both the first and the last dot.
        if (item.size() >= 2 && item.front() == '.' && item.back() == '.') file.labels.insert(item);
      }
    } catch (const RunTimeError&) {
      // Trailing blanks after the last item: a search would stop there too.
    }
  }

  // Walks the items in reading order, as a pass without jumps reads them.
  void WalkItems(ScriptFile& file) {
    // A reader of its own over this file's bytes, so its position stays put while CARGA walks
    // another file.
    InputBytes in(std::make_shared<const std::string>(file.bytes), file.name);
    side_line_ = 0;
    side_input_ = side_output_ = false;
    int line = 1;
    Text keyword;
    try {
      while (!in.AtEnd()) {
        // Taken before the keyword is read and used for its parameters too, even when those lie on
        // later lines.
        line = file.lines.LineOf(in.position());
        keyword = FieldReader::ReadText(in);
        Command(file, in, keyword, line);
      }
    } catch (const RunTimeError& e) {
      if (e.code() == ErrorCode::kInputPastEndOfFile && !keyword.empty()) {
        Report(file.name, line, true,
               keyword + ": its parameters run past the end of " + Quote(file.name));
      } else if (e.code() != ErrorCode::kInputPastEndOfFile) {
        Report(file.name, line, true, std::string(ErrorText(e.code())));
      }
    }
    if (side_line_ > 0) {
      Report(file.name, side_line_, false,
             "a side file opened here is not closed with TERMINA.f in this file");
    }
  }

  Text TextItem(InputBytes& in) { return FieldReader::ReadText(in); }
  Number NumberItem(InputBytes& in) { return FieldReader::ReadNumber(in); }

  void Label(const ScriptFile& file, int line, const Text& keyword, const Text& label) {
    if (text_masks_.count(label) > 0) return;  // a mask may rename it at run time
    // Commands name a label bare and the script marks it between dots: PUERTA needs the item
    // .PUERTA. in the same file, in the same case.
    if (file.labels.count("." + label + ".") > 0) return;
    Report(file.name, line, true,
           keyword + ": label ." + Quote(label) + ". not found in " + Quote(file.name));
  }

  void VocabularyRow(const ScriptFile& file, int line, const Text& keyword, Number row, bool noun) {
    // Without a full load the tables may be short or absent, and good rows would be reported.
    if (!world_loaded_) return;
    const IndexedTable<candil::VocabularyRow>& table = noun ? world_.NounTable : world_.VerbTable;
    int64_t r = RoundHalfEven(row);
    if (table.Contains(r)) return;
    Report(file.name, line, false,
           keyword + ": " + (noun ? "noun" : "verb") + " row " + std::to_string(r) +
               (table.exists()
                    ? " is beyond the vocabulary's " + std::to_string(table.size()) + " rows"
                    : " of a vocabulary that base.i does not give") +
               " (it never matches)");
  }

  void Picture(const ScriptFile& file, int line, const Text& keyword, Text name, bool gif) {
    if (name.empty()) return;  // the loader asks the player for one
    // puerta becomes puerta.gif, while a name with a dot stays as it is; PCX names are not
    // completed.
    if (gif && name.find('.') == Text::npos) name += ".gif";
    const bool upper_part = keyword == "CARGAi-" || keyword == "CARGAi-.PCX";
    if (!CheckPicture(folder_, {file.name, line, keyword, name, gif, upper_part, text_colour_},
                      report_)) {
      Report(file.name, line, true, keyword + ": picture " + Quote(name) + " not found");
    }
  }

  void SideFileOpened(int line) {
    // Keeps the first line of use until TERMINA.f sets it back to 0, so the warning in WalkItems
    // points to where the side file was opened.
    if (side_line_ == 0) side_line_ = line;
  }

  void NearMiss(const ScriptFile& file, int line, const Text& item) {
    if (item.size() < 2 || StartsWith(item, "\xAD/") || item.front() == '.') return;
    for (std::string_view keyword : kKeywords) {
      bool same_but_case = UpperCase(item) == UpperCase(Text(keyword));
      // Asks for four characters on both sides, because many short words are one edit away from
      // keywords such as E or SI=.
      bool one_off = item.size() >= 4 && keyword.size() >= 4 && OneEditApart(item, keyword);
      if (same_but_case || one_off) {
        Report(file.name, line, false,
               "\"" + Quote(item) + "\" is no command; did you mean " + std::string(keyword) +
                   "? (keywords are case-sensitive)");
        // Stops at the first match in kKeywords order, so an item close to several keywords gets
        // one warning.
        return;
      }
    }
  }

  // Each branch takes the parameters of `k` in file order, so the calls to TextItem and NumberItem
  // cannot be moved or dropped, even where the value is not used.
  void Command(ScriptFile& file, InputBytes& in, const Text& k, int line) {
    // Goes by the first two letters, so an item that begins with SI is read as a condition and
    // does not reach NearMiss.
    if (StartsWith(k, "SI")) {
      Text reg = TextItem(in);
      // A name that starts with PILA. brings one more number, so the command is five items long
      // instead of four.
      if (StartsWith(reg, "PILA.")) NumberItem(in);
      NumberItem(in);
      Label(file, line, k, TextItem(in));
      return;
    }
    if (k == "PREGUNTA" || k == "PREGUNTA.**" || k == "**.PREGUNTA") {
      TextItem(in);
      Label(file, line, k, TextItem(in));
    } else if (k == "PREGUNTA.OB") {
      TextItem(in);
      Number column = NumberItem(in);
      int64_t c = RoundHalfEven(column);
      if (c < 0 || c > 5) {
        Report(file.name, line, false,
               "PREGUNTA.OB: column " + std::to_string(c) + " is outside the objects' 0..5");
      }
      for (int i = 0; i < 3; ++i) Label(file, line, k, TextItem(in));
    } else if (k == "E" || k == "E_") {
      Text form = TextItem(in);
      // E LOCALIDAD 5 is three items, while E with a text outside kNumberedPrintForms is two.
      if (Contains(kNumberedPrintForms, form)) NumberItem(in);
    } else if (k == "VALOR.T") {
      if (StartsWith(TextItem(in), "PILA.")) NumberItem(in);
      TextItem(in);
    } else if (k == "VALOR.N") {
      Text reg = TextItem(in);
      // The signed forms +PILA. and -PILA. bring the extra number here as well, which SI and
      // VALOR.T do not look for.
      if (StartsWith(reg, "PILA.") || StartsWith(reg, "+PILA.") || StartsWith(reg, "-PILA."))
        NumberItem(in);
      TextItem(in);
    } else if (k == "LOCALIDAD") {
      NumberItem(in);
      Label(file, line, k, TextItem(in));
    } else if (k == "SALTA") {
      Label(file, line, k, TextItem(in));
    } else if (k == "CARGA") {
      Text name = TextItem(in);
      if (!folder_.Exists(name)) {
        Report(file.name, line, true, "CARGA: file " + Quote(name) + " not found");
      } else {
        // The included file has side files of its own: the numbers are one above it.
        const int side_line = side_line_;
        const bool side_input = side_input_, side_output = side_output_;
        WalkScript(name);
        side_line_ = side_line;
        side_input_ = side_input;
        side_output_ = side_output;
      }
    } else if (k == "LOCALIDADx") {
      NumberItem(in);
    } else if (k == "CARGAx") {
      TextItem(in);
    } else if (k == "LOCALIDADz") {
      NumberItem(in);
      NumberItem(in);
      Label(file, line, k, TextItem(in));
    } else if (k == "PREGUNTAx") {
      // Separate statements fix the order, noun first and then verb; as arguments of one call they
      // could be read in either order.
      Number noun = NumberItem(in);
      Number verb = NumberItem(in);
      VocabularyRow(file, line, k, noun, true);
      VocabularyRow(file, line, k, verb, false);
      Label(file, line, k, TextItem(in));
    } else if (k == "PREGUNTAx.**" || k == "**.PREGUNTAx") {
      // The row is a verb's for PREGUNTAx.** and a noun's for **.PREGUNTAx.
      VocabularyRow(file, line, k, NumberItem(in), k == "**.PREGUNTAx");
      Label(file, line, k, TextItem(in));
    } else if (k == "xPREGUNTA+") {
      VocabularyRow(file, line, k, NumberItem(in), false);
      TextItem(in);
      Label(file, line, k, TextItem(in));
    } else if (k == "xPREGUNTA-") {
      TextItem(in);
      VocabularyRow(file, line, k, NumberItem(in), true);
      Label(file, line, k, TextItem(in));
    } else if (k == "tPREGUNTAt") {
      NumberItem(in);
      Label(file, line, k, TextItem(in));
      Label(file, line, k, TextItem(in));
    } else if (k == "INACTIVA" || k == "ACTIVA" || k == "SUPERACTIVA") {
      Text word = TextItem(in);
      if (!Contains(kActivationWords, word)) {
        Report(file.name, line, false,
               k + ": \"" + Quote(word) +
                   "\" names no built-in command (SALIDAS, EXAMINAR, COGER, DEJAR, NORTE, SUR, "
                   "ESTE, OESTE, FIN or MSJ2)");
      }
    } else if (k == "lPREGUNTA") {
      int64_t count = RoundHalfEven(NumberItem(in));
      // A count of 3 brings three texts and a label. Outside 1..5 nothing more is taken, and the
      // next item is read as a command.
      if (count >= 1 && count <= 5) {
        for (int64_t i = 0; i < count; ++i) TextItem(in);
        Label(file, line, k, TextItem(in));
      }
    } else if (k == "t-tPREGUNTA") {
      int64_t count = RoundHalfEven(NumberItem(in));
      // Each round takes a number and its label, so a count of 2 takes four items, and zero or
      // less takes none.
      for (int64_t i = 0; i < count; ++i) {
        NumberItem(in);
        Label(file, line, k, TextItem(in));
      }
    } else if (k == "CambiaCOLOR.papel-texto") {
      NumberItem(in);
      NumberItem(in);
    } else if (k == "ASIGNA") {
      Text name = TextItem(in);
      TextItem(in);
      // The third item decides: only texto, in small letters, makes the name a mask that Label
      // lets pass.
      if (TextItem(in) == "texto") text_masks_.insert(name);
    } else if (k == "PREGUNTA.f") {
      // Only the use that opens the side file carries this item; until TERMINA.f, later ones have
      // no parameter.
      if (!side_input_) {
        TextItem(in);
        side_input_ = true;
      }
      SideFileOpened(line);
    } else if (k == "E_.f" || k == "E.f") {
      // The first use takes two items and later ones just the second. Input and output are tracked
      // apart, so each has its own first use.
      if (!side_output_) {
        TextItem(in);
        side_output_ = true;
      }
      TextItem(in);
      SideFileOpened(line);
    } else if (k == "TERMINA.f") {
      side_input_ = side_output_ = false;
      side_line_ = 0;
    } else if (k == "CARGAi+" || k == "CARGAi-") {
      Picture(file, line, k, TextItem(in), true);
    } else if (k == "CARGAi-.PCX" || k == "CARGAi+.PCX") {
      Picture(file, line, k, TextItem(in), false);
    } else if (k == "MAYUSCULA" || k == "MINUSCULA") {
      TextItem(in);
    } else if (!Contains(kKeywords, k)) {
      // A keyword without a branch above, such as FINALIZA or PAUSA, takes no parameters. An
      // unknown item takes none either, so the walk goes on with the very next item.
      NearMiss(file, line, k);
    }
  }

  GameFolder folder_;
  FileTable files_;
  std::ostream& out_;
  WorldModel world_;
  bool world_loaded_ = false;
  bool reporting_ = true;
  std::set<Text> walked_;
  std::set<Text> text_masks_;
  // 0 while the file being walked has no side file open.
  int side_line_ = 0;
  bool side_input_ = false, side_output_ = false;
  int errors_ = 0, warnings_ = 0;
  int text_colour_ = 7;
  // Hands Report to the checks outside this class. It captures `this`, so it must not be called
  // after the checker is gone.
  const ReportFinding report_ = [this](const Text& file, int line, bool error,
                                       const std::string& message) {
    Report(file, line, error, message);
  };
};

}  // namespace

// Catches what the walks do not, such as an error from opening aventura.i, which comes before the
// try in WalkItems. The totals line is then not printed.
int CheckGame(const std::string& game_dir, std::ostream& out) {
  try {
    return GameChecker(game_dir, out).Run();
  } catch (const RunTimeError& e) {
    out << "candil --check: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace candil
