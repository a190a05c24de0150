#include "frontends/json/json_frontend.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/player_input.h"

namespace candil {
namespace {

using nlohmann::json;

class JsonFrontendTest : public testing::Test {
 protected:
  void Start(const std::string& input) {
    in_.str(input);
    in_.clear();  // the end of the last case's input
    frontend_ = std::make_unique<JsonFrontend>(screen_, in_, out_);
  }
  std::vector<json> Events() const {
    std::vector<json> events;
    std::istringstream lines(out_.str());
    for (std::string line; std::getline(lines, line);) events.push_back(json::parse(line));
    return events;
  }
  std::vector<std::string> Kinds() const {
    std::vector<std::string> kinds;
    for (const json& event : Events()) {
      std::string kind = event["event"];
      if (kind == "wait") kind += " " + event["for"].get<std::string>();
      kinds.push_back(kind);
    }
    return kinds;
  }
  std::optional<Text> Line() { return ReadLine(screen_, *frontend_, history_); }

  Screen screen_;
  LineHistory history_;
  std::istringstream in_;
  std::ostringstream out_;
  std::unique_ptr<JsonFrontend> frontend_;
};

TEST_F(JsonFrontendTest, WhatAnInputGivesAtAKeyRead) {
  struct Case {
    const char* input;
    std::optional<Key> key;
  };
  const Case cases[] = {
      {R"({"key": "Esc"})", Key::Char(keys::kEsc)},
      {R"({"key": "F10"})", Key::Extended(68)},
      {R"({"key": "ñ"})", Key::Char(0xA4)},
      {R"({"line": "sí"})", Key::Char('s')},  // a line gives its first character
      {R"({"line": ""})", Key::Char(keys::kEnter)},
      {R"({"key": "none"})", std::nullopt},  // nothing at a wait: the input then ends
      {"{\"key\": \"none\"}\n{\"key\": \"x\"}", Key::Char('x')},  // nothing, then the key
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    Start(std::string(c.input) + "\n");
    EXPECT_EQ(frontend_->WaitKey(screen_, Awaited::kKey), c.key) << c.input;
  }
}

TEST_F(JsonFrontendTest, KeysAtALineReadAreTypedIntoTheLine) {
  Start(R"({"key": "h"})"
        "\n"
        R"({"key": "x"})"
        "\n"
        R"({"key": "Backspace"})"
        "\n"
        R"({"line": "ola"})"
        "\n");
  EXPECT_EQ(Line(), Text("hola"));
  // Each key leaves the line awaited still, and the bot is told so each time.
  const std::vector<std::string> kinds = Kinds();
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "wait line"), 4) << out_.str();
  EXPECT_EQ(screen_.RowText(1), Text("hola"));
}

TEST_F(JsonFrontendTest, ARunOfPollsIsOneWait) {
  Start(R"({"key": "none"})"
        "\n"
        R"({"key": "none"})"
        "\n"
        R"({"key": "x"})"
        "\n"
        R"({"key": "none"})"
        "\n");
  EXPECT_EQ(frontend_->PollKey(screen_), std::nullopt);
  EXPECT_EQ(frontend_->PollKey(screen_), std::nullopt);
  EXPECT_EQ(frontend_->PollKey(screen_), Key::Char('x'));
  EXPECT_EQ(frontend_->PollKey(screen_), std::nullopt);  // a key ends the run
  const std::vector<json> events = Events();
  int waits = 0;
  for (const json& event : events) {
    if (event["event"] != "wait") continue;
    ++waits;
    EXPECT_EQ(event["for"], "key");
    EXPECT_EQ(event["poll"], true);
  }
  EXPECT_EQ(waits, 2) << out_.str();
}

TEST_F(JsonFrontendTest, RowsPromptNoticesAndTheEnd) {
  Start(
      "not json\n"
      R"({"line": 3})"
      "\n"
      R"({"line": "coger la llave"})"
      "\n");
  screen_.Put(Utf8ToCp437("¿Qué haces? "));
  EXPECT_EQ(Line(), Text("coger la llave"));
  frontend_->Notice("Guardada.");
  frontend_->PictureShown("3.gif");
  frontend_->RunEnded(screen_, 1, "Illegal function call");
  frontend_->Notice("after the end");
  EXPECT_EQ(Kinds(), (std::vector<std::string>{"rows", "wait line", "error", "error", "rows",
                                               "notice", "picture", "end"}));
  const std::vector<json> events = Events();
  EXPECT_EQ(events[0]["rows"][0]["text"], "¿Qué haces?");
  EXPECT_EQ(events[0]["rows"][0]["colours"][0], (json{{"from", 1}, {"fg", 7}, {"bg", 0}}));
  EXPECT_EQ(events[1]["prompt"], "¿Qué haces? ");
  EXPECT_EQ(events[1]["row"], 1);
  EXPECT_EQ(events[1]["column"], 13);
  // Only the rows that changed: the typed line on row 1, nothing of rows 2 to 25.
  ASSERT_EQ(events[4]["rows"].size(), 1u);
  EXPECT_EQ(events[4]["rows"][0]["text"], "¿Qué haces? coger la llave");
  EXPECT_EQ(events[7]["status"], 1);
  EXPECT_EQ(events[7]["report"], "Illegal function call");
}

// A prompt to the last column leaves the cursor waiting to wrap: the wait still shows
// all of it. A line longer than a typed one may be is cut as typing would cut it.
TEST_F(JsonFrontendTest, APromptToTheLastColumnAndALongLine) {
  Start(R"({"line": ")" + std::string(kMaxLineLength + 40, 'x') + "\"}\n");
  const std::string prompt = std::string(Screen::kTextColumns - 1, '-') + "?";
  screen_.Put(prompt);
  const std::optional<Text> line = Line();
  ASSERT_TRUE(line.has_value());
  EXPECT_EQ(*line, Text(kMaxLineLength, 'x'));
  const std::vector<json> events = Events();
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[1]["event"], "wait");
  EXPECT_EQ(events[1]["prompt"], prompt);
}

// Each change of colour starts a span, of the paper alone too; a switch of screen sends
// every row again, changed or not.
TEST_F(JsonFrontendTest, ColourSpansAndAWholeScreenAfterASwitch) {
  Start("");
  screen_.SetColours(7, 0);
  screen_.Put("ab");
  screen_.SetColours(7, 1);
  screen_.Put("cd");
  frontend_->Present(screen_);
  screen_.ShowGraphicsScreen();
  frontend_->Present(screen_);
  const std::vector<json> events = Events();
  ASSERT_EQ(events.size(), 2u) << out_.str();
  EXPECT_EQ(events[0]["rows"][0]["colours"], (json{{{"from", 1}, {"fg", 7}, {"bg", 0}},
                                                   {{"from", 3}, {"fg", 7}, {"bg", 1}},
                                                   {{"from", 5}, {"fg", 7}, {"bg", 0}}}));
  EXPECT_EQ(events[1]["screen"], "graphics");
  EXPECT_EQ(events[1]["rows"].size(), static_cast<std::size_t>(Screen::kRows));
}

}  // namespace
}  // namespace candil
