// The text rules every file of a game is read and written by: the field reader, the
// text-to-number rule, number texts, the record writer, code page 437 <-> UTF-8. The
// first byte chooses the rule; the rules that go both ways are checked both ways.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "core/errors.h"
#include "core/field_reader.h"
#include "core/files.h"
#include "core/text.h"
#include "fuzz_game.h"

namespace {

using namespace candil;

[[noreturn]] void Broken(const char* rule, std::string_view bytes) {
  std::fprintf(stderr, "\ntext rules: %s (%zu bytes)\n", rule, bytes.size());
  std::abort();
}

InputBytes BytesToRead(std::string_view bytes) {
  return InputBytes(std::make_shared<const std::string>(bytes), "fuzz");
}

// Fields of the kinds the bytes ask for, each byte a kind, until the end or an error.
void ReadFields(std::string_view kinds, std::string_view bytes) {
  InputBytes in = BytesToRead(bytes);
  try {
    for (std::size_t i = 0; !FieldReader::AtEnd(in); ++i) {
      const std::size_t before = in.position();
      switch (kinds.empty() ? 0 : kinds[i % kinds.size()] % 3) {
        case 0:
          FieldReader::ReadText(in);
          break;
        case 1:
          FieldReader::ReadNumber(in);
          break;
        default:
          FieldReader::ReadInteger(in);
          break;
      }
      if (in.position() == before) Broken("a field read took no byte", bytes);
    }
  } catch (const RunTimeError&) {
  }
}

// A number's text reads back as a number whose text is the same. Below the normal
// range a single has fewer digits than its text shows: there the number that the text
// reads back as is where it settles.
void NumberTexts(std::string_view bytes) {
  if (bytes.size() < sizeof(float)) return;
  Number value;
  std::memcpy(&value, bytes.data(), sizeof value);
  int16_t integer;
  std::memcpy(&integer, bytes.data(), sizeof integer);
  if (NumberOf(NumberText(integer)) != integer) Broken("an integer's text", bytes);
  // Numbers of the world are finite: a text beyond the range reads as "Overflow", and
  // so does arithmetic beyond it.
  if (!std::isfinite(value)) return;
  auto read_back = [&bytes](const Text& text) {
    try {
      return ToSingle(NumberOf(text));
    } catch (const RunTimeError&) {
      Broken("a number's text does not read back", bytes);
    }
  };
  const Text text = NumberText(value);
  const Number back = read_back(text);
  const Text settled = NumberText(back);
  if ((std::isnormal(value) || value == 0) && settled != text) {
    Broken("a number's text reads back as another", bytes);
  }
  if (read_back(settled) != back) Broken("a number read back does not settle", bytes);
}

// Texts and numbers written as one record read back as they were written.
void Records(std::string_view bytes) {
  std::vector<Text> texts;
  RecordWriter writer;
  std::size_t from = 0;
  while (from < bytes.size() && texts.size() < 16) {
    std::size_t to = bytes.find('\0', from);
    if (to == std::string_view::npos) to = bytes.size();
    Text text(bytes.substr(from, to - from));
    from = to + 1;
    // What a record cannot hold: its quotes, its line end, the end of a text file.
    std::erase_if(text, [](char c) { return c == '"' || c == '\r' || c == '\n' || c == 0x1A; });
    writer.Add(text);
    texts.push_back(std::move(text));
  }
  writer.Add(Number{0.5f});
  const std::string record = writer.Finish();
  InputBytes in = BytesToRead(record);
  try {
    for (const Text& text : texts) {
      if (FieldReader::ReadText(in) != text) Broken("a text of a record read back changed", bytes);
    }
    if (FieldReader::ReadNumber(in) != 0.5f) Broken("the number after the texts", bytes);
  } catch (const RunTimeError&) {
    Broken("a record did not read back", bytes);
  }
  if (!FieldReader::AtEnd(in)) Broken("a record left bytes behind", bytes);
}

// Every code page 437 text survives UTF-8; UTF-8 that was turned into code page 437
// once is a fixed point.
void CodePage(std::string_view bytes) {
  const Text cp437(bytes);
  if (Utf8ToCp437(Cp437ToUtf8(cp437, true)) != cp437) Broken("CP437 -> UTF-8 -> CP437", bytes);
  // Control bytes shown as their glyphs come back as the same bytes (a zero byte shows
  // as a blank: it has no glyph).
  Text shown = cp437;
  std::erase(shown, '\0');
  if (Utf8ToCp437(Cp437ToUtf8(shown, false)) != shown) Broken("CP437 -> glyphs -> CP437", bytes);
  const Text once = Utf8ToCp437(bytes);
  if (Utf8ToCp437(Cp437ToUtf8(once, true)) != once) Broken("UTF-8 -> CP437 twice", bytes);
  for (std::size_t pos = 0; pos < bytes.size();) DecodeUtf8(bytes, pos);
  try {
    NumberOf(bytes);
  } catch (const RunTimeError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::string_view rest = fuzz::AsText(data + 2, size - 2);
  switch (data[0] % 4) {
    case 0:
      ReadFields(rest.substr(0, data[1] % 8),
                 rest.substr(std::min<std::size_t>(data[1] % 8, rest.size())));
      break;
    case 1:
      NumberTexts(rest);
      break;
    case 2:
      Records(rest);
      break;
    default:
      CodePage(rest);
      break;
  }
  return 0;
}
