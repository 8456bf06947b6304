// Splits one settings line into a keyword and up to ten argument words.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "strings.h"

namespace display {

inline std::uint8_t TokenLimit = 10;
inline std::vector<text> TokenWords;  // made by InitTokenizer
inline std::uint8_t TokenCount = 0;
extern const text TokenCharacters;
extern const text CommentMarker;

// Creates TokenWords; runs once.
void InitTokenizer();

// Returns the keyword and leaves the arguments in TokenWords/TokenCount.
// `where` only serves the warning shown for an unterminated quote.
text TokenizeLine(const text& line, const text& where);

}  // namespace display
