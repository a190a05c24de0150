/*
 * Rewords CLI11's English errors and help labels through Tr. An error's text is matched against a
 * table of patterns; the first that fits hands its captured parts to a function that fills a
 * translated sentence, and a text that fits none comes back unchanged. For an unknown option or
 * preference, the app's own names are compared with the wrong one by edit distance, and a near one
 * is added as a suggestion. The patterns depend on CLI11's exact wording, so a change there
 * quietly brings the English text back.
 */
#include "app/command_line_words.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <regex>
#include <sstream>

#include "core/own_messages.h"

namespace candil {

namespace {

// Optimal string alignment distance: an adjacent swap ("colusr") counts as one edit.
std::size_t EditDistance(const std::string& a, const std::string& b) {
  // d[i][j] is the cost of turning the first i characters of a into the first j of b. Row and
  // column 0 stand for the empty prefix, hence the extra one in each size.
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      // The three ways to reach this cell: drop a character of a, add one of b, or keep or change
      // the last pair.
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      // The swap looks two cells back, so both indexes must be past 1. From "colusr" to "colours"
      // it makes the cost 2, an added "o" and one swap, where single edits alone need 3.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

// The long names of the options ("--colours"), or the names a configuration file
// gives them ("colours"), of the options that can stand there.
std::vector<std::string> OptionNames(const CLI::App& app, bool in_configuration) {
  std::vector<std::string> names;
  for (const CLI::Option* option : app.get_options()) {
    if (in_configuration && !option->get_configurable()) continue;
    // CLI11 keeps long names without their dashes, as a configuration file writes them, so the
    // dashes are put back for the command line.
    for (const std::string& name : option->get_lnames()) {
      names.push_back(in_configuration ? name : "--" + name);
    }
  }
  return names;
}

std::string WithSuggestion(std::string text, const std::string& wrong,
                           const std::vector<std::string>& names) {
  const std::string nearest = NearestName(wrong, names);
  // An empty name means nothing was near enough, and the text then stays as it was.
  if (!nearest.empty()) text += Fill(Tr("; did you mean {}?"), {nearest});
  return text;
}

// CLI11's messages, read back into their parts. Each pattern is the whole message.
struct Reading {
  std::regex pattern;
  // A plain function pointer: the lambdas in the table capture nothing, so the match and the app
  // are handed in at the call.
  std::string (*say)(const std::smatch& parts, const CLI::App& app);
};

const std::vector<Reading>& Readings() {
  // Static, so the patterns are compiled once, at the first error that needs them.
  static const std::vector<Reading> readings = {
      {std::regex("The following arguments? (?:was|were) not expected: (.*)"),
       [](const std::smatch& m, const CLI::App& app) {
         std::string text = Fill(Tr("not an option of Candil, nor a game: {}"), {m[1].str()});
         // The first of them that looks like an option is the one to suggest for.
         std::istringstream items(m[1].str());
         for (std::string item; items >> item;) {
           if (item.rfind("--", 0) == 0) {
             // A value given with the option is cut off before comparing: "--colusr=x" is looked
             // up as "--colusr". Without "=", find gives npos and substr keeps the whole item.
             return WithSuggestion(text, item.substr(0, item.find('=')), OptionNames(app, false));
           }
         }
         return text;
       }},
      {std::regex("(\\S+): (\\S*) not in \\{(.*)\\}"),
       [](const std::smatch& m, const CLI::App&) {
         std::string choices = m[3].str();
         std::replace(choices.begin(), choices.end(), ',', ' ');
         return Fill(Tr("{}: {} is not one of: {}"), {m[1].str(), m[2].str(), choices});
       }},
      {std::regex("(\\S+) excludes (\\S+)"),
       [](const std::smatch& m, const CLI::App&) {
         return Fill(Tr("{} and {} cannot go together"), {m[1].str(), m[2].str()});
       }},
      {std::regex("(\\S+) requires (\\S+)"),
       [](const std::smatch& m, const CLI::App&) {
         return Fill(Tr("{} goes only with {}"), {m[1].str(), m[2].str()});
       }},
      {std::regex("(\\S+): At least (\\d+) required but received (\\d+)"),
       [](const std::smatch& m, const CLI::App&) {
         return Fill(Tr("{} takes {} values, not {}"), {m[1].str(), m[2].str(), m[3].str()});
       }},
      {std::regex("Expected (?:exactly|at least) (\\d+) arguments? to (\\S+), got (\\d+)"),
       [](const std::smatch& m, const CLI::App&) {
         // CLI11 puts the count before the option here, so the parts are filled in as 2, 1, 3:
         // "Expected exactly 2 arguments to --colours, got 1" becomes "--colours takes 2 values,
         // not 1".
         return Fill(Tr("{} takes {} values, not {}"), {m[2].str(), m[1].str(), m[3].str()});
       }},
      {std::regex("(\\S+): (\\d+) required \\S+ missing"),
       [](const std::smatch& m, const CLI::App&) {
         return Fill(Tr("{} needs a value"), {m[1].str()});
       }},
      {std::regex("(\\S+) was given a disallowed flag override"),
       [](const std::smatch& m, const CLI::App&) {
         return Fill(Tr("{} takes no value"), {m[1].str()});
       }},
      {std::regex("(?:The value|Could not convert:) (.*)"),
       [](const std::smatch& m, const CLI::App&) {
         return Fill(Tr("a value that does not fit: {}"), {m[1].str()});
       }},
  };
  return readings;
}

}  // namespace

void TranslateHelpLabels(CLI::App& app) {
  const auto formatter = app.get_formatter();
  // The first argument is the key CLI11 looks the label up by and must stay in English; the second
  // is what gets printed.
  formatter->label("Usage", Tr("Usage"));
  formatter->label("OPTIONS", Tr("OPTIONS"));
  formatter->label("Positionals", Tr("Positionals"));
  formatter->label("REQUIRED", Tr("REQUIRED"));
  formatter->label("Needs", Tr("Needs"));
  formatter->label("Excludes", Tr("Excludes"));
  // "Options" is the name of the options' group, not a label.
  for (CLI::Option* option : app.get_options()) {
    if (option->get_group() == "Options") option->group(Tr("Options"));
  }
}

std::string CommandLineErrorText(const CLI::Error& error, const CLI::App& app) {
  // Kept in a local because the match holds iterators into this string, which must outlive the
  // call to say.
  const std::string message = error.what();
  for (const Reading& reading : Readings()) {
    std::smatch parts;
    // regex_match needs the pattern to cover the whole message, so one with extra text around a
    // known phrase is not misread.
    if (std::regex_match(message, parts, reading.pattern)) return reading.say(parts, app);
  }
  return message;
}

std::string ConfigurationErrorText(const CLI::Error& error, const CLI::App& app) {
  static const std::regex unknown("INI was not able to parse (.*)");
  const std::string message = error.what();
  std::smatch parts;
  if (std::regex_match(message, parts, unknown)) {
    const std::string name = parts[1].str();
    return WithSuggestion(Fill(Tr("{} is not one of Candil's preferences"), {name}), name,
                          OptionNames(app, true));
  }
  // Other errors from a configuration file are worded like those of the command line.
  return CommandLineErrorText(error, app);
}

std::string NearestName(const std::string& wrong, const std::vector<std::string>& names) {
  std::string best;
  // One more than the largest distance accepted, which is 2 or a third of the word's length,
  // whichever is greater: 8 characters allow 2 edits, 12 allow 4.
  std::size_t best_distance = std::max<std::size_t>(2, wrong.size() / 3) + 1;
  for (const std::string& name : names) {
    const std::size_t distance = EditDistance(wrong, name);
    // Strictly less, so the earlier of two equally near names wins.
    if (distance < best_distance) {
      best_distance = distance;
      best = name;
    }
  }
  return best;
}

}  // namespace candil
