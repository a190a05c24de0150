#include "authoring/explorer.h"

#include <stdlib.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "authoring/explore_frontend.h"
#include "authoring/explore_inputs.h"
#include "authoring/explore_report.h"
#include "authoring/explored_state.h"
#include "authoring/remembered_source.h"
#include "console/cp437.h"
#include "console/player_input.h"
#include "console/screen.h"
#include "core/errors.h"
#include "core/files.h"
#include "core/scratch_folder.h"
#include "progress/snapshot.h"
#include "script/game.h"
#include "session/session.h"
#include "turn/turn_loop.h"

namespace candil {

namespace fs = std::filesystem;

std::string ClockText(const TimeOfDay& clock) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%02d", clock.hours % 100, clock.minutes % 100,
                clock.seconds % 100, clock.hundredths % 100);
  return text;
}

namespace {

// Of the reads past a turn's given input, how many have their other answers tried, and
// how many answers each: a turn that asks again and again must not multiply without end.
constexpr std::size_t kBranchedReads = 4;
constexpr std::size_t kAnswersPerRead = 16;
// How many values of one register count as news (see Queue).
constexpr int kNewValuesPerVariable = 4;
// An input tried this many times at one place without ever changing anything there is
// passed over at that place until every other state has been played (see Barren).
constexpr int kBarrenTries = 12;

// The writes folder of the explored game, in memory where the system has a memory
// file system, and removed at the end whatever happens.
class WritesScratch {
 public:
  WritesScratch() {
    std::string pattern = (ScratchBase() / "candil-explore-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~WritesScratch() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  WritesScratch(const WritesScratch&) = delete;
  WritesScratch& operator=(const WritesScratch&) = delete;
  bool ok() const { return !path_.empty(); }
  fs::path writes() const { return path_ / "juego"; }

  GameWrites Read() const {
    GameWrites files;
    std::error_code ec;
    const fs::path root = writes();
    if (!fs::is_directory(root, ec)) return files;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      std::ifstream in(it->path(), std::ios::binary);
      files[fs::relative(it->path(), root, ec).generic_string()] =
          std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
  }
  void Write(const GameWrites& files) const {
    std::error_code ec;
    // Removed and made anew, never rewritten in place: a file of the same size written
    // in the same instant would look unchanged to the file table's cache. The folder
    // itself stays: the game folder holds it open.
    for (auto it = fs::directory_iterator(writes(), ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
      std::error_code ignored;
      fs::remove_all(it->path(), ignored);
    }
    for (const auto& [name, bytes] : files) {
      const fs::path path = writes() / name;
      fs::create_directories(path.parent_path(), ec);
      std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
  }

 private:
  fs::path path_;
};

struct Node {
  Snapshot snapshot;
  std::shared_ptr<const GameWrites> writes;
  std::string input;
  uint64_t hash = 0;
  uint64_t world_hash = 0;  // without the files the game wrote
  uint64_t memory_hash = 0;
  int location = 0;
  // Inputs found inside its turns (other answers to a read), tried after the prompt's.
  std::deque<std::string> more;
  std::unordered_set<std::string> tried_more;
  bool changed = false;  // some input led elsewhere
  // The prompt's inputs passed over as barren here (see Barren), for a later pass.
  std::vector<Text> passed_over;
  bool second_pass = false;
};

class ExploreStop : public std::exception {};
class FreshStartWanted : public std::exception {};

enum class TurnEnd { kPrompt, kEnded, kError, kGivenUp };

std::string ReplayLine(const Text& cp437_line) {
  std::string escaped;
  for (char c : Cp437ToUtf8(cp437_line, false)) {
    escaped += c;
    if (c == '{') escaped += '{';
  }
  return escaped + "\n";
}

// What a turn changes even when it changes nothing that tells states apart: the
// counters, the slots, the player's line, the random seed, the screen. After such a
// turn these are put back instead of the whole snapshot, which costs most of a turn.
struct TurnResidue {
  Number action_counter = 0, turn_outcome = 0, print_mode = 0, current_object = 0;
  Text object_word;
  ScriptArgs args;
  PlayerInput input;
  uint32_t random_seed = 0;
  Number number_assignment_value = 0;
  ScriptReaderState reader;
  Screen::Image screen;

  void Take(const Game& game) {
    const WorldModel& w = game.world;
    action_counter = w.ActionCounter;
    turn_outcome = w.TurnOutcome;
    print_mode = w.PrintMode;
    current_object = w.CurrentObject;
    object_word = w.ObjectWord;
    args = game.args;
    input = game.input;
    random_seed = game.random_seed;
    number_assignment_value = game.number_assignment_value;
    reader = game.reader;
    screen = game.screen.Capture();
  }
  void Put(Game& game) const {
    WorldModel& w = game.world;
    w.ActionCounter = action_counter;
    w.TurnOutcome = turn_outcome;
    w.PrintMode = print_mode;
    w.CurrentObject = current_object;
    w.ObjectWord = object_word;
    game.args = args;
    game.input = input;
    game.random_seed = random_seed;
    game.number_assignment_value = number_assignment_value;
    game.reader = reader;
    game.screen.Restore(screen);
  }
};

class Explorer : public PromptLineReader, public ScriptObserver {
 public:
  Explorer(const GameFolder& folder, const ExploreSettings& settings)
      : folder_(folder), settings_(settings), clock_(MakeFixedClock(settings.clock)) {
    coverage_.set_keep_order(true);
  }

  ExploreReport Run();

  Text ReadPromptLine(Game& game) override {
    if (in_turn_) EndTurn(TurnEnd::kPrompt);
    return NextTurn(game);
  }
  void CommandPerformed(const InputBytes& file, std::size_t position) override {
    coverage_.CommandPerformed(file, position);
    step_count_ = coverage_.steps().size();
    if (settings_.coverage != nullptr) settings_.coverage->CommandPerformed(file, position);
  }
  void LabelReached(const InputBytes& file, const Text& label) override {
    coverage_.LabelReached(file, label);
    turn_labels_.emplace_back(file.display_name(), label);
    if (settings_.coverage != nullptr) settings_.coverage->LabelReached(file, label);
  }

 private:
  void MakeFreshGame();
  void BeginTurn(int from, const std::string& input);
  void EndTurn(TurnEnd end, const std::string& message = {});
  Text NextTurn(Game& game);
  void Restore(const Node& node);
  void NoteCarried();
  // The latest change of the memory window's data area, or of the bytes above the
  // pixels while it is on the screen: what its hash is made of.
  uint64_t MemoryChangedAt() const;
  // Whether the turn's line was one of the quit words.
  bool QuitTurn() const;
  void Queue(int id);
  // Whether `line` has been tried often at `location` and never changed anything there:
  // "INVENTARIO", "AYUDA", a verb for an object the place lacks. Passing over such
  // inputs at first, and trying them only after everything else, is what lets a
  // search reach the end of a long story within a minute; nothing is lost, only later.
  bool Barren(const Text& line, int location) const;
  uint64_t RecordKey(const Text& line, int location) const;
  // How the turn being played fared, for its input's record.
  void NoteInputOutcome(bool changed);
  // How far the state the game is in now has come (see Queue's tiers); atoms_ holds its
  // fine atoms.
  int Progress();
  void OfferOtherAnswers(int from);
  void Reached(const std::string& input);
  void CheckBudget();
  double Seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
  }
  void Stop() { throw ExploreStop(); }
  ExploreReport Report();

  GameFolder folder_;
  const ExploreSettings& settings_;
  WritesScratch scratch_;
  std::unique_ptr<FileTable> files_;
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<Screen> screen_;
  ExploreFrontend frontend_;
  std::unique_ptr<Game> game_;
  ScriptInventory inventory_;
  PromptInputList prompt_inputs_;
  std::vector<Text> node_inputs_;  // of the node being expanded
  ScriptCoverage coverage_;

  std::vector<Node> nodes_;
  std::unordered_map<uint64_t, int> by_hash_;
  std::unordered_set<uint64_t> root_atoms_;  // of the first state
  std::unordered_set<uint64_t> seen_;        // atoms
  std::unordered_set<uint64_t> admitted_;    // among the first values of their variable
  std::unordered_set<uint64_t> seen_pairs_;  // two atoms (the place among them) together
  std::vector<uint64_t> changed_;
  // A state with an atom never seen is played on first, then one with two atoms never
  // seen together (or all it carries and has done seen in no other state at its place),
  // then the rest.
  std::unordered_set<uint64_t> seen_stories_;  // by place
  // Within a tier, the states that have come furthest first: an adventure's story is a
  // chain of things done, and a state that has done more is nearer its end. Ties go
  // breadth first. A state is (minus its progress, its number).
  using Tier = std::set<std::pair<int, int>>;
  Tier new_atom_, new_pair_, later_;
  // The states with inputs passed over as barren: their second pass comes last of all.
  Tier passed_over_;
  // How each prompt input has fared at each place: tried, and whether it ever changed
  // anything there. By the input's text and the place.
  struct InputRecord {
    int tries = 0;
    bool fertile = false;
  };
  std::unordered_map<uint64_t, InputRecord> input_records_;
  uint64_t turn_record_ = 0;         // the record of the turn being played; 0: none
  std::vector<Number> root_places_;  // where each object lies at the start
  std::deque<std::string> fresh_;    // inputs to play from the start
  std::unordered_set<std::string> tried_fresh_;
  int expanding_ = -1;
  std::size_t next_input_ = 0;

  bool in_turn_ = false;
  int turn_from_ = -1;
  uint64_t writes_at_begin_ = 0;
  std::shared_ptr<const GameWrites> current_writes_ = std::make_shared<const GameWrites>();
  std::size_t step_count_ = 0;
  std::vector<std::pair<Text, Text>> turn_labels_;
  std::vector<StateAtom> atoms_;
  std::unordered_map<uint64_t, int> values_seen_;  // by variable
  // The state the game is in now is the expanded node's, give or take a residue.
  int restored_ = -1;
  bool residue_only_ = false;
  TurnResidue residue_;
  uint64_t memory_changed_at_begin_ = 0;
  std::vector<bool> carried_before_;  // by object, in the node being expanded

  std::map<int, std::string> places_;
  std::map<std::string, std::string> errors_;  // message, input
  std::vector<std::string> error_order_;
  std::map<std::string, ExploreFinding> endings_;  // by where it ended
  std::vector<std::string> ending_order_;
  std::vector<std::string> dead_ends_;
  std::optional<std::string> target_input_;
  int64_t turns_ = 0;
  bool whole_ = false;
  std::chrono::steady_clock::time_point started_;
  double last_progress_ = 0;
};

void Explorer::MakeFreshGame() {
  restored_ = -1;
  residue_only_ = false;
  carried_before_.clear();
  game_.reset();
  files_->CloseAll();
  if (!current_writes_->empty()) {
    current_writes_ = std::make_shared<const GameWrites>();
    scratch_.Write(*current_writes_);
  }
  screen_ = std::make_unique<Screen>();
  game_ = std::make_unique<Game>(*screen_, frontend_, *files_, *clock_);
  game_->command_policy = CommandPolicy::kDeny;
  game_->told_where_saves_go = true;
  game_->prompt_reader = this;
  game_->observer = this;
  if (settings_.coverage != nullptr) settings_.coverage->WatchWorld(&game_->world);
  LoadGameWorld(*game_);
  if (prompt_inputs_.lines.empty()) prompt_inputs_ = PromptInputs(game_->world, inventory_);
}

void Explorer::BeginTurn(int from, const std::string& input) {
  coverage_.ClearSteps();
  step_count_ = 0;
  turn_labels_.clear();
  frontend_.Begin(input, &step_count_);
  writes_at_begin_ = files_->write_count();
  memory_changed_at_begin_ = MemoryChangedAt();
  turn_from_ = from;
  in_turn_ = true;
}

void Explorer::Restore(const Node& node) {
  if (current_writes_ != node.writes) {
    if (*current_writes_ != *node.writes) scratch_.Write(*node.writes);
    current_writes_ = node.writes;
  }
  RestoreSnapshot(*game_, node.snapshot);
}

uint64_t Explorer::MemoryChangedAt() const {
  const MemoryWindow& memory = game_->memory;
  uint64_t latest = 0;
  for (std::size_t block = 0; block < MemoryWindow::kBlocks; ++block) {
    latest = std::max(latest, memory.block_changed_at(block));
  }
  return latest;
}

bool Explorer::QuitTurn() const {
  const std::string& given = frontend_.given();
  const Text line = UpperCase(Utf8ToCp437(given.substr(0, given.find('\n'))));
  const CommandGroup& quit = kCommandGroups[6];
  for (int i = quit.first; i < quit.first + quit.count; ++i) {
    if (!Trim(game_->world.CommandWords[i]).empty() &&
        line == UpperCase(Trim(game_->world.CommandWords[i]))) {
      return true;
    }
  }
  return false;
}

void Explorer::NoteCarried() {
  const WorldModel& world = game_->world;
  carried_before_.assign(static_cast<std::size_t>(world.object_count + 1), false);
  if (!world.ObjectTable.exists()) return;
  for (int64_t i = 1; i <= world.object_count; ++i) {
    carried_before_[static_cast<std::size_t>(i)] =
        world.ObjectTable.at(i)[1] == world.CarriedPlace();
  }
}

void Explorer::Queue(int id) {
  // The fine atoms: every register its own.
  const Node& node = nodes_[static_cast<std::size_t>(id)];
  StateAtoms(*game_, *node.writes, true, &node.memory_hash, atoms_);
  const WorldModel& world = game_->world;
  const std::size_t objects =
      world.ObjectTable.exists() ? static_cast<std::size_t>(world.object_count) : 0;
  if (root_atoms_.empty()) {
    for (const StateAtom& atom : atoms_) root_atoms_.insert(HashOfAtom(atom));
  }
  // What differs from the start, the place always: only these make pairs.
  changed_.clear();
  changed_.push_back(HashOfAtom(atoms_.front()));
  bool new_atom = seen_.insert(changed_.front()).second;
  for (std::size_t a = 1; a < atoms_.size(); ++a) {
    // An object just left where the player stands is no news: every object can be left
    // in every place, and those states would come first and bury the rest.
    if (a <= objects && a < carried_before_.size() && carried_before_[a] &&
        world.ObjectTable.at(static_cast<int64_t>(a))[1] == world.CurrentLocation) {
      continue;
    }
    const uint64_t atom = HashOfAtom(atoms_[a]);
    if (root_atoms_.count(atom) > 0) continue;
    // A counter (a bell rung again and again) makes a new value every turn: past its
    // first few values a register's new ones are no news.
    if (seen_.insert(atom).second && ++values_seen_[atoms_[a].variable] <= kNewValuesPerVariable) {
      admitted_.insert(atom);
      new_atom = true;
    }
    if (admitted_.count(atom) > 0) changed_.push_back(atom);
  }
  bool new_pair = false;
  for (std::size_t i = 0; i < changed_.size(); ++i) {
    for (std::size_t j = i + 1; j < changed_.size(); ++j) {
      if (seen_pairs_.insert(MixHash(changed_[i], changed_[j])).second) new_pair = true;
    }
  }
  // What the player carries and has done, wherever they stand: the same story told in
  // a place it was never in yet.
  uint64_t story = 0;
  for (std::size_t i = 1; i < changed_.size(); ++i) story = MixHash(story, changed_[i]);
  const bool new_story_here = seen_stories_.insert(MixHash(changed_.front(), story)).second;
  Tier& tier = new_atom ? new_atom_ : new_pair || new_story_here ? new_pair_ : later_;
  tier.emplace(-Progress(), id);
}

int Explorer::Progress() {
  // The registers and texts the story changed (their first values), what the player
  // carries, and the objects the story brought into the world. An object the player
  // merely left somewhere is no progress, and neither is one that is gone: a wrong
  // turn that used something up looks no nearer the end than one that kept it.
  const WorldModel& world = game_->world;
  const std::size_t objects =
      world.ObjectTable.exists() ? static_cast<std::size_t>(world.object_count) : 0;
  if (root_places_.empty()) {
    root_places_.assign(objects + 1, 0);
    for (std::size_t i = 1; i <= objects; ++i) {
      root_places_[i] = world.ObjectTable.at(static_cast<int64_t>(i))[1];
    }
  }
  const auto on_map = [&](Number place) {
    return place >= 1 && place <= static_cast<Number>(world.location_count);
  };
  int progress = 0;
  for (std::size_t a = 1; a < atoms_.size(); ++a) {
    const uint64_t atom = HashOfAtom(atoms_[a]);
    if (root_atoms_.count(atom) > 0 || admitted_.count(atom) == 0) continue;
    if (a <= objects && a < root_places_.size()) {
      const Number place = world.ObjectTable.at(static_cast<int64_t>(a))[1];
      const bool carried = place == world.CarriedPlace();
      if (!carried && !(on_map(place) && !on_map(root_places_[a]))) continue;
    }
    ++progress;
  }
  return progress;
}

void Explorer::CheckBudget() {
  const double seconds = Seconds();
  if (settings_.progress && seconds - last_progress_ >= 0.5) {
    last_progress_ = seconds;
    settings_.progress({static_cast<int64_t>(nodes_.size()), turns_,
                        static_cast<int>(places_.size()),
                        game_ ? static_cast<int>(game_->world.location_count) : 0, seconds});
  }
  if (seconds >= settings_.seconds) Stop();
  if (settings_.states > 0 && static_cast<int64_t>(nodes_.size()) >= settings_.states) Stop();
}

Text Explorer::NextTurn(Game& game) {
  for (;;) {
    CheckBudget();
    if (!fresh_.empty()) throw FreshStartWanted();
    if (expanding_ >= 0) {
      Node& node = nodes_[static_cast<std::size_t>(expanding_)];
      std::string input;
      turn_record_ = 0;
      while (next_input_ < node_inputs_.size() && input.empty()) {
        const Text& line = node_inputs_[next_input_++];
        if (!node.second_pass && Barren(line, node.location)) {
          node.passed_over.push_back(line);
          continue;
        }
        input = ReplayLine(line);
        turn_record_ = RecordKey(line, node.location);
      }
      if (input.empty() && !node.more.empty()) {
        input = std::move(node.more.front());
        node.more.pop_front();
      }
      if (!input.empty()) {
        if (restored_ == expanding_ && residue_only_) {
          residue_.Put(game);
        } else {
          Restore(node);
          residue_.Take(game);
          restored_ = expanding_;
          NoteCarried();
        }
        residue_only_ = false;
        BeginTurn(expanding_, input);
        return LineInput(game.screen, game.frontend, game.history);
      }
      node.tried_more.clear();
      if (!node.second_pass && !node.passed_over.empty()) {
        // Judged once its barren inputs have been tried too.
        passed_over_.emplace(0, expanding_);
      } else if (!node.changed) {
        dead_ends_.push_back(node.input);
      }
      expanding_ = -1;
    }
    Tier& queue = !new_atom_.empty()   ? new_atom_
                  : !new_pair_.empty() ? new_pair_
                  : !later_.empty()    ? later_
                                       : passed_over_;
    if (queue.empty()) {
      whole_ = true;
      Stop();
    }
    expanding_ = queue.begin()->second;
    queue.erase(queue.begin());
    next_input_ = 0;
    // The object forms depend on where the objects are: the node's own state.
    Restore(nodes_[static_cast<std::size_t>(expanding_)]);
    residue_.Take(*game_);
    restored_ = expanding_;
    residue_only_ = true;
    NoteCarried();
    Node& next = nodes_[static_cast<std::size_t>(expanding_)];
    if (!next.passed_over.empty()) {
      next.second_pass = true;
      node_inputs_ = std::move(next.passed_over);
      next.passed_over.clear();
      continue;
    }
    node_inputs_ = prompt_inputs_.lines;
    const std::vector<Text> objects = ObjectInputs(game_->world, prompt_inputs_.object_verbs);
    node_inputs_.insert(node_inputs_.begin() + 4, objects.begin(), objects.end());
  }
}

uint64_t Explorer::RecordKey(const Text& line, int location) const {
  return MixHash(std::hash<Text>()(line), static_cast<uint64_t>(location) + 1);
}

bool Explorer::Barren(const Text& line, int location) const {
  const auto found = input_records_.find(RecordKey(line, location));
  return found != input_records_.end() && !found->second.fertile &&
         found->second.tries >= kBarrenTries;
}

void Explorer::NoteInputOutcome(bool changed) {
  if (turn_record_ == 0) return;
  InputRecord& record = input_records_[turn_record_];
  ++record.tries;
  if (changed) record.fertile = true;
  turn_record_ = 0;
}

void Explorer::OfferOtherAnswers(int from) {
  const std::vector<ExploreFrontend::OpenRead>& reads = frontend_.open_reads();
  const std::vector<ScriptCoverage::Step>& steps = coverage_.steps();
  for (std::size_t r = 0; r < reads.size() && r < kBranchedReads; ++r) {
    const ExploreFrontend::OpenRead& read = reads[r];
    std::vector<std::string> answers;
    if (read.kind == ExploreFrontend::ReadKind::kLine) {
      // What the commands after the read compared it with.
      const std::size_t end = r + 1 < reads.size() ? reads[r + 1].steps : steps.size();
      std::vector<Text> lines;
      for (std::size_t s = read.steps; s < end; ++s) {
        const auto [file, line] = coverage_.PlaceOf(steps[s]);
        const ScriptFileInventory* inventory = inventory_.Find(file);
        if (inventory == nullptr) continue;
        auto tests = inventory->tests.find(line);
        if (tests == inventory->tests.end()) continue;
        for (const LineTests& one : tests->second) LinesTestedBy(game_->world, one, lines);
      }
      for (const Text& line : lines) {
        if (!line.empty()) answers.push_back(ReplayLine(line));
      }
    } else if (read.steps > 0) {
      // The key codes of the command that reads the key, and one key that is none of them.
      const auto [file, line] = coverage_.PlaceOf(steps[read.steps - 1]);
      const ScriptFileInventory* inventory = inventory_.Find(file);
      std::vector<int> codes;
      if (inventory != nullptr) {
        if (auto tests = inventory->tests.find(line); tests != inventory->tests.end()) {
          for (const LineTests& one : tests->second) {
            codes.insert(codes.end(), one.key_codes.begin(), one.key_codes.end());
          }
        }
      }
      if (!codes.empty()) {
        int other = ' ';
        while (std::find(codes.begin(), codes.end(), other) != codes.end()) ++other;
        codes.push_back(other);
      }
      for (int code : codes) {
        if (code < 1 || code > 255) continue;
        answers.push_back(KeyToken(Key::Char(static_cast<uint8_t>(code))));
      }
      if (read.kind == ExploreFrontend::ReadKind::kKeyPoll) answers.push_back("{none}");
    }
    if (answers.size() > kAnswersPerRead) answers.resize(kAnswersPerRead);
    for (const std::string& answer : answers) {
      std::string input = read.before + answer;
      if (input == frontend_.given().substr(0, input.size())) continue;  // the answer given
      if (from < 0) {
        if (tried_fresh_.insert(input).second) fresh_.push_back(std::move(input));
      } else {
        Node& node = nodes_[static_cast<std::size_t>(from)];
        if (node.tried_more.insert(input).second) node.more.push_back(std::move(input));
      }
    }
  }
}

void Explorer::EndTurn(TurnEnd end, const std::string& message) {
  if (!in_turn_) return;
  in_turn_ = false;
  ++turns_;
  const int from = turn_from_;
  // Anything but a prompt as it was counts as a change: only plain failures are barren.
  if (end != TurnEnd::kPrompt) NoteInputOutcome(true);
  if (end == TurnEnd::kGivenUp) return;
  // A turn that ended before it read all its input would leave the rest to the next
  // prompt of a replay: its input is not what it seems.
  if (end == TurnEnd::kPrompt && !frontend_.UsedUp()) {
    NoteInputOutcome(true);
    return;
  }
  OfferOtherAnswers(from);
  const std::string input =
      (from >= 0 ? nodes_[static_cast<std::size_t>(from)].input : std::string()) +
      frontend_.given();
  for (const auto& [file, label] : turn_labels_) {
    const ExploreTarget* target = settings_.target ? &*settings_.target : nullptr;
    if (target != nullptr && !target->label.empty() && label == target->label &&
        SameDosName(file, target->file) && !target_input_) {
      target_input_ = input;
      Stop();
    }
  }
  // Quitting is always there and leads nowhere: a state that only that leaves is stuck.
  if (from >= 0 && end != TurnEnd::kPrompt && !(end == TurnEnd::kEnded && QuitTurn())) {
    nodes_[static_cast<std::size_t>(from)].changed = true;
  }
  if (end == TurnEnd::kError) {
    if (errors_.emplace(message, input).second) error_order_.push_back(message);
    return;
  }
  if (end == TurnEnd::kEnded) {
    // Endings apart by the command that ended the game: one TERMINA, one input.
    std::string where = "quit";
    if (!coverage_.steps().empty()) {
      const auto [file, line] = coverage_.PlaceOf(coverage_.steps().back());
      where = file + ":" + std::to_string(line);
    }
    const Text shown = LastRowWithText(*screen_);
    ExploreFinding ending{input, Cp437ToUtf8(shown, false), 0,
                          !shown.empty() && shown == frontend_.row_at_last_read()};
    if (endings_.emplace(where, std::move(ending)).second) ending_order_.push_back(where);
    return;
  }
  std::shared_ptr<const GameWrites> writes = current_writes_;
  if (files_->write_count() != writes_at_begin_) {
    GameWrites now = scratch_.Read();
    if (now != *writes) writes = std::make_shared<const GameWrites>(std::move(now));
    current_writes_ = writes;
  }
  const Node* parent = from >= 0 ? &nodes_[static_cast<std::size_t>(from)] : nullptr;
  const uint64_t memory_hash = parent != nullptr && MemoryChangedAt() == memory_changed_at_begin_
                                   ? parent->memory_hash
                                   : MemoryHash(*game_);
  StateAtoms(*game_, *writes, false, &memory_hash, atoms_);
  const uint64_t hash = HashOfAtoms(atoms_);
  if (parent != nullptr) {
    Node& from_node = nodes_[static_cast<std::size_t>(from)];
    NoteInputOutcome(hash != parent->hash);
    if (hash == parent->hash) {
      residue_only_ = writes == parent->writes;
      return;
    }
    // Saving changes only the files: a state where saving is all a player can do is
    // stuck all the same.
    if (HashOfAtoms(atoms_, atoms_.size() - writes->size()) != parent->world_hash) {
      from_node.changed = true;
    }
  }
  if (by_hash_.count(hash) > 0) return;
  Node node;
  node.snapshot = CaptureSnapshot(*game_, parent != nullptr ? &parent->snapshot : nullptr);
  node.writes = writes;
  node.input = input;
  node.hash = hash;
  node.world_hash = HashOfAtoms(atoms_, atoms_.size() - writes->size());
  node.memory_hash = memory_hash;
  node.location = static_cast<int>(RoundHalfEven(game_->world.CurrentLocation));
  const int id = static_cast<int>(nodes_.size());
  nodes_.push_back(std::move(node));
  by_hash_.emplace(hash, id);
  Queue(id);
  const int location = nodes_.back().location;
  places_.emplace(location, input);
  if (settings_.target && settings_.target->location == location && !target_input_) {
    target_input_ = input;
    Stop();
  }
}

ExploreReport Explorer::Run() {
  ExploreReport report;
  report.clock = settings_.clock;
  if (!scratch_.ok()) {
    report.failure = "no scratch folder for the game's writes";
    return report;
  }
  started_ = std::chrono::steady_clock::now();
  // The game's own files are read once; only its writes folder is opened turn by turn.
  files_ = std::make_unique<FileTable>(GameFolder(
      std::make_shared<RememberedSource>(folder_.source()), folder_.root(), scratch_.writes()));
  inventory_ = TakeScriptInventory(folder_);
  fresh_.push_back(std::string());
  tried_fresh_.insert(std::string());
  for (;;) {
    try {
      if (!fresh_.empty()) {
        const std::string input = std::move(fresh_.front());
        fresh_.pop_front();
        try {
          MakeFreshGame();
        } catch (const RunTimeError& e) {
          report.failure = Cp437ToUtf8(e.what(), false);
          return report;
        }
        BeginTurn(-1, input);
        const GameEnd end = PlayGame(*game_, false);
        EndTurn(end == GameEnd::kGameEnded ? TurnEnd::kEnded : TurnEnd::kGivenUp);
      } else {
        if (!game_) break;
        const GameEnd end = PlayGame(*game_, true);
        EndTurn(end == GameEnd::kGameEnded ? TurnEnd::kEnded : TurnEnd::kGivenUp);
      }
    } catch (const ExploreStop&) {
      break;
    } catch (const FreshStartWanted&) {
      continue;
    } catch (const TurnGivenUp&) {
      EndTurn(TurnEnd::kGivenUp);
    } catch (const RunTimeError& e) {
      EndTurn(TurnEnd::kError, Cp437ToUtf8(e.what(), false));
    } catch (const PictureRefused& e) {
      EndTurn(TurnEnd::kError, Cp437ToUtf8(e.what(), false));
    }
  }
  if (files_) files_->CloseAll();
  if (settings_.coverage != nullptr) settings_.coverage->WatchWorld(nullptr);
  return Report();
}

ExploreReport Explorer::Report() {
  ExploreReport report;
  report.clock = settings_.clock;
  report.seconds = Seconds();
  report.states = static_cast<int64_t>(nodes_.size());
  report.turns = turns_;
  report.whole = whole_;
  report.target_input = target_input_;
  for (const auto& [location, input] : places_)
    report.places.push_back({input, {}, location, false});
  if (game_) {
    for (int location = 1; location <= game_->world.location_count; ++location) {
      if (places_.count(location) == 0) report.unreached_places.push_back(location);
    }
  }
  const std::vector<ScriptCoverage::FileCounts> counts = coverage_.Counts();
  for (const ScriptFileInventory& file : inventory_.files) {
    const ScriptCoverage::FileCounts* seen = nullptr;
    for (const ScriptCoverage::FileCounts& c : counts) {
      if (SameDosName(c.name, file.name)) seen = &c;
    }
    for (int line : file.command_lines) {
      if (seen == nullptr || seen->lines.count(line) == 0)
        report.unrun_lines.emplace_back(file.name, line);
    }
    for (const auto& [label, line] : file.labels) {
      if (seen == nullptr || seen->labels.count(label) == 0) {
        report.unreached_labels.emplace_back(file.name, label);
      }
    }
  }
  for (const std::string& message : error_order_) {
    report.errors.push_back({errors_[message], message, 0, false});
  }
  for (const std::string& where : ending_order_) report.endings.push_back(endings_[where]);
  for (const std::string& input : dead_ends_) report.dead_ends.push_back({input, {}, 0, false});
  return report;
}

}  // namespace

std::optional<ExploreTarget> ParseWarpTarget(const std::string& text) {
  ExploreTarget target;
  if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos) {
    if (text.size() > 9) return std::nullopt;
    target.location = std::stoi(text);
    if (target.location < 1) return std::nullopt;
    return target;
  }
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return std::nullopt;
  target.file = Utf8ToCp437(text.substr(0, colon));
  Text label = Utf8ToCp437(text.substr(colon + 1));
  // The label as the script writes it, its dots given or not.
  if (label.front() != '.') label = "." + label;
  if (label.size() < 2 || label.back() != '.') label += ".";
  if (label.size() < 3) return std::nullopt;
  target.label = label;
  return target;
}

ExploreReport ExploreGame(const GameFolder& folder, const ExploreSettings& settings) {
  Explorer explorer(folder, settings);
  return explorer.Run();
}

}  // namespace candil
