// Compiled as part of the toolkit, the lowest layer, which may not use the
// platform layer: the build must refuse this include.
#include <glyphconsole/platform/random.h>
