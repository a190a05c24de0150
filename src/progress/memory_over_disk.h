#pragma once
// The disk of a run that must write nothing of the game's: another Candil is playing
// it. The kept games and the autosaves on the disk are read as ever; what this run
// writes (a game kept with /guardar) stays in memory over them until the run ends.

#include <memory>

#include "progress/progress_disk.h"

namespace candil {

std::unique_ptr<ProgressDisk> MakeMemoryOverDisk(std::shared_ptr<ProgressDisk> disk);

}  // namespace candil
