#pragma once
// The half-written files a replace leaves when the program is killed between writing and
// renaming (".NAME.new<pid>-<n>", beside the file they would have replaced).

#include <filesystem>

namespace candil {

// Removes from `folder` (not beneath it) the temporaries of Candil's own naming that no
// running program can still be writing: older than this process, and made by a process
// that is gone (or whose number has since gone to a newer process). Anything else, any
// file not of that naming, and a folder that is not there are left alone. Returns how
// many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& folder);

}  // namespace candil
