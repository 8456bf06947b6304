// Compiled as part of the display layer, which may not use the console layer:
// the build must refuse this include.
#include <glyphconsole/console/tilemap.h>
