#pragma once
// Where the running binary's installed files are: found from the binary's own place
// (install_layout.h says where each lies relative to it), never from the prefix it was
// built for, which a relocated or merely unpacked package no longer has.

#include <filesystem>

#include "core/install_layout.h"

namespace candil {

// The folder `from_binary` (one of install_layout.h's) taken from the running binary's
// folder, lexically normal; empty when the binary cannot be found or that folder is not
// there (a binary run from its build tree).
std::filesystem::path InstalledFolder(const char* from_binary);

// InstalledFolder(from_binary), or for a binary run from its build tree, which has none,
// `in_build_tree`: where the build keeps the same files. Either counts only when `holds`
// says it holds what is looked for (by default, when it is a folder); empty when neither does.
std::filesystem::path InstalledOrBuildFolder(
    const char* from_binary, const std::filesystem::path& in_build_tree,
    bool (*holds)(const std::filesystem::path& folder) = nullptr);

}  // namespace candil
