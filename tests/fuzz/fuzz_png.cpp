// PNG decoding from memory: any bytes give either nothing or a pixel map
// whose pixel array matches its size.
#include <cstddef>
#include <cstdint>

#include <glyphconsole/platform/pixelmap.h>
#include "fuzz_support.h"

using namespace glyphconsole;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto image = platform::DecodePng(data, size);
  if (image) {
    fuzz::Check(image->width > 0 && image->height > 0);
    fuzz::Check(image->argb.size() ==
                static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height));
    if (!image->has_alpha) {
      for (const std::uint32_t p : image->argb) fuzz::Check((p >> 24) == 0xFF);
    }
  }
  return 0;
}
