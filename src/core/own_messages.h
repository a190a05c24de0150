#pragma once
// Candil's own messages - its questions, notices and the answers to its commands - as
// opposed to the old system's texts ("Redo from start", the run-time errors), which stay
// exactly as the games expect them. Message ids are the English texts; a catalogue turns
// them into the player's language. None of these ever enters the game's screen model.

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace candil {

// `english` in the player's language (English itself when no catalogue has it).
std::string Tr(const char* english);

// The folder the catalogues are read from, which a confined process must still read:
// the catalogue is opened at the first message. Empty where none is read.
std::filesystem::path OwnMessagesFolder();

// `pattern` with each "{}" replaced by the next of `values`, in order; a translated
// pattern may not reorder them, so keep one placeholder per clause.
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values);

}  // namespace candil
