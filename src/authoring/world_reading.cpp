/*
 * Opens base.i as file 1 and loads it into the caller's world, adding a place to errors that carry
 * none.
 */
#include "authoring/world_reading.h"

#include <string>

#include "core/errors.h"

namespace candil {

void ReadWorldForTool(const GameFolder& folder, WorldModel& world) {
  FileTable files{folder};
  try {
    files.Open(1, "base.i", FileMode::kInput);
  } catch (RunTimeError& e) {
    // Caught by reference, so the bare throw passes on the same error with its place.
    e.SetPlaceIfMissing("in base.i");
    throw;
  }
  InputBytes& in = files.Input(1);
  SectionRecorder recorder;
  try {
    LoadWorld(world, in, recorder);
  } catch (RunTimeError& e) {
    e.SetPlaceIfMissing(
        "in base.i line " +
        std::to_string(LineStarts(*in.bytes(), LineEnds::kEditor).LineOf(in.position())));
    throw;
  }
  files.CloseAll();
}

}  // namespace candil
