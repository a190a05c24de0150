#pragma once
// base.i read for a tool that plays nothing (--check, --map, --words): the world model
// and where each section begins, with no screen and no key waits.

#include <vector>

#include "authoring/check_findings.h"
#include "core/files.h"
#include "core/world_loader.h"
#include "core/world_model.h"

namespace candil {

// Records the sections base.i holds, doing nothing on the screen.
class SectionRecorder : public UnseenWorldSetup {
 public:
  using Section = SectionPlace;
  void SectionStarts(const Text& keyword, std::size_t position) override {
    sections.push_back({keyword, position});
  }
  std::vector<Section> sections;
};

// Loads base.i of `folder` into `world`. Throws RunTimeError, its place the line of
// base.i where loading stopped.
void ReadWorldForTool(const GameFolder& folder, WorldModel& world);

}  // namespace candil
