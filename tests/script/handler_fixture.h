#pragma once
// The game fixture with the bare world the handler tests are written against: five
// locations, four objects, four noun rows and three verb rows of blanks, empty texts and
// messages, and `mask_rows` empty mask rows.

#include "support/game_fixture.h"

namespace candil::testing {

class HandlerTest : public GameTest {
 protected:
  static constexpr int kLocations = 5;
  static constexpr int kObjects = 4;

  HandlerTest() {
    clock().time = TimeOfDay{12, 34, 56, 78};
    BuildBareWorld(3);
  }

  void BuildBareWorld(int mask_rows) {
    WorldModel& w = world();
    w = WorldModel();
    w.location_count = kLocations;
    w.object_count = kObjects;
    w.counts_read = true;
    w.LocationTable.Create(1, kLocations + 2, Text());
    for (auto& exits : w.ExitTables) exits.Create(1, kLocations, 0);
    w.ObjectTable.Create(1, kObjects, ObjectRow{});
    w.ObjectNames.Create(1, kObjects, Text());
    w.ObjectDescriptions.Create(1, kObjects, Text());
    w.NounTable.Create(1, 4, VocabularyRow{"      ", "      ", "      ", "      "});
    w.VerbTable.Create(1, 3, VocabularyRow{"    ", "    ", "    ", "    "});
    w.GeneralIntTable.Create(1, 16381, 0);
    w.GeneralTextTable.Create(1, 256, Text());
    SetMaskRows(mask_rows);
    w.CurrentLocation = 2;
  }
};

}  // namespace candil::testing
