/*
 * Checks what SpeakingFrontend says, and when it falls silent, while it wraps a TestFrontend that
 * supplies the typed input. Text put on the shared screen is gathered until input is awaited and
 * then said in one piece; the player's input cancels the speech. RecordingVoice notes both in
 * said_, so the tests compare the order as well as the words.
 */
#include "frontends/speech/speaking_frontend.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "console/cp437.h"
#include "console/line_editor.h"
#include "console/player_input.h"
#include "support/test_frontend.h"

namespace candil {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Stands in the same list as the spoken texts, so that a cancel's place among them is checked too.
constexpr const char* kCancel = "<cancel>";

class RecordingVoice : public SpeechService {
 public:
  explicit RecordingVoice(std::vector<std::string>& said) : said_(said) {}
  void Say(const std::string& text_utf8) override { said_.push_back(text_utf8); }
  void Cancel() override { said_.push_back(kCancel); }
  bool Lost() const override { return false; }

 private:
  std::vector<std::string>& said_;
};

// Lines edited key by key (the window, the terminal) and given whole (plain mode).
class SpeakingFrontendTest : public ::testing::TestWithParam<bool> {
 protected:
  SpeakingFrontendTest() {
    auto shown = std::make_unique<TestFrontend>(screen_);
    // Taken before the move below, since the tests still need the inner front end to type input
    // and to read its transcript and notices.
    shown_ = shown.get();
    shown_->set_whole_lines(GetParam());
    speaking_ = std::make_unique<SpeakingFrontend>(std::move(shown), screen_,
                                                   std::make_unique<RecordingVoice>(said_));
  }

  void Print(std::string_view utf8) {
    screen_.Put(Utf8ToCp437(utf8));
    screen_.NewLine();
  }
  void Prompt(std::string_view utf8) { screen_.Put(Utf8ToCp437(utf8)); }
  // The line is queued before ReadLine asks for it. A failed ASSERT leaves only this helper, not
  // the calling test.
  void Answer(std::string_view utf8) {
    shown_->TypeLineUtf8(utf8);
    ASSERT_TRUE(ReadLine(screen_, *speaking_, history_, false).has_value());
  }

  Screen screen_;
  TestFrontend* shown_ = nullptr;
  std::vector<std::string> said_;
  // Declared after said_ and screen_ so that it is destroyed before them; its voice holds a
  // reference to said_.
  std::unique_ptr<SpeakingFrontend> speaking_;
  LineHistory history_;
};

TEST_P(SpeakingFrontendTest, ATurnsTextIsReadAtThePromptAndTheTypedLineNever) {
  Print("Ante la casa del farero. La puerta");
  Print("cuelga abierta.");
  Print("\xE2\x95\x90\xE2\x95\x90\xE2\x95\x90   ---");  // a frame: nothing to read
  Prompt("¿Qué haces?   > ");
  Answer("coger el candil");
  Print("Eso no está aquí.");
  Prompt("> ");
  Answer("norte");
  // Rows are joined by line ends and a run of blanks shrinks to one. The bare "> " of the second
  // turn adds nothing to what is said.
  EXPECT_THAT(said_,
              ElementsAre("Ante la casa del farero. La puerta\ncuelga abierta.\n¿Qué haces? >",
                          kCancel, "Eso no está aquí.", kCancel));
  // The screen's own listener still has every row, the echo included.
  EXPECT_THAT(shown_->transcript(), Contains("¿Qué haces?   > coger el candil"));
}

TEST_P(SpeakingFrontendTest, AKeyWaitReadsTheRowSoFarAndLaterOnlyItsRest) {
  Prompt("Pulsa una tecla");
  shown_->Type("x");
  WaitForKey(screen_, *speaking_);
  Print(" y sigue.");
  Prompt(">");
  Answer("mirar");
  // The part of the row read before the key is not repeated, and the blank in front of "y sigue."
  // is dropped.
  EXPECT_THAT(said_, ElementsAre("Pulsa una tecla", kCancel, "y sigue.", kCancel));
}

TEST_P(SpeakingFrontendTest, AScreenTakenBackIsReadAgainFromTheWindowsTop) {
  Print("Junto al pozo.");
  Prompt(">");
  // Captured with the prompt still open, before the answer is echoed, so that restoring it brings
  // back a row ready for input.
  const Screen::Image before = screen_.Capture();
  Answer("s");
  Print("En la playa.");
  Prompt(">");
  Answer("/deshacer");
  screen_.Restore(before);
  screen_.TellTakenBack();
  speaking_->Notice("Deshecho: vuelves atrás un turno.");
  Answer("mirar");
  // The first row is said a second time because the screen was taken back, and the notice joins it
  // in the same piece.
  EXPECT_THAT(said_, ElementsAre("Junto al pozo.", kCancel, "En la playa.", kCancel,
                                 "Junto al pozo.\nDeshecho: vuelves atrás un turno.", kCancel));
  EXPECT_THAT(shown_->notices(), ElementsAre("Deshecho: vuelves atrás un turno."));
}

TEST_P(SpeakingFrontendTest, SaysItSpeaksAndTakesTheWholeLinesItsFrontEndGives) {
  const Capabilities can = speaking_->capabilities();
  EXPECT_TRUE(can.speech);
  // The wrapper offers itself and not the inner front end as the source of whole lines, so reading
  // them still passes through it. Key by key there is no such source.
  EXPECT_EQ(can.whole_lines, GetParam() ? static_cast<LineSource*>(speaking_.get()) : nullptr);
}

// Bool() runs each test with false and true, which the name generator turns into KeyByKey and
// Whole.
INSTANTIATE_TEST_SUITE_P(Lines, SpeakingFrontendTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Whole" : "KeyByKey"; });

}  // namespace
}  // namespace candil
