#include "app/candil_app.h"

namespace candil {

int RunCandil(int, char**) { return 0; }

}  // namespace candil
