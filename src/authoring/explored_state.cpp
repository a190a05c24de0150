/*
 * Boils a game's state down to a list of atoms, each a hashed variable and its value, and boils
 * such a list down to one number. StateAtoms walks the world, the memory window, the open files,
 * the script reader and the written files in a fixed order. That order is a contract: the list
 * hash depends on it, and the explorer finds the place, the objects and the written files by their
 * position. MixHash is the step that joins the numbers throughout.
 */
#include "authoring/explored_state.h"

#include <cstring>
#include <functional>
#include <string_view>

namespace candil {

namespace {

// The kinds of variable, so that register 3 and object 3 are different atoms.
enum Kind : uint64_t {
  kLocation = 1,
  kObjectRow,
  kObjectName,
  kObjectDescription,
  kLocationText,
  kExit,
  kInteger,
  kText,
  kMask,
  kActivation,
  kLooks,
  kTables,
  kMemory,
  kOpenFile,
  kReader,
  kWritten,
};

// The standard library promises equal results only within one run of the program, so these hashes
// must not be stored and compared with those of another run.
uint64_t TextHash(std::string_view text) { return std::hash<std::string_view>{}(text); }

uint64_t BytesHash(const uint8_t* bytes, std::size_t size) {
  // Word by word: the memory window's 64 KB are hashed every turn.
  uint64_t h = 0x9E3779B97F4A7C15ull ^ size;
  std::size_t i = 0;
  // Whole words first, then the bytes left over: 20 bytes make two words and four single bytes.
  // The copy through memcpy allows any alignment of `bytes`.
  for (; i + 8 <= size; i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes + i, 8);
    h = (h ^ word) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 29;
  }
  for (; i < size; ++i) h = (h ^ bytes[i]) * 0x100000001B3ull;
  return h;
}

uint64_t NumberBits(Number value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

class AtomList {
 public:
  // The vector is emptied here, so a caller can pass the same one for state after state.
  explicit AtomList(std::vector<StateAtom>& atoms) : atoms_(atoms) { atoms_.clear(); }
  void Add(Kind kind, uint64_t index, uint64_t value) {
    atoms_.push_back({MixHash(kind, index), value});
  }

 private:
  std::vector<StateAtom>& atoms_;
};

}  // namespace

uint64_t MixHash(uint64_t a, uint64_t b) {
  // The order of the arguments counts, so a chain of calls tells the same values apart when they
  // come in another order. Each step can be undone (odd factors, shifts folded back in), so with
  // one argument fixed, two different values of the other cannot give the same result.
  uint64_t h = a * 0x9E3779B97F4A7C15ull + b + 0x632BE59BD9B4E019ull;
  h ^= h >> 31;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 27;
  h *= 0x94D049BB133111EBull;
  return h ^ (h >> 31);
}

uint64_t HashOfAtom(const StateAtom& atom) { return MixHash(atom.variable, atom.value); }

uint64_t HashOfAtoms(const std::vector<StateAtom>& atoms, std::size_t count) {
  // Starting from the count keeps lists of different lengths apart. The explorer passes the size
  // less the number of written files to get the hash of the world alone.
  uint64_t h = count;
  for (std::size_t i = 0; i < count && i < atoms.size(); ++i) h = MixHash(h, HashOfAtom(atoms[i]));
  return h;
}

uint64_t HashOfAtoms(const std::vector<StateAtom>& atoms) {
  return HashOfAtoms(atoms, atoms.size());
}

uint64_t MemoryHash(const Game& game) {
  const std::vector<uint8_t>& data = game.memory.data_area();
  const MemoryWindow::HiddenBytes& hidden = game.memory.hidden_bytes();
  return MixHash(BytesHash(data.data(), data.size()), BytesHash(hidden.data(), hidden.size()));
}

void StateAtoms(const Game& game, const GameWrites& writes, bool fine, const uint64_t* memory,
                std::vector<StateAtom>& atoms) {
  AtomList out(atoms);
  const WorldModel& w = game.world;
  // The place must stay the first atom and the object rows must follow it at once: Explorer::Queue
  // reads the front as the place, and takes atom 3 for object 3.
  out.Add(kLocation, 0, NumberBits(w.CurrentLocation));
  if (w.ObjectTable.exists()) {
    for (int64_t i = w.ObjectTable.first(); i <= w.ObjectTable.last(); ++i) {
      const ObjectRow& row = w.ObjectTable.at(i);
      uint64_t h = 0;
      for (Number cell : row) h = MixHash(h, NumberBits(cell));
      out.Add(kObjectRow, static_cast<uint64_t>(i), h);
    }
  }
  auto texts = [&](Kind kind, const IndexedTable<Text>& table) {
    if (!table.exists()) return;
    for (int64_t i = table.first(); i <= table.last(); ++i) {
      const Text& text = table.at(i);
      // An empty text makes no atom. The others keep their own index, so a text that moves to
      // another row still changes the state.
      if (!text.empty()) out.Add(kind, static_cast<uint64_t>(i), TextHash(text));
    }
  };
  texts(kObjectName, w.ObjectNames);
  texts(kObjectDescription, w.ObjectDescriptions);
  texts(kLocationText, w.LocationTable);
  texts(kText, w.GeneralTextTable);
  for (std::size_t d = 0; d < w.ExitTables.size(); ++d) {
    const IndexedTable<Number>& exits = w.ExitTables[d];
    if (!exits.exists()) continue;
    for (int64_t i = exits.first(); i <= exits.last(); ++i) {
      // The table goes in the upper 32 bits and the entry in the lower: table 2, entry 5 gives 2 *
      // 4294967296 + 5, which no other pair shares.
      out.Add(kExit, d << 32 | static_cast<uint64_t>(i), NumberBits(exits.at(i)));
    }
  }
  if (w.GeneralIntTable.exists()) {
    const std::vector<int16_t>& integers = w.GeneralIntTable.entries();
    // Fine and coarse lists of the same state hash differently, so only lists made with the same
    // setting can be compared. The cast to uint16_t makes -1 count as 65535 instead of spreading
    // its sign over 64 bits.
    if (fine) {
      for (std::size_t i = 0; i < integers.size(); ++i) {
        if (integers[i] != 0) out.Add(kInteger, i, static_cast<uint16_t>(integers[i]));
      }
    } else {
      out.Add(kInteger, 0,
              BytesHash(reinterpret_cast<const uint8_t*>(integers.data()), integers.size() * 2));
    }
  }
  if (w.MaskTable.exists()) {
    for (int64_t i = w.MaskTable.first(); i <= w.MaskTable.last(); ++i) {
      const MaskRow& row = w.MaskTable.at(i);
      if (row.name.empty() && row.element.empty() && row.kind.empty()) continue;
      out.Add(kMask, static_cast<uint64_t>(i),
              MixHash(TextHash(row.name), MixHash(TextHash(row.element), TextHash(row.kind))));
    }
  }
  out.Add(kMask, 0, static_cast<uint64_t>(w.MaskCount));
  for (std::size_t i = 0; i < w.ActivationMode.size(); ++i) {
    out.Add(kActivation, i, NumberBits(w.ActivationMode[i]));
  }
  uint64_t looks = MixHash(NumberBits(w.TextColour), NumberBits(w.GraphicsMode));
  // PrintMode is left out: every E, E_ and location display sets it before the object
  // listing that reads it, so at a prompt it tells nothing, yet it differs after a turn
  // that printed and one that showed the place, doubling every state.
  looks = MixHash(looks, TextHash(w.TitleLine.text));
  looks = MixHash(looks,
                  MixHash(NumberBits(w.TitleLine.foreground), NumberBits(w.TitleLine.background)));
  looks = MixHash(looks, w.TitleLine.at_bottom);
  out.Add(kLooks, 0, looks);
  // Tables a script seldom changes, one atom each.
  uint64_t tables = 0;
  for (const Text& word : w.CommandWords) tables = MixHash(tables, TextHash(word));
  for (const std::vector<Text>& key : w.MessageTable) {
    for (const Text& text : key) tables = MixHash(tables, TextHash(text));
  }
  for (const IndexedTable<VocabularyRow>* vocabulary : {&w.NounTable, &w.VerbTable}) {
    if (!vocabulary->exists()) continue;
    for (int64_t i = vocabulary->first(); i <= vocabulary->last(); ++i) {
      for (const Text& cell : vocabulary->at(i)) tables = MixHash(tables, TextHash(cell));
    }
  }
  out.Add(kTables, 0, tables);
  // Being on the screen is part of the variable, so the same bytes shown and not shown are two
  // states.
  out.Add(kMemory, game.memory.on_screen(), memory != nullptr ? *memory : MemoryHash(game));
  for (int number = 1; number <= 255; ++number) {
    if (!game.files.IsOpen(number)) continue;
    const FileMode mode = game.files.ModeOf(number);
    uint64_t h = MixHash(TextHash(game.files.NameOf(number)), static_cast<uint64_t>(mode));
    // Only a file open for input has its position counted: the same file read up to another point
    // gives other data next.
    if (mode == FileMode::kInput) {
      h = MixHash(h, game.files.Input(number).position());
    }
    out.Add(kOpenFile, static_cast<uint64_t>(number), h);
  }
  uint64_t reader =
      MixHash(static_cast<uint64_t>(game.reader.file_number), TextHash(game.reader.file_name));
  for (const Text& slot : game.reader.includes.slots()) reader = MixHash(reader, TextHash(slot));
  reader = MixHash(reader, game.SideInputOpen * 2 + game.SideOutputOpen);
  out.Add(kReader, 0, reader);
  // One atom for each file, and these must stay last, because the explorer cuts off as many atoms
  // as there are files. The map is sorted by name, so the order in which the game wrote them does
  // not matter.
  for (const auto& [name, bytes] : writes) out.Add(kWritten, TextHash(name), TextHash(bytes));
}

}  // namespace candil
