#pragma once
// The files the user named on the command line for a run to write (--screenshot, --map,
// --coverage, a converted picture...). They are opened, and made when missing, before
// the process confines itself, and written later through the descriptor kept then: the
// confined process can no longer open them by name, and needs no right to their folders.

#include <filesystem>
#include <string_view>

namespace candil {

// Opens `path` for writing, making it when it is not there; its bytes stay as they are
// until it is written. False when it cannot be had (errno says why).
bool OpenNamedOutput(const std::filesystem::path& path);

// Makes `bytes` the whole of `path`: through the descriptor OpenNamedOutput kept for it,
// else by its name (a run that is not confined). False when it cannot be written.
bool WriteNamedOutput(const std::filesystem::path& path, std::string_view bytes);

// Forgets every descriptor kept (for tests, and for a run that ends).
void CloseNamedOutputs();

}  // namespace candil
