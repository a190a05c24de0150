#pragma once
// A script read as the interpreter reads it, without playing: from aventura.i, item by
// item through the command table, into each file CARGA names (once each, where CARGA
// stands). For the tools that look at what a script holds: --check and --words.

#include <string>

#include "core/errors.h"
#include "core/files.h"
#include "core/text.h"
#include "script/command_schema.h"

namespace candil {

// Where an item stands and which command reads it.
struct ItemPlace {
  const Text& file;
  int line;
  const Text& keyword;
  const CommandParameter& parameter;
};

// Where an item stands in its file's bytes: from its first byte (a quote included) to
// its last, without the blanks and the separator around it.
struct ItemSpan {
  std::size_t begin = 0, end = 0;
};
// The item's span within [from, to), the bytes a field read took.
ItemSpan SpanOfItem(const std::string& bytes, std::size_t from, std::size_t to);

// What a walk reports; every call has a default that does nothing.
class ScriptWalkVisitor {
 public:
  virtual ~ScriptWalkVisitor() = default;
  // The item of the call being made: the item for the item calls, the command's own
  // for the calls about a command. Set by the walk before each call.
  ItemSpan item_span;
  // `file` is about to be walked; these are its bytes.
  virtual void FileStarts(const Text& file, const std::string& bytes) { (void)file, (void)bytes; }
  // An item that names no command.
  virtual void NoCommand(const Text& file, int line, const Text& item) {
    (void)file, (void)line, (void)item;
  }
  virtual void TextItem(const ItemPlace& place, const Text& item) { (void)place, (void)item; }
  virtual void NumberItem(const ItemPlace& place, Number item) { (void)place, (void)item; }
  // A command's items have all been read.
  virtual void CommandRead(const Text& file, int line, const ScriptCommand& command) {
    (void)file, (void)line, (void)command;
  }
  // CARGA names a file that is not there.
  virtual void IncludeMissing(const Text& file, int line, const Text& name) {
    (void)file, (void)line, (void)name;
  }
  // The walk of `file` is over: at its end (`error` null), or stopped by a run-time error
  // while the command `keyword` on `line` was read (`keyword` empty: between commands).
  virtual void FileEnds(const Text& file, int line, const Text& keyword,
                        const RunTimeError* error) {
    (void)file, (void)line, (void)keyword, (void)error;
  }
};

// Whether a word that `keyword` tests can match the player's upper-cased line. Most of
// the PREGUNTA family upper-cases its word first; PREGUNTA, PREGUNTA.**, **.PREGUNTA and
// lPREGUNTA compare it as written, so a lower-case letter a to z there never matches.
bool MatchesUpperCasedLine(const Text& keyword, const Text& word);

// Walks aventura.i of `folder` (when it is there) and what it includes.
void WalkScriptFiles(const GameFolder& folder, ScriptWalkVisitor& visitor);

}  // namespace candil
