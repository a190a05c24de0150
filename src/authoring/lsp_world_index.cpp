/*
 * Builds the index of base.i in several passes over the same bytes, each with a reader of its own.
 * LoadWorld goes first and a recorder notes where sections begin; a second pass reads the whole
 * file as text fields and matches their starts with those places. The vocabulary and the command
 * words are then read from their sections' places. Because the passes are apart, a file the loader
 * gives up on still shows its fields and the sections met before.
 */
#include "authoring/lsp_world_index.h"

#include <memory>

#include "authoring/world_reading.h"
#include "core/errors.h"
#include "core/field_reader.h"
#include "core/files.h"
#include "core/world_loader.h"

namespace candil {

namespace {

// The rows the loader reads at most for each table (beyond them it reads none).
constexpr int64_t kNounRows = 2730;
constexpr int64_t kVerbRows = 4095;

// The positions before and after the read bound the field, and PlaceItem sets the item's places
// from them.
ScriptItem ReadField(const std::string& bytes, InputBytes& in, bool number) {
  const std::size_t from = in.position();
  ScriptItem item;
  if (number) {
    FieldReader::ReadNumber(in);
  } else {
    item.value = FieldReader::ReadText(in);
  }
  PlaceItem(bytes, from, in.position(), item);
  if (number) item.value = bytes.substr(item.value_begin, item.value_end - item.value_begin);
  return item;
}

void IndexVocabulary(const std::string& bytes, std::size_t position, BaseIndex& index) {
  InputBytes in(std::make_shared<const std::string>(bytes), "base.i");
  in.Seek(position);
  try {
    // The section's place is that of its keyword, which is read and dropped here; the two counts
    // follow it.
    FieldReader::ReadText(in);
    const int64_t nouns = RoundHalfEven(FieldReader::ReadNumber(in));
    const int64_t verbs = RoundHalfEven(FieldReader::ReadNumber(in));
    for (const bool noun : {true, false}) {
      const int64_t rows = noun ? nouns : verbs;
      // Only this table is skipped: the reader has not moved, so the other one is read from the
      // same place.
      if (rows < 0 || rows > (noun ? kNounRows : kVerbRows)) continue;
      for (int row = 1; row <= rows; ++row) {
        VocabularyEntry entry{noun, row, {}};
        for (ScriptItem& word : entry.words) word = ReadField(bytes, in, false);
        // Reached only when all the row's words were read, so a row the file's end cuts short is
        // left out.
        index.vocabulary.push_back(std::move(entry));
      }
    }
  } catch (const RunTimeError&) {
    // The file ends inside the section: the rows read so far are all there are.
  }
}

void IndexCommandWords(const std::string& bytes, std::size_t position, BaseIndex& index) {
  InputBytes in(std::make_shared<const std::string>(bytes), "base.i");
  in.Seek(position);
  try {
    FieldReader::ReadText(in);
    // The number of words comes from the world's table; the file gives no count here as it does
    // for the vocabulary.
    for (std::size_t i = 0; i < index.world.CommandWords.size(); ++i) {
      index.command_words.push_back(ReadField(bytes, in, false));
    }
  } catch (const RunTimeError&) {
    // Fewer words than the table has: the loader stops there too.
  }
}

}  // namespace

BaseIndex IndexBase(const std::string& bytes) {
  BaseIndex index;
  SectionRecorder recorder;
  {
    InputBytes in(std::make_shared<const std::string>(bytes), "base.i");
    try {
      LoadWorld(index.world, in, recorder);
      // Set only once the whole load came through; a throw passes it by.
      index.world_loaded = true;
    } catch (const RunTimeError&) {
      // The checker says why; the sections met so far still show.
    }
  }
  InputBytes in(std::make_shared<const std::string>(bytes), "base.i");
  std::size_t next_section = 0;
  try {
    while (!in.AtEnd()) {
      const std::size_t from = in.position();
      ScriptItem field = ReadField(bytes, in, false);
      // Both lists run forward, so one cursor is enough. A recorded place that is no field's start
      // is passed over, or it would hold up all that follow.
      while (next_section < recorder.sections.size() &&
             recorder.sections[next_section].position < from) {
        ++next_section;
      }
      if (next_section < recorder.sections.size() &&
          recorder.sections[next_section].position == from) {
        index.section_fields.push_back(index.fields.size());
        index.sections.push_back(
            {recorder.sections[next_section].keyword, index.fields.size(), field.begin, 0});
      }
      index.fields.push_back(std::move(field));
    }
  } catch (const RunTimeError&) {
    // Trailing blanks: nothing more to show.
  }
  // Ends can be set only when all begins are known: begins 0, 40 and 90 in 120 bytes give ends 40,
  // 90 and 120.
  for (std::size_t i = 0; i < index.sections.size(); ++i) {
    index.sections[i].end =
        i + 1 < index.sections.size() ? index.sections[i + 1].begin : bytes.size();
  }
  for (const SectionPlace& section : recorder.sections) {
    if (section.keyword == "VOCABULARIO") IndexVocabulary(bytes, section.position, index);
    if (section.keyword == "COMANDOS") IndexCommandWords(bytes, section.position, index);
  }
  return index;
}

}  // namespace candil
