/*
 * Checks TokenizeLine, which returns a line's keyword and leaves its argument words in the globals
 * TokenWords and TokenCount. Each test compares the returned keyword and those globals after a
 * call. Warnings about an unterminated quote go to the installed backend's messages, or to stderr
 * when no backend is installed, so most tests install the headless backend first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glyphconsole/display/settings.h>
#include <glyphconsole/display/tokenizer.h>
#include "tests/unit/support/support.h"

using namespace glyphconsole;

namespace glyphconsole::display {
namespace {

std::vector<text> Words() {
  // Only the first TokenCount entries are the current line's words; the rest of TokenWords is not
  // part of the result.
  return std::vector<text>(TokenWords.begin(), TokenWords.begin() + TokenCount);
}

TEST(DisplayTokenizer, SplitsKeywordAndArguments) {
  test_support::UseHeadless();
  struct Case {
    text line;
    text keyword;
    std::vector<text> words;
  };
  // The cases cover these rules. Space, tab and comma separate words. Characters outside
  // TokenCharacters are dropped unless quoted, as "wid=th" and "?x" show. Quotes are removed, and
  // words after the keyword with no comma between them join with one space. "//" ends the line
  // unless a quote came first. Words past the tenth are dropped.
  const std::vector<Case> cases = {
      {u"width 40", u"width", {u"40"}},
      {u"width\t40", u"width", {u"40"}},
      {u"  width 40  ", u"width", {u"40"}},
      {u"width", u"width", {}},
      {u"width   ", u"width", {}},
      {u"width,40", u"width", {u"40"}},
      {u"width 40, 50", u"width", {u"40", u"50"}},
      {u"width ,5", u"width", {u"", u"5"}},
      {u"a,b,c", u"a", {u"b", u"c"}},
      {u"title My Game!", u"title", {u"My Game!"}},
      {u"title ?x", u"title", {u"x"}},
      {u"wid=th 40", u"width", {u"40"}},
      {u"a\"b\"c 1", u"abc", {u"1"}},
      {u"title \"Hello, World\"", u"title", {u"Hello, World"}},
      {u"title \"A\" B", u"title", {u"A B"}},
      {u"width \"  4  \"", u"width", {u"4"}},
      {u"x \"<=>?\u00e9\", c", u"x", {u"<=>?\u00e9", u"c"}},
      {u"x \u00e91\t2", u"x", {u"1 2"}},
      {u"width 40 // forty", u"width", {u"40"}},
      {u"width// x", u"width", {}},
      {u"x 1 // \"open", u"x", {u"1"}},
      {u"title \"a//b\" c // d", u"title", {u"a//b c // d"}},
      {u"     ", u"", {}},
      {u"x 1,2,3,4,5,6,7,8,9,10",
       u"x",
       {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"10"}},
      {u"x 1,2,3,4,5,6,7,8,9,10,11",
       u"x",
       {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"10"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToBytes(c.line));
    // The second argument is the location text placed in any warning.
    EXPECT_EQ(TokenizeLine(c.line, u"here"), c.keyword);
    EXPECT_EQ(Words(), c.words);
  }
}

TEST(DisplayTokenizer, CommentLineGivesNoKeyword) {
  test_support::UseHeadless();
  EXPECT_EQ(TokenizeLine(u"   // note", u"here"), u"");
  EXPECT_EQ(TokenizeLine(u"\t//width 3", u"here"), u"");
}

TEST(DisplayTokenizer, PreviousLineLeavesNothingBehind) {
  test_support::UseHeadless();
  TokenizeLine(u"x a,b,c", u"here");
  EXPECT_EQ(TokenizeLine(u"y d", u"here"), u"y");
  EXPECT_EQ(Words(), std::vector<text>{u"d"});
  // A word slot that the previous line filled is emptied, not just left beyond TokenCount.
  EXPECT_EQ(TokenWords[1], u"");
}

TEST(DisplayTokenizer, UnterminatedQuoteWarnsAndKeepsTheText) {
  auto& backend = test_support::UseHeadless();
  AppTitle = u"Quillomar";
  EXPECT_EQ(TokenizeLine(u"title \"abc ", u"on line 3 of data\\graphics.txt"), u"title");
  EXPECT_EQ(Words(), std::vector<text>{u"abc"});
  ASSERT_EQ(backend.Messages().size(), 1u);
  // The warning is prefixed with AppTitle, and the spelling "teminated" must match the code's text
  // exactly.
  EXPECT_EQ(backend.Messages()[0],
            "Quillomar: Improperly teminated string on line 3 of data\\graphics.txt ( abc )");

  // A lone opening quote leaves an empty word, still counted.
  EXPECT_EQ(TokenizeLine(u"x 1, \"", u"there"), u"x");
  // The empty word after the lone quote still raises TokenCount to 2.
  EXPECT_EQ(Words(), (std::vector<text>{u"1", u""}));
  EXPECT_EQ(backend.Messages().size(), 2u);
}

TEST(DisplayTokenizer, WarningWithoutBackendGoesToStderr) {
  platform::Install(nullptr);
  testing::internal::CaptureStderr();
  EXPECT_EQ(TokenizeLine(u"title \"abc", u"on line 2 of x.txt"), u"title");
  // Without a backend the warning has no title prefix and ends with a newline.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Improperly teminated string on line 2 of x.txt ( abc )\n");
  // The headless backend is reinstalled so later tests have one.
  test_support::UseHeadless();
}

TEST(DisplayTokenizer, CharacterSetHoldsPrintableAsciiButFive) {
  // Printable ASCII from space to '~' is 95 characters; without the five excluded ones that leaves
  // 90.
  EXPECT_EQ(TokenCharacters.size(), 90u);
  for (const char16_t c : {u',', u'<', u'=', u'>', u'?', u'\t', u'\u007f', u'\u00e9'}) {
    EXPECT_EQ(TokenCharacters.find(c), text::npos) << static_cast<int>(c);
  }
  for (const char16_t c : {u' ', u'"', u'/', u'~', u'A', u'0'}) {
    EXPECT_NE(TokenCharacters.find(c), text::npos) << static_cast<int>(c);
  }
}

TEST(DisplayTokenizer, LineLongerThanSixteenBitPositionsIsReadWhole) {
  test_support::UseHeadless();
  // 70000 positions exceed 65535, so the split must still find the comma past that point.
  const text word(70000, u'a');
  EXPECT_EQ(TokenizeLine(u"x " + word + u",b", u"here"), u"x");
  ASSERT_EQ(TokenCount, 2);
  EXPECT_EQ(TokenWords[0], word);
  EXPECT_EQ(TokenWords[1], u"b");
}

}  // namespace
}  // namespace glyphconsole::display
