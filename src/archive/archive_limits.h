#pragma once
// How far an archive may go before it is taken for a damaged or a hostile one (a zip
// bomb). A game of the old system is a few hundred files of a few hundred kilobytes at
// most; anything far beyond is refused before a byte of it is unpacked.
//
// The browser page unpacks its .zip games itself and must refuse exactly what the
// program refuses: its build reads these lines (src/app/web/CMakeLists.txt).
// Keep each as `kName = integer expression;` of plain numbers and <<.

#include <cstdint>

namespace candil {

inline constexpr std::uint64_t kMaxArchiveEntries = 20000;  // files and folders alike
inline constexpr std::uint64_t kMaxEntryBytes = 64u << 20;
inline constexpr std::uint64_t kMaxArchiveBytes = 512u << 20;  // all entries unpacked
// A game's names are short DOS names a few folders deep. Bounding each name bounds the
// folder tree too: without it a small archive of long names (a few hundred names of
// thousands of folders each) costs gigabytes of folder nodes before the first screen;
// within these the tree is at most a few kilobytes an entry.
inline constexpr std::uint64_t kMaxEntryNameBytes = 512;
inline constexpr std::uint64_t kMaxEntryDepth = 16;  // folders and the file's own name

}  // namespace candil
