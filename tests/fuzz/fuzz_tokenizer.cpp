// One settings line through the tokenizer, as bytes (one character each, the
// way the settings file is read) or, when the first byte is odd, as 16-bit
// characters so that characters above 255 arrive too.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glyphconsole/display/strings.h>
#include <glyphconsole/display/tokenizer.h>
#include "fuzz_support.h"

using namespace glyphconsole;

namespace {

display::text Line(const std::uint8_t* data, std::size_t size) {
  display::text line;
  if (size > 0 && (data[0] & 1) != 0) {
    for (std::size_t i = 1; i + 1 < size; i += 2)
      line.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  } else {
    for (std::size_t i = 0; i < size; ++i) line.push_back(data[i]);
  }
  return line;
}

bool Trimmed(const display::text& s) { return s.empty() || (s.front() > u' ' && s.back() > u' '); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::InstallHeadless();
  display::InitTokenizer();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const display::text line = Line(data, size);
  const display::text keyword = display::TokenizeLine(line, u"on line 1 of fuzz");

  // The keyword keeps only token characters, never a quote.
  for (const char16_t ch : keyword)
    fuzz::Check(display::TokenCharacters.find(ch) != display::text::npos && ch != u'"');
  fuzz::Check(display::TokenWords.size() == display::TokenLimit);
  fuzz::Check(display::TokenCount <= display::TokenLimit);
  for (std::size_t i = 0; i < display::TokenCount; ++i)
    fuzz::Check(Trimmed(display::TokenWords[i]));

  display::TokenWords = std::vector<display::text>(display::TokenLimit);
  fuzz::InstallHeadless();
  return 0;
}
