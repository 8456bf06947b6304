#include <glyphconsole/display/unicode.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace glyphconsole::display {
namespace {

std::u32string ReadAll(const std::string& utf8) {
  std::u32string out;
  Utf8Reader in(utf8);
  while (!in.AtEnd()) out.push_back(in.Next());
  return out;
}

TEST(Utf8Reader, DecodesEachLengthAndReplacesEachMaximalIllFormedPart) {
  const std::vector<std::pair<std::string, std::u32string>> cases = {
      {"", U""},
      {"A\x7F", U"A\x7F"},
      {"\xC3\xA9", U"\u00E9"},              // é
      {"\xE2\x82\xAC", U"\u20AC"},          // €
      {"\xF0\x9F\x98\x80", U"\U0001F600"},  // four bytes
      {"\xF4\x8F\xBF\xBF", U"\U0010FFFF"},  // the last character
      {"\x80"
       "A",
       U"\uFFFDA"},  // stray continuation byte
      {"\xC3"
       "A",
       U"\uFFFDA"},  // cut short before an ASCII byte
      {"\xE2\x82"
       "A",
       U"\uFFFDA"},             // two bytes of three: one replacement
      {"\xE2\x82", U"\uFFFD"},  // cut short by the end
      {"\xF0\x9F\x98", U"\uFFFD"},
      {"\xC0\x80", U"\uFFFD\uFFFD"},                      // overlong: C0 can begin nothing
      {"\xE0\x80\x80", U"\uFFFD\uFFFD\uFFFD"},            // overlong three-byte form
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // a surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
      {"\xF5\xFF", U"\uFFFD\uFFFD"},
      {std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
  };
  for (const auto& [bytes, want] : cases) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    EXPECT_EQ(ReadAll(bytes), want);
  }
}

TEST(GlyphTable, MapsCodePage437AndItsLookAlikes) {
  // The text the consumer test writes, and one of each kind of the table.
  EXPECT_EQ(GlyphText("é€→ ╔═╗"), (text{130, '?', 26, 32, 201, 205, 187}));
  const std::vector<std::pair<char32_t, int>> cases = {
      {U'A', 65},      {U'~', 126},     {U'\0', 0},  {U'☺', 1},    {U'▼', 31},  {U'⌂', 127},
      {U'Ç', 128},     {U'ÿ', 152},     {U'ƒ', 159}, {U'░', 176},  {U'█', 219}, {U'α', 224},
      {U'ß', 225},     {U'β', 225},     {U'µ', 230}, {U'μ', 230},  {U'Ω', 234}, {0x2126, 234},
      {U'ϕ', 237},     {U'∈', 238},     {U'■', 254}, {U'\n', 255}, {0xA0, 32},  {U'\t', '?'},
      {U'\r', '?'},    {0x7F, '?'},     {0x80, '?'}, {U'€', '?'},  {U'Ā', '?'}, {0xFFFD, '?'},
      {0x10FFFF, '?'}, {0x110000, '?'},
  };
  for (const auto& [c, glyph] : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c));
    EXPECT_EQ(GlyphOf(c), glyph);
  }
}

TEST(GlyphTable, EveryGlyphHasItsCharacterAndUtf8RoundTrips) {
  text all;
  for (int g = 0; g < 256; ++g) {
    EXPECT_EQ(GlyphOf(CharacterOf(static_cast<std::uint8_t>(g))), g) << g;
    all.push_back(static_cast<char16_t>(g));
  }
  EXPECT_EQ(GlyphText(Utf8Text(all)), all);
  EXPECT_EQ(Utf8Text(u"\x82\x1A \xC9\xFF"), "é→ ╔\n");
  // Characters past 255 are read as their low 8 bits, as the text functions draw them.
  EXPECT_EQ(Utf8Text(text(1, char16_t{0x141})), "A");
}

}  // namespace
}  // namespace glyphconsole::display
