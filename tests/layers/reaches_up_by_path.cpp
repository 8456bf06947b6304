// Compiled as part of the display layer, which may not use the console layer:
// the build must refuse this include even by a path past the include directory.
#include "../../console/tilemap.h"
