/*
 * Tests the text helpers of strings.h: slicing, searching, padding, replacing, trimming, case
 * mapping, number formatting and parsing, and conversion to and from bytes. Positions are
 * one-based, and out-of-range positions or counts give empty or shortened results rather than
 * failing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <glyphconsole/display/strings.h>

namespace glyphconsole::display {
namespace {

TEST(DisplayStrings, MidTextCutsAtBothEnds) {
  struct Case {
    int pos, count;
    text want;
  };
  // MidText covers positions pos to pos + count - 1, kept within 1 to the length, and a count of
  // -1 runs to the end. At -1 with count 3 the range is -1..1, so only "a" is left; at -2 with
  // count 2 it is -2..-1, which is empty.
  const std::vector<Case> cases = {
      {2, 5, u"bc"}, {4, 1, u""},  {0, 2, u"a"},    {2, -1, u"bc"}, {1, 0, u""},  {-1, 3, u"a"},
      {-2, 2, u""},  {3, 1, u"c"}, {1, 99, u"abc"}, {3, -1, u"c"},  {4, -1, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "pos " << c.pos << " count " << c.count);
    EXPECT_EQ(MidText(u"abc", c.pos, c.count), c.want);
  }
  EXPECT_EQ(MidText(u"", 1, 1), u"");
  // The range runs from INT_MIN to INT_MIN + INT_MAX - 1, which is -2, so nothing of the text is
  // in it.
  EXPECT_EQ(MidText(u"abc", std::numeric_limits<int>::min(), std::numeric_limits<int>::max()), u"");
}

TEST(DisplayStrings, FindTextPositionsAreOneBased) {
  struct Case {
    text s, sub;
    int start, want;
  };
  // A result of 0 means not found. An empty pattern is found at start while start is no more than
  // length + 1 (4 for "abc"), so 5 gives 0. A start below 1 searches from 1.
  const std::vector<Case> cases = {
      {u"a//b", u"//", 1, 2},   {u"abc", u"x", 1, 0},     {u"abc", u"", 2, 2},
      {u"abc", u"", 4, 4},      {u"abc", u"", 5, 0},      {u"abc", u"", -3, 1},
      {u"abcabc", u"bc", 3, 5}, {u"abcabc", u"bc", 2, 2}, {u"abc", u"a", -5, 1},
      {u"abc", u"abcd", 1, 0},  {u"abc", u"c", 4, 0},     {u"", u"", 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToBytes(c.s + u" / " + c.sub) + " from " + std::to_string(c.start));
    EXPECT_EQ(FindText(c.s, c.sub, c.start), c.want);
  }
}

TEST(DisplayStrings, LeftRightAndPadding) {
  EXPECT_EQ(LeftText(u"abc", 2), u"ab");
  EXPECT_EQ(LeftText(u"abc", 9), u"abc");
  EXPECT_EQ(LeftText(u"abc", 0), u"");
  EXPECT_EQ(LeftText(u"abc", -1), u"");
  EXPECT_EQ(RightText(u"abc", 2), u"bc");
  EXPECT_EQ(RightText(u"abc", 9), u"abc");
  EXPECT_EQ(RightText(u"abc", -1), u"");
  EXPECT_EQ(PadRightText(u"ab", 4), u"ab  ");
  // Padding never lengthens a text past its width: PadRightText keeps the left end and PadLeftText
  // keeps the right end.
  EXPECT_EQ(PadRightText(u"abcd", 2), u"ab");
  EXPECT_EQ(PadRightText(u"ab", 0), u"");
  EXPECT_EQ(PadLeftText(u"ab", 4), u"  ab");
  EXPECT_EQ(PadLeftText(u"abcd", 2), u"cd");
  EXPECT_EQ(PadLeftText(u"ab", -3), u"");
}

TEST(DisplayStrings, ReplaceTextScansLeftToRightWithoutOverlap) {
  // The first two a's match and scanning resumes after them, so the third a stays. An empty
  // pattern changes nothing.
  EXPECT_EQ(ReplaceText(u"aaa", u"aa", u"b"), u"ba");
  EXPECT_EQ(ReplaceText(u"a.b.c", u".", u"--"), u"a--b--c");
  // The replacement is not scanned again.
  EXPECT_EQ(ReplaceText(u"xx", u"x", u"xx"), u"xxxx");
  EXPECT_EQ(ReplaceText(u"abc", u"", u"x"), u"abc");
  EXPECT_EQ(ReplaceText(u"abc", u"abc", u""), u"");
}

TEST(DisplayStrings, TrimTextDropsEveryControlCharacterAtTheEnds) {
  EXPECT_EQ(TrimText(u"\t a b \r\n"), u"a b");
  EXPECT_EQ(TrimText(u"\x01x\x1f"), u"x");
  EXPECT_EQ(TrimText(u"   "), u"");
  // Code 160 (no-break space) is above 32 and stays.
  EXPECT_EQ(TrimText(u"\u00a0x "), u"\u00a0x");
}

TEST(DisplayStrings, CaseConversionFollowsUnicodeAboveLatinRange) {
  EXPECT_EQ(LowerText(u"ABC xyz 09"), u"abc xyz 09");
  EXPECT_EQ(UpperText(u"abc XYZ 09"), u"ABC XYZ 09");
  EXPECT_EQ(LowerText(u"\u00c0\u00c9\u03a3"), u"\u00e0\u00e9\u03c3");
  // ÿ (U+00FF) upper-cases to U+0178, outside the Latin-1 range.
  EXPECT_EQ(UpperText(u"\u00e9\u00ff\u03c3"), u"\u00c9\u0178\u03a3");
  // Micro sign: above 180, so upper-cased to Greek capital mu; below 192, so
  // lower-casing leaves it.
  EXPECT_EQ(UpperText(u"\u00b5"), u"\u039c");
  EXPECT_EQ(LowerText(u"\u00b5"), u"\u00b5");
  // Sharp s has no single-character capital.
  EXPECT_EQ(UpperText(u"\u00df"), u"\u00df");

  // Pairs and odd ones of Latin Extended-A, Greek and Cyrillic, both ways.
  const text capitals = u"\u0100\u0139\u0178\u0386\u03a3\u03d8\u0401\u0416\u0462\u04c1\u0500";
  const text smalls = u"\u0101\u013a\u00ff\u03ac\u03c3\u03d9\u0451\u0436\u0463\u04c2\u0501";
  EXPECT_EQ(LowerText(capitals), smalls);
  EXPECT_EQ(UpperText(smalls), capitals);
  // One-way mappings: dotted capital I, dotless i, long s, final sigma.
  EXPECT_EQ(LowerText(u"\u0130"), u"i");
  EXPECT_EQ(UpperText(u"\u0131\u017f\u03c2"), u"IS\u03a3");
  // Between a pair's members and outside the covered scripts nothing moves.
  EXPECT_EQ(LowerText(u"\u0138\u0149\u00d7\u2160"), u"\u0138\u0149\u00d7\u2160");
  EXPECT_EQ(UpperText(u"\u00f7\u0482\u4e00"), u"\u00f7\u0482\u4e00");
}

TEST(DisplayStrings, HexAndBinaryDigits) {
  // Always eight digits, using the 32-bit two's complement pattern for negatives.
  EXPECT_EQ(HexText(-1), u"FFFFFFFF");
  EXPECT_EQ(HexText(255), u"000000FF");
  EXPECT_EQ(HexText(0x12AB), u"000012AB");
  EXPECT_EQ(HexText(std::numeric_limits<std::int32_t>::min()), u"80000000");
  // BinText writes all 32 bits: 5 is 29 zeros then 101.
  EXPECT_EQ(BinText(5), text(29, u'0') + u"101");
  EXPECT_EQ(BinText(-1), text(32, u'1'));
  EXPECT_EQ(LongHexText(0x0123456789ABCDEFll), u"0123456789ABCDEF");
  EXPECT_EQ(LongHexText(-2), u"FFFFFFFFFFFFFFFE");
  EXPECT_EQ(LongBinText((std::int64_t{1} << 32) | 1),
            text(31, u'0') + u"1" + text(31, u'0') + u"1");
}

TEST(DisplayStrings, TextToIntReadsAsFarAsDigitsGo) {
  struct Case {
    text s;
    std::int32_t want;
  };
  // Leading spaces or tabs and a sign are skipped, "$" reads hex and "%" binary, and reading stops
  // at the first character that is not a digit. "%102" stops at the 2 and gives 2, and "- 5" has a
  // space after the sign and gives 0. 4294967297 is 2^32 + 1 and wraps to 1.
  const std::vector<Case> cases = {
      {u"40", 40},    {u"  -12", -12},    {u"\t+7", 7},   {u"$20", 32},   {u"$ff", 255},
      {u"$FfZ", 255}, {u"$FFFFFFFF", -1}, {u"%101", 5},   {u"%102", 2},   {u"4O", 4},
      {u"x", 0},      {u"", 0},           {u"-", 0},      {u"$", 0},      {u"%2", 0},
      {u"- 5", 0},    {u"4294967297", 1}, {u"-$10", -16}, {u"12 34", 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToBytes(c.s));
    EXPECT_EQ(TextToInt(c.s), c.want);
  }
}

TEST(DisplayStrings, ByteConversionsAndDecimals) {
  // FromBytes turns byte 0xE9 into é. ToBytes writes é back as the single byte 0xE9, but writes Σ
  // and € as their multi-byte UTF-8 forms.
  EXPECT_EQ(FromBytes("a\xe9"), u"a\u00e9");
  EXPECT_EQ(ToBytes(u"a\u00e9"), "a\xe9");
  EXPECT_EQ(ToBytes(u"\u03a3\u20ac"), "\xce\xa3\xe2\x82\xac");
  EXPECT_EQ(ToText("data\\x"), u"data\\x");
  EXPECT_EQ(DecText(0), u"0");
  EXPECT_EQ(DecText(-5), u"-5");
  // The most negative 64-bit value prints in full, sign included.
  EXPECT_EQ(DecText(std::numeric_limits<std::int64_t>::min()), u"-9223372036854775808");
}

}  // namespace
}  // namespace glyphconsole::display
