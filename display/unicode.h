/// @file
/// Text in UTF-8 for glyph sheets in code page 437's order (the library's
/// default sheets are): one table maps Unicode characters to glyphs and back.
#pragma once

// A lower layer of the library may not include this (cmake/library.cmake).
#if defined(GLYPHCONSOLE_LAYER) && GLYPHCONSOLE_LAYER < 2
#error "the display layer is above the layer being built"
#endif

#include <cstdint>
#include <string>
#include <string_view>

#include "strings.h"

namespace glyphconsole::display {

/// The glyph drawn for a character the table lacks and for bytes that are not
/// UTF-8: "?", as encoders to code page 437 commonly substitute.
inline constexpr std::uint8_t ReplacementGlyph = '?';

/// Reads UTF-8 one character at a time. Bytes that are not UTF-8 (a stray
/// continuation byte, a sequence cut short, an overlong form, a surrogate, a
/// value past U+10FFFF) read as U+FFFD, one for each maximal part that could
/// have begun a character, as Unicode recommends; reading never goes past the
/// end of the input.
class Utf8Reader {
 public:
  /// A reader of utf8, which must outlive it.
  /// @param utf8 the text to read
  explicit Utf8Reader(std::string_view utf8) : rest_(utf8) {}
  /// Whether every character has been read.
  /// @return true at the end
  bool AtEnd() const { return rest_.empty(); }
  /// The next character, U+FFFD for an ill-formed part; only when !AtEnd().
  /// @return the character
  char32_t Next();

 private:
  std::string_view rest_;
};

/// The glyph of Unicode character c in the table for code page 437's order:
/// - U+0000 is glyph 0 and U+0020 to U+007E (ASCII) their own numbers;
/// - the pictures code page 437 puts on 1 to 31 and 127 (☺ ☻ ♥ … ▲ ▼, ⌂);
/// - 128 to 254 as the standard mapping of code page 437 has them: Latin-1
///   letters and signs (Ç ü é … ¿ ¬ ½ « »), shades and box drawing (░ ▒ ▓
///   │ ┤ ╡ … ╔ ═ ╗ … █ ▄ ▌ ▐ ▀), Greek and mathematical symbols (α ß Γ π Σ σ
///   µ τ Φ Θ Ω δ ∞ φ ε ∩ ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈ ° ∙ · √ ⁿ ² ■); glyph 159 is ƒ (the
///   default sheets draw a flag there instead);
/// - look-alikes: β → 225 (ß), μ → 230 (µ), Ω (ohm sign) → 234, ϕ → 237,
///   ∈ → 238;
/// - `"\n"` → 255, the line break of the text functions, and U+00A0 (no-break
///   space, 255 in code page 437) → 32, which looks the same;
/// - ReplacementGlyph for everything else, other control characters included.
/// @param c the character
/// @return its glyph
std::uint8_t GlyphOf(char32_t c);
/// The character that glyph g stands for in that table: GlyphOf(CharacterOf(g))
/// is g for every glyph (255 is `"\n"`).
/// @param g the glyph
/// @return its character
char32_t CharacterOf(std::uint8_t g);

/// The text of glyphs for the UTF-8 utf8, GlyphOf of each character: what the
/// text functions draw for it (`"\n"` becoming their line break 255).
/// @param utf8 the text in UTF-8
/// @return the glyphs
text GlyphText(std::string_view utf8);
/// UTF-8 for a text of glyphs, CharacterOf each character's low 8 bits.
/// @param glyphs the glyphs
/// @return the text in UTF-8
std::string Utf8Text(const text& glyphs);

}  // namespace glyphconsole::display
