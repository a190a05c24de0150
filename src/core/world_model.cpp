/*
 * Gives message keys their empty texts and switches commands on.
 */
#include "core/world_model.h"

namespace candil {

WorldModel::WorldModel() {
  for (int k = 0; k < 15; ++k) MessageTable[k].assign(kMessageTextCounts[k], Text());
  ActivationMode.fill(1);
}

}  // namespace candil
