#include <glyphconsole/display/unicode.h>

#include <algorithm>
#include <array>
#include <cstddef>

namespace glyphconsole::display {
namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// The character of each glyph, in code page 437's order; 255 is the text
// functions' line break rather than the no-break space.
// clang-format off
constexpr std::array<char32_t, 256> kCharacters = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // ☺ ☻ ♥ ♦ ♣ ♠ •
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // ◘ ○ ◙ ♂ ♀ ♪ ♫ ☼
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // ► ◄ ↕ ‼ ¶ § ▬ ↨
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // ↑ ↓ → ← ∟ ↔ ▲ ▼
    0x20,   0x21,   0x22,   0x23,   0x24,   0x25,   0x26,   0x27,
    0x28,   0x29,   0x2A,   0x2B,   0x2C,   0x2D,   0x2E,   0x2F,
    0x30,   0x31,   0x32,   0x33,   0x34,   0x35,   0x36,   0x37,
    0x38,   0x39,   0x3A,   0x3B,   0x3C,   0x3D,   0x3E,   0x3F,
    0x40,   0x41,   0x42,   0x43,   0x44,   0x45,   0x46,   0x47,
    0x48,   0x49,   0x4A,   0x4B,   0x4C,   0x4D,   0x4E,   0x4F,
    0x50,   0x51,   0x52,   0x53,   0x54,   0x55,   0x56,   0x57,
    0x58,   0x59,   0x5A,   0x5B,   0x5C,   0x5D,   0x5E,   0x5F,
    0x60,   0x61,   0x62,   0x63,   0x64,   0x65,   0x66,   0x67,
    0x68,   0x69,   0x6A,   0x6B,   0x6C,   0x6D,   0x6E,   0x6F,
    0x70,   0x71,   0x72,   0x73,   0x74,   0x75,   0x76,   0x77,
    0x78,   0x79,   0x7A,   0x7B,   0x7C,   0x7D,   0x7E,   0x2302,  // ⌂
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // Ç ü é â ä à å ç
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // ê ë è ï î ì Ä Å
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // É æ Æ ô ö ò û ù
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // ÿ Ö Ü ¢ £ ¥ ₧ ƒ
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // á í ó ú ñ Ñ ª º
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // ¿ ⌐ ¬ ½ ¼ ¡ « »
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // ░ ▒ ▓ │ ┤ ╡ ╢ ╖
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // └ ┴ ┬ ├ ─ ┼ ╞ ╟
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // ╪ ┘ ┌ █ ▄ ▌ ▐ ▀
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // α ß Γ π Σ σ µ τ
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // Φ Θ Ω δ ∞ φ ε ∩
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x000A,  // ° ∙ · √ ⁿ ² ■ \n
};
// clang-format on

struct Entry {
  char32_t character;
  std::uint8_t glyph;
};

// Characters drawn with another character's glyph.
constexpr Entry kLookAlikes[] = {
    {0x00A0, 0x20}, {0x03B2, 0xE1}, {0x03BC, 0xE6}, {0x2126, 0xEA}, {0x03D5, 0xED}, {0x2208, 0xEE},
};

constexpr std::size_t kEntries = kCharacters.size() + std::size(kLookAlikes);

// Both lists sorted by character, for a binary search.
constexpr std::array<Entry, kEntries> kByCharacter = [] {
  std::array<Entry, kEntries> table{};
  std::size_t n = 0;
  for (std::size_t g = 0; g < kCharacters.size(); ++g) {
    table[n++] = {kCharacters[g], static_cast<std::uint8_t>(g)};
  }
  for (const Entry& e : kLookAlikes) table[n++] = e;
  std::sort(table.begin(), table.end(),
            [](const Entry& a, const Entry& b) { return a.character < b.character; });
  return table;
}();

}  // namespace

char32_t Utf8Reader::Next() {
  const auto byte = [this](std::size_t i) { return static_cast<unsigned char>(rest_[i]); };
  const unsigned lead = byte(0);
  if (lead < 0x80) {
    rest_.remove_prefix(1);
    return lead;
  }
  // The continuation bytes a lead byte takes, and the range the first of
  // them must lie in to rule out overlong forms, surrogates and values past
  // U+10FFFF.
  std::size_t need = 0;
  char32_t c = 0;
  unsigned low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1;
    c = lead & 0x1FU;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2;
    c = lead & 0x0FU;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3;
    c = lead & 0x07U;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    rest_.remove_prefix(1);
    return kReplacementCharacter;
  }
  std::size_t used = 1;
  while (used <= need && used < rest_.size()) {
    const unsigned b = byte(used);
    if (b < low || b > high) break;
    c = (c << 6U) | (b & 0x3FU);
    low = 0x80;
    high = 0xBF;
    ++used;
  }
  rest_.remove_prefix(used);
  return used == need + 1 ? c : kReplacementCharacter;
}

std::uint8_t GlyphOf(char32_t c) {
  if (c >= 0x20 && c <= 0x7E) return static_cast<std::uint8_t>(c);
  const auto* it =
      std::lower_bound(kByCharacter.begin(), kByCharacter.end(), c,
                       [](const Entry& e, char32_t wanted) { return e.character < wanted; });
  return it != kByCharacter.end() && it->character == c ? it->glyph : ReplacementGlyph;
}

char32_t CharacterOf(std::uint8_t g) { return kCharacters[g]; }

text GlyphText(std::string_view utf8) {
  text glyphs;
  glyphs.reserve(utf8.size());
  Utf8Reader in(utf8);
  while (!in.AtEnd()) glyphs.push_back(GlyphOf(in.Next()));
  return glyphs;
}

std::string Utf8Text(const text& glyphs) {
  std::string utf8;
  utf8.reserve(glyphs.size());
  for (const char16_t ch : glyphs) {
    const char32_t c = CharacterOf(static_cast<std::uint8_t>(ch & 0xFF));
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
      utf8 += static_cast<char>(0xC0 | (c >> 6));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      // The table holds nothing past the Basic Multilingual Plane.
      utf8 += static_cast<char>(0xE0 | (c >> 12));
      utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return utf8;
}

}  // namespace glyphconsole::display
