/*
 * Runs key loops over a screen that is only read. BrowseScrollback feeds each key to a
 * ScrollbackBrowser, which either changes its own state or says how the scrollback was left; while
 * it stays, a fresh view is built from that state and shown during the wait for the next key. The
 * browser is either turning pages or typing a search text, and that mode decides what a key means.
 */
#include "console/over_screen.h"

#include <vector>

#include "console/cp437.h"
#include "console/scrollback_search.h"
#include "console/scrollback_view.h"
#include "core/own_messages.h"

namespace candil {

bool AskYesNo(Voice& voice, const Screen& screen, const std::string& question_utf8) {
  const Overlay question{nullptr, question_utf8};
  for (;;) {
    const std::optional<Key> key = voice.WaitKeyOver(screen, question);
    if (!key) return false;
    // The optional is tested, not the answer in it, so a no ends the loop as well as a yes.
    if (const std::optional<bool> answer = YesNoAnswer(key->code)) return *answer;
  }
}

namespace {

constexpr uint8_t kCtrlF = 6;
constexpr std::size_t kLongestSearch = 40;

bool StartsSearch(Key key) { return !key.extended() && (key.code == '/' || key.code == kCtrlF); }

// The scrollback as it is being looked through: where it stands, and the text sought.
class ScrollbackBrowser {
 public:
  explicit ScrollbackBrowser(const Screen& live) : live_(live) {}

  // Takes a key; what it hands back when it leaves the scrollback.
  std::optional<ScrollbackLeft> Take(Key key) {
    // Tested first, so that n, N and Esc act on the search text while one is being typed.
    if (typing_) {
      Type(key);
      return std::nullopt;
    }
    // Offset 0 is the newest page; shown_ keeps the key that opened the scrollback from closing it
    // at once.
    if (key.extended() && key.scan == keys::kPgDn && offset_ == 0 && shown_) {
      return ScrollbackLeft{};
    }
    shown_ = true;
    if (const std::optional<int> turned = TurnScrollback(live_, offset_, key)) {
      offset_ = *turned;
    } else if (!key.extended() && key.code == keys::kEsc) {
      return ScrollbackLeft{};
    } else if (StartsSearch(key)) {
      typing_ = true;
      typed_.clear();
    } else if (current_ && (key == Key::Char('n') || key == Key::Char('N'))) {
      // matches_ runs from earliest to latest, so n counts down and N up, and both stop at the
      // ends. Without a current match they fall to the last branch and are handed back as typed.
      if (key.code == 'n' && *current_ > 0) --*current_;
      if (key.code == 'N' && *current_ + 1 < matches_.size()) ++*current_;
      offset_ = OffsetShowing(live_, offset_, matches_[*current_]);
    } else {
      return ScrollbackLeft{false, key};
    }
    return std::nullopt;
  }

  Screen View() const {
    Screen view = ScrollbackView(live_, offset_);
    if (current_) HighlightMatch(view, live_, offset_, matches_[*current_]);
    MarkScrollbackView(view, Marker());
    return view;
  }

 private:
  void Type(Key key) {
    if (key.extended()) return;
    if (key.code == keys::kEsc) {
      typing_ = false;
    } else if (key.code == keys::kBackspace) {
      if (!typed_.empty()) typed_.pop_back();
    } else if (key.code == keys::kEnter) {
      typing_ = false;
      sought_ = typed_;
      matches_ = FindInScrollback(live_, sought_);
      // Cleared before the early return, or an old index would be left pointing into an empty
      // matches_.
      current_.reset();
      if (matches_.empty()) return;
      current_ = FirstMatchFrom(live_, offset_, matches_);
      offset_ = OffsetShowing(live_, offset_, matches_[*current_]);
    } else if (key.code >= 0x20 && key.code != 0x7F && typed_.size() < kLongestSearch) {
      typed_ += static_cast<char>(key.code);
    }
  }

  // The marker's texts, the longest first: MarkScrollbackView takes the first that fits.
  std::vector<std::string> Marker() const {
    if (typing_) {
      const std::string typed = Cp437ToUtf8(typed_, false) + "_";
      return {Fill(Tr("find: {} (Enter finds, Esc goes back)"), {typed}),
              Fill(Tr("find: {}"), {typed})};
    }
    const std::string sought = Cp437ToUtf8(sought_, false);
    // With five matches, index 4 shows as 1 of 5, and n takes it to index 3, shown as 2 of 5.
    if (current_) {
      // Counted from the newest, the first one found.
      const std::string place = std::to_string(matches_.size() - *current_);
      const std::string total = std::to_string(matches_.size());
      return {Fill(Tr("«{}» {} of {}: n earlier, N later, Esc to go back"), {sought, place, total}),
              Fill(Tr("«{}» {}/{}: n, N, Esc"), {sought, place, total})};
    }
    if (!sought_.empty()) {
      return {Fill(Tr("«{}» is not in the scrollback; / to find another text, Esc to go back"),
                   {sought}),
              Fill(Tr("«{}» not found"), {sought})};
    }
    return {Tr("scrollback: PgUp, PgDn, / to find a text, Esc to go back"),
            Tr("scrollback: PgDn, Esc to go back")};
  }

  const Screen& live_;
  int offset_ = 0;
  bool shown_ = false;  // the first page key only opens it
  bool typing_ = false;
  // Kept apart so that Esc while typing leaves the last search and its match standing.
  Text typed_, sought_;
  std::vector<ScrollbackMatch> matches_;
  std::optional<std::size_t> current_;
};

}  // namespace

ScrollbackLeft BrowseScrollback(Voice& voice, const Screen& screen, Key page_key) {
  ScrollbackBrowser browser(screen);
  for (Key key = page_key;;) {
    if (std::optional<ScrollbackLeft> left = browser.Take(key)) return *left;
    // A named variable, because the overlay holds its address through the wait.
    const Screen view = browser.View();
    const std::optional<Key> next = voice.WaitKeyOver(screen, Overlay{&view, ""});
    if (!next) return ScrollbackLeft{true, std::nullopt};
    key = *next;
  }
}

}  // namespace candil
