#pragma once
// Candil's words around the command line: the labels of --help and the errors that
// CLI11 writes in English, said in the player's language, with the nearest option or
// preference named when one was misspelt.

#include <string>
#include <vector>

namespace CLI {
class App;
class Error;
}  // namespace CLI

namespace candil {

// The labels of the help's layout ("Usage", "Options", ...) in the player's language.
// Called once every option is added: it names their group too.
void TranslateHelpLabels(CLI::App& app);

// What went wrong with the command line, or with the line `setting` of the
// configuration file, in the player's language: CLI11's message read back into its
// parts. A message of a kind not known here is given as CLI11 wrote it.
std::string CommandLineErrorText(const CLI::Error& error, const CLI::App& app);
std::string ConfigurationErrorText(const CLI::Error& error, const CLI::App& app);

// The name among `names` nearest to `wrong` by edits (a letter left out, added, changed
// or two swapped), when it is near enough to be what was meant; else empty.
std::string NearestName(const std::string& wrong, const std::vector<std::string>& names);

}  // namespace candil
