/// @file
/// Splits one settings line into a keyword and up to ten argument words.
#pragma once

// A lower layer of the library may not include this (cmake/library.cmake).
#if defined(GLYPHCONSOLE_LAYER) && GLYPHCONSOLE_LAYER < 2
#error "the display layer is above the layer being built"
#endif

#include <cstdint>
#include <string>
#include <vector>

#include "strings.h"

namespace glyphconsole::display {

/// The tokenizer's word slots.
/// Each global below names a field of tokenizer_state, so ResetTokenizer()
/// returns them all to their start values.
struct TokenizerState {
  std::uint8_t TokenLimit = 10;  ///< how many argument words a line can hold
  std::vector<text> TokenWords;  ///< the last line's argument words; made by InitTokenizer
  std::uint8_t TokenCount = 0;   ///< how many entries of TokenWords the last line filled
  bool initialised = false;      ///< InitTokenizer has run
};
/// The tokenizer's word slots, the module's one state; the globals below name its fields.
inline TokenizerState tokenizer_state;
/// @{
/// The field of tokenizer_state of the same name, by the name programs use.
inline std::uint8_t& TokenLimit = tokenizer_state.TokenLimit;
inline std::vector<text>& TokenWords = tokenizer_state.TokenWords;
inline std::uint8_t& TokenCount = tokenizer_state.TokenCount;
/// @}
/// Returns every field of tokenizer_state to its start value.
inline void ResetTokenizer() { tokenizer_state = TokenizerState{}; }
/// The characters kept outside double quotes: code 32 to 126 except the
/// comma, "<", "=", ">" and "?".
extern const text TokenCharacters;
/// What starts a comment: "//".
extern const text CommentMarker;

/// Creates TokenWords with TokenLimit empty entries; later calls do nothing.
void InitTokenizer();

/// Splits line into a keyword (returned: the text before the first blank,
/// tab or comma) and comma-separated, trimmed argument words (left in
/// TokenWords and TokenCount); "" for a comment line. Double quotes keep
/// commas and any character in a word; "//" starts a comment. An unclosed
/// quote shows a warning message box naming `where` (such as "on line 3 of
/// `data\graphics.txt`") and the line is still used.
/// @param line the line
/// @param where where the line is, for the warning
/// @return the keyword, or "" for a comment line
text TokenizeLine(const text& line, const text& where);

}  // namespace glyphconsole::display
