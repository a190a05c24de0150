/*
 * Checks how ParseOptions merges the settings of a configuration file with the command line, and
 * which input makes it stop instead. WriteConfig puts candil.ini into a scratch folder that
 * XDG_CONFIG_HOME points to, and Parse builds an argv and hands back the ParsedOptions. The tests
 * look at exit_now first and read the options only when it lets the run go on. Where input is
 * refused, stderr is captured around the parse, because the message goes there.
 */
#include "app/options.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace candil {
namespace {

// The command line and the player's configuration file, in a scratch XDG_CONFIG_HOME.
class OptionsTest : public ::testing::Test {
 protected:
  // The folder comes first because an ofstream does not create missing directories. The final 1
  // makes setenv replace a value already set, so the configuration of whoever runs the tests stays
  // out of them.
  void SetUp() override {
    std::filesystem::create_directories(config_ / "candil");
    setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(config_); }

  // Opening truncates, so a second call in the same test replaces the first text. The temporary
  // stream closes at the end of the statement, which puts the text on disk before the next Parse.
  void WriteConfig(const std::string& text) {
    std::ofstream(config_ / "candil" / "candil.ini") << text;
  }

  // The program name goes in before the pointers are gathered, since an insertion could move the
  // strings they point to. Parse({"--ui", "plain"}) arrives as three arguments.
  static ParsedOptions Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "candil");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    return ParseOptions(static_cast<int>(argv.size()), argv.data());
  }

  // The process id keeps test processes that run at the same time out of each other's folder.
  std::filesystem::path config_ =
      std::filesystem::path(::testing::TempDir()) / ("options_test_" + std::to_string(getpid()));
};

TEST_F(OptionsTest, LastingPreferencesComeFromTheFileAndTheCommandLineWins) {
  WriteConfig(
      "ui = terminal\n"
      "aspect = off\n"
      "fullscreen = true\n"
      "colours = 256\n"
      "font = clear\n"
      "contrast = high\n"
      "deny-commands = true\n");
  ParsedOptions from_file = Parse({});
  ASSERT_FALSE(from_file.exit_now);
  EXPECT_EQ(from_file.options.ui, UiChoice::kTerminal);
  EXPECT_FALSE(from_file.options.keep_aspect);
  EXPECT_TRUE(from_file.options.fullscreen);
  EXPECT_EQ(from_file.options.colours, 256);
  EXPECT_TRUE(from_file.options.deny_commands);
  EXPECT_TRUE(from_file.options.clear_font);
  EXPECT_TRUE(from_file.options.high_contrast);

  // The file is still in place, so the flags compete with it: colours goes from 256 to 16 and
  // aspect from off to on.
  ParsedOptions overridden = Parse({"--ui", "plain", "--colours", "16", "--aspect", "on", "--font",
                                    "vga", "--contrast", "normal"});
  ASSERT_FALSE(overridden.exit_now);
  EXPECT_FALSE(overridden.options.clear_font);
  EXPECT_FALSE(overridden.options.high_contrast);
  EXPECT_EQ(overridden.options.ui, UiChoice::kPlain);
  EXPECT_EQ(overridden.options.colours, 16);
  EXPECT_TRUE(overridden.options.keep_aspect);
}

TEST_F(OptionsTest, NoFileIsNoPreference) {
  // SetUp made the folder but no candil.ini, and TearDown removed whatever an earlier test wrote.
  ParsedOptions parsed = Parse({});
  ASSERT_FALSE(parsed.exit_now);
  EXPECT_EQ(parsed.options.ui, UiChoice::kAuto);
  EXPECT_EQ(parsed.options.colours, 0);
}

// One-shot options belong to one run: a file that sets them, a misspelt setting or a
// value of the wrong kind stops the program with a usage error naming the file.
TEST_F(OptionsTest, WhatTheFileMayNotSayIsAUsageError) {
  // The first four set one-shot options, uii is the misspelling, and the last three have refused
  // values; 17 is a number and still refused.
  for (const char* text :
       {"trace = salida.txt\n", "check = true\n", "clock = 12:00:00.00\n", "replay = partida.txt\n",
        "uii = plain\n", "fullscreen = quizas\n", "colours = 17\n", "font = bold\n"}) {
    WriteConfig(text);
    ::testing::internal::CaptureStderr();
    ParsedOptions parsed = Parse({});
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(parsed.exit_now, 2) << text;
    EXPECT_FALSE(said.empty()) << text;
  }
  // The loop only asks that something was said; this parse checks that the file is named.
  WriteConfig("trace = salida.txt\n");
  ::testing::internal::CaptureStderr();
  Parse({});
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("candil.ini"), std::string::npos);
}

// The game picker's library folders: one a line or several in one, as CLI11 reads a list.
TEST_F(OptionsTest, LibraryFoldersFromTheFileOrTheCommandLine) {
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"library = /uno\n", {"/uno"}},
      {"library = /uno\nlibrary = /dos\n", {"/uno", "/dos"}},
      {"library = [\"/uno\", \"/dos dos\"]\n", {"/uno", "/dos dos"}},
  };
  for (const auto& [text, folders] : cases) {
    WriteConfig(text);
    ParsedOptions parsed = Parse({});
    ASSERT_FALSE(parsed.exit_now) << text;
    EXPECT_EQ(parsed.options.library, folders) << text;
  }
  // The last case's file still lists /uno and /dos dos, so this result shows that the command line
  // replaces the list and does not add to it.
  ParsedOptions overridden = Parse({"--library", "/tres", "--library", "/cuatro"});
  ASSERT_FALSE(overridden.exit_now);
  EXPECT_EQ(overridden.options.library, (std::vector<std::string>{"/tres", "/cuatro"}));
  EXPECT_FALSE(overridden.options.game_dir_given);
  EXPECT_TRUE(Parse({"--library", "/tres", "juego"}).options.game_dir_given);
}

TEST_F(OptionsTest, AnotherFileByName) {
  // Lies beside the candil folder, not inside it, so it takes --config to reach it.
  const std::filesystem::path other = config_ / "otro.ini";
  std::ofstream(other) << "ui = plain\n";
  ParsedOptions parsed = Parse({"--config", other.string()});
  ASSERT_FALSE(parsed.exit_now);
  EXPECT_EQ(parsed.options.ui, UiChoice::kPlain);
}

// --help is where a player learns the front ends: every one --ui takes is named on its line.
TEST_F(OptionsTest, HelpNamesEveryFrontEndTheUiOptionTakes) {
  ::testing::internal::CaptureStdout();
  ParsedOptions help = Parse({"--help"});
  const std::string text = ::testing::internal::GetCapturedStdout();
  ASSERT_TRUE(help.exit_now);
  const std::size_t ui_line = text.find("--ui");
  // Without this stop, a missing --ui would make the search for the brace fail too, and npos + 1
  // wraps to 0.
  ASSERT_NE(ui_line, std::string::npos);
  // After CLI11's own list of the values, {window,...}: the words written for the player.
  const std::size_t described = text.find('}', ui_line) + 1;
  // Relies on the help listing --screenshot after --ui; otherwise the slice would take in text
  // about other options.
  const std::string ui_help = text.substr(described, text.find("--screenshot") - described);

  // A front end added to --ui needs a row here, or its help goes unchecked.
  const struct {
    const char* name;
    UiChoice choice;
  } kFrontEnds[] = {{"window", UiChoice::kWindow},
                    {"terminal", UiChoice::kTerminal},
                    {"plain", UiChoice::kPlain},
                    {"json", UiChoice::kJson}};
  for (const auto& front_end : kFrontEnds) {
    SCOPED_TRACE(front_end.name);
    ParsedOptions parsed = Parse({"--ui", front_end.name});
    ASSERT_FALSE(parsed.exit_now);
    EXPECT_EQ(parsed.options.ui, front_end.choice);
    EXPECT_NE(ui_help.find(front_end.name), std::string::npos) << ui_help;
  }
}

// A screenshot name the writer would refuse is said before the game, not after it.
TEST_F(OptionsTest, AScreenshotNameIsCheckedBeforeTheRun) {
  // FIN.TXT shows that the ending is matched whatever its case.
  const struct {
    const char* name;
    bool accepted;
  } kNames[] = {{"fin.png", true}, {"FIN.TXT", true}, {"fin.bmp", false}, {"fin", false}};
  for (const auto& c : kNames) {
    SCOPED_TRACE(c.name);
    ::testing::internal::CaptureStderr();
    ParsedOptions parsed = Parse({"--screenshot", c.name, "juego"});
    const std::string said = ::testing::internal::GetCapturedStderr();
    if (c.accepted) {
      EXPECT_FALSE(parsed.exit_now);
      EXPECT_EQ(parsed.options.screenshot, c.name);
    } else {
      EXPECT_EQ(parsed.exit_now, 2);
      EXPECT_NE(said.find(".png or .txt"), std::string::npos) << said;
    }
  }
}

}  // namespace
}  // namespace candil
