/*
 * Helpers for `text` (char16_t strings) used across the display layer. They convert to and from
 * byte strings, slice and search with 1-based positions where 0 means "not found", pad and trim,
 * and map letter case through range tables after an ASCII shortcut. They also print and parse
 * numbers in decimal, hex and binary, and collect typed characters as UTF-8. Every function works
 * only on its arguments except TypedText, which drains the backend's character queue.
 */
#include <glyphconsole/display/strings.h>

#include <algorithm>
#include <cstddef>

#include <glyphconsole/platform/platform.h>

namespace glyphconsole::display {
namespace {

// Unicode simple case mapping for the scripts a settings file or a typed
// text can plausibly hold: Latin-1 Supplement, Latin Extended-A, Greek and
// Cyrillic. The mappings come in runs of alternating capital/small pairs or
// fixed offsets, so ranges are enough; characters outside them keep their
// value, as do letters without a one-character counterpart (sharp s).
struct CaseRun {
  char16_t first;
  char16_t last;
  // Added to a matching character, e.g. 0x0100 + 1 = 0x0101.
  int offset;
  bool pairs;  // only every other character from `first` on maps
};

// Capital to small. Kept in code order.
// clang-format off
constexpr CaseRun kToLower[] = {
    {0x00C0, 0x00D6, 0x20, false}, {0x00D8, 0x00DE, 0x20, false},
    {0x0100, 0x012F, 1, true},     {0x0130, 0x0130, 0x69 - 0x130, false},
    {0x0132, 0x0137, 1, true},     {0x0139, 0x0148, 1, true},
    {0x014A, 0x0177, 1, true},     {0x0178, 0x0178, 0xFF - 0x178, false},
    {0x0179, 0x017E, 1, true},     {0x0370, 0x0373, 1, true},
    {0x0376, 0x0377, 1, true},     {0x037F, 0x037F, 0x3F3 - 0x37F, false},
    {0x0386, 0x0386, 0x26, false}, {0x0388, 0x038A, 0x25, false},
    {0x038C, 0x038C, 0x40, false}, {0x038E, 0x038F, 0x3F, false},
    {0x0391, 0x03A1, 0x20, false}, {0x03A3, 0x03AB, 0x20, false},
    {0x03CF, 0x03CF, 8, false},    {0x03D8, 0x03EF, 1, true},
    {0x03F4, 0x03F4, 0x3B8 - 0x3F4, false}, {0x03F7, 0x03F8, 1, true},
    {0x03F9, 0x03F9, -7, false},   {0x03FA, 0x03FB, 1, true},
    {0x03FD, 0x03FF, -0x82, false}, {0x0400, 0x040F, 0x50, false},
    {0x0410, 0x042F, 0x20, false}, {0x0460, 0x0481, 1, true},
    {0x048A, 0x04BF, 1, true},     {0x04C0, 0x04C0, 0x0F, false},
    {0x04C1, 0x04CE, 1, true},     {0x04D0, 0x052F, 1, true},
};
// clang-format on

// Small to capital. Kept in code order.
// clang-format off
constexpr CaseRun kToUpper[] = {
    {0x00B5, 0x00B5, 0x39C - 0xB5, false}, {0x00E0, 0x00F6, -0x20, false},
    {0x00F8, 0x00FE, -0x20, false}, {0x00FF, 0x00FF, 0x178 - 0xFF, false},
    {0x0101, 0x012F, -1, true},     {0x0131, 0x0131, 0x49 - 0x131, false},
    {0x0133, 0x0137, -1, true},     {0x013A, 0x0148, -1, true},
    {0x014B, 0x0177, -1, true},     {0x017A, 0x017E, -1, true},
    {0x017F, 0x017F, 0x53 - 0x17F, false}, {0x0371, 0x0373, -1, true},
    {0x0377, 0x0377, -1, false},    {0x037B, 0x037D, 0x82, false},
    {0x03AC, 0x03AC, -0x26, false}, {0x03AD, 0x03AF, -0x25, false},
    {0x03B1, 0x03C1, -0x20, false}, {0x03C2, 0x03C2, -0x1F, false},
    {0x03C3, 0x03CB, -0x20, false}, {0x03CC, 0x03CC, -0x40, false},
    {0x03CD, 0x03CE, -0x3F, false}, {0x03D0, 0x03D0, 0x392 - 0x3D0, false},
    {0x03D1, 0x03D1, 0x398 - 0x3D1, false}, {0x03D5, 0x03D5, 0x3A6 - 0x3D5, false},
    {0x03D6, 0x03D6, 0x3A0 - 0x3D6, false}, {0x03D7, 0x03D7, -8, false},
    {0x03D9, 0x03EF, -1, true},     {0x03F0, 0x03F0, 0x39A - 0x3F0, false},
    {0x03F1, 0x03F1, 0x3A1 - 0x3F1, false}, {0x03F2, 0x03F2, 7, false},
    {0x03F3, 0x03F3, 0x37F - 0x3F3, false}, {0x03F5, 0x03F5, 0x395 - 0x3F5, false},
    {0x03F8, 0x03F8, -1, false},    {0x03FB, 0x03FB, -1, false},
    {0x0430, 0x044F, -0x20, false}, {0x0450, 0x045F, -0x50, false},
    {0x0461, 0x0481, -1, true},     {0x048B, 0x04BF, -1, true},
    {0x04C2, 0x04CE, -1, true},     {0x04CF, 0x04CF, -0x0F, false},
    {0x04D1, 0x052F, -1, true},
};
// clang-format on

template <std::size_t N>
char16_t MapCase(char16_t c, const CaseRun (&runs)[N]) {
  // The first run holding c decides. In a pairs run only an even distance from `first` maps, so
  // 0x0101 in {0x0100, 0x012F, 1, true} is skipped and comes back unchanged.
  for (const CaseRun& run : runs) {
    if (c < run.first || c > run.last) continue;
    if (run.pairs && (c - run.first) % 2 != 0) continue;
    return static_cast<char16_t>(c + run.offset);
  }
  return c;
}

// 99 is above every base in use, so TextToInt's `d >= base` test stops at any non-digit.
int DigitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return 99;
}

// Fills count digits from the right, bits_per_digit bits at a time; bits beyond count ×
// bits_per_digit are dropped. For example, 0x1F with 8 digits of 4 bits gives "0000001F".
text Digits(std::uint64_t value, int count, int bits_per_digit) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  const std::uint64_t mask = (std::uint64_t{1} << bits_per_digit) - 1;
  text out(static_cast<std::size_t>(count), u'0');
  for (int i = count - 1; i >= 0; --i) {
    out[static_cast<std::size_t>(i)] = kDigits[value & mask];
    value >>= bits_per_digit;
  }
  return out;
}

}  // namespace

// Each byte becomes one character 0..255, with no UTF-8 decoding.
text FromBytes(const std::string& bytes) {
  text out;
  out.reserve(bytes.size());
  for (const char c : bytes) out.push_back(static_cast<unsigned char>(c));
  return out;
}

// Characters up to 0xFF become one byte each, matching FromBytes, e.g. 0xE9 gives the byte 0xE9.
// Higher ones take the two- or three-byte UTF-8 form, e.g. 0x3A9 gives 0xCE 0xA9.
std::string ToBytes(const text& s) {
  std::string out;
  out.reserve(s.size());
  for (const char16_t c : s) {
    if (c <= 0xFF) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// A null pointer gives empty text.
text ToText(const char* s) { return FromBytes(s == nullptr ? std::string() : std::string(s)); }

// Skips leading characters up to a space, takes an optional sign, then "$" for hex or "%" for
// binary. It reads digits until the first one invalid in that base, so text with no digits gives
// 0. For example, "-$1F" is 31 negated to -31, and " %101x" is 5.
std::int32_t TextToInt(const text& s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] <= u' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
    negative = s[i] == u'-';
    ++i;
  }
  int base = 10;
  if (i < s.size() && s[i] == u'$') {
    base = 16;
    ++i;
  } else if (i < s.size() && s[i] == u'%') {
    base = 2;
    ++i;
  }
  // Unsigned arithmetic: large values wrap around in 32 bits instead of
  // overflowing.
  std::uint32_t value = 0;
  for (; i < s.size(); ++i) {
    const int d = DigitValue(s[i]);
    if (d >= base) break;
    value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(d);
  }
  // Negating in unsigned arithmetic and casting yields the two's-complement value, so "-5" becomes
  // -5.
  if (negative) value = 0u - value;
  return static_cast<std::int32_t>(value);
}

// pos is 1-based, and a negative count means "to the end". A pos below 1 shortens the count by the
// part before the string, so MidText("hello", 0, 3) gives "he". A pos past the end gives empty
// text.
text MidText(const text& s, int pos, int count) {
  const long long len = static_cast<long long>(s.size());
  long long p = pos;
  long long n = count;
  if (p > len) return text();
  if (n < 0) {
    p = std::max(p, 1LL);
    n = len - p + 1;
  } else if (p < 1) {
    n -= 1 - p;
    p = 1;
  }
  if (n <= 0) return text();
  n = std::min(n, len - p + 1);
  return s.substr(static_cast<std::size_t>(p - 1), static_cast<std::size_t>(n));
}

// Returns a 1-based index, or 0 when not found; a start below 1 counts as 1. An empty sub is found
// at the start itself while that is at most size + 1, so FindText("abc", "", 4) is 4 and a start
// of 5 gives 0.
int FindText(const text& s, const text& sub, int start) {
  const long long from = std::max(start, 1);
  if (from > static_cast<long long>(s.size()) + 1) return 0;
  if (sub.empty()) return static_cast<int>(from);
  const std::size_t at = s.find(sub, static_cast<std::size_t>(from - 1));
  return at == text::npos ? 0 : static_cast<int>(at + 1);
}

// substr clamps the count, so an n beyond the size returns the whole text.
text LeftText(const text& s, int n) {
  if (n <= 0) return text();
  return s.substr(0, static_cast<std::size_t>(n));
}

text RightText(const text& s, int n) {
  if (n <= 0) return text();
  const std::size_t count = std::min(static_cast<std::size_t>(n), s.size());
  return s.substr(s.size() - count);
}

// Cut or padded with spaces on the right to exactly n characters: ("ab", 4) gives "ab  ".
text PadRightText(const text& s, int n) {
  if (n <= 0) return text();
  text out = LeftText(s, n);
  out.resize(static_cast<std::size_t>(n), u' ');
  return out;
}

// Keeps the rightmost n characters and pads on the left to exactly n: ("abcde", 3) gives "cde",
// and ("ab", 4) gives "  ab".
text PadLeftText(const text& s, int n) {
  if (n <= 0) return text();
  const text tail = RightText(s, n);
  return text(static_cast<std::size_t>(n) - tail.size(), u' ') + tail;
}

// An empty sub returns s as it is; otherwise the search would never move on.
text ReplaceText(const text& s, const text& sub, const text& rep) {
  if (sub.empty()) return s;
  text out;
  std::size_t from = 0;
  // The search resumes after each match, so replacements are never rescanned and matches do not
  // overlap: "aaa" with sub "aa" is replaced once.
  for (std::size_t at = s.find(sub); at != text::npos; at = s.find(sub, from)) {
    out.append(s, from, at - from);
    out += rep;
    from = at + sub.size();
  }
  out.append(s, from, text::npos);
  return out;
}

// Strips characters below 33, the control characters and the space, from both ends.
text TrimText(const text& s) {
  std::size_t first = 0;
  std::size_t last = s.size();
  while (first < last && s[first] < 33) ++first;
  while (last > first && s[last - 1] < 33) --last;
  return s.substr(first, last - first);
}

// ASCII letters shift by 32. The table is consulted only from 192 (0x00C0, its first run), so
// other Latin-1 characters below that stay as they are.
text LowerText(const text& s) {
  text out = s;
  for (char16_t& c : out) {
    if (c >= u'A' && c <= u'Z') {
      c = static_cast<char16_t>(c + 32);
    } else if (c >= 192) {
      c = MapCase(c, kToLower);
    }
  }
  return out;
}

// The table is consulted from 181, the micro sign 0x00B5 that opens kToUpper.
text UpperText(const text& s) {
  text out = s;
  for (char16_t& c : out) {
    if (c >= u'a' && c <= u'z') {
      c = static_cast<char16_t>(c - 32);
    } else if (c > 180) {
      c = MapCase(c, kToUpper);
    }
  }
  return out;
}

// Eight hex digits of the two's-complement bits, so -1 gives "FFFFFFFF".
text HexText(std::int32_t n) { return Digits(static_cast<std::uint32_t>(n), 8, 4); }

text BinText(std::int32_t n) { return Digits(static_cast<std::uint32_t>(n), 32, 1); }

// The high 32 bits, then the low, give sixteen digits.
text LongHexText(std::int64_t n) {
  const auto v = static_cast<std::uint64_t>(n);
  return HexText(static_cast<std::int32_t>(v >> 32)) +
         HexText(static_cast<std::int32_t>(v & 0xFFFFFFFFu));
}

text LongBinText(std::int64_t n) {
  const auto v = static_cast<std::uint64_t>(n);
  return BinText(static_cast<std::int32_t>(v >> 32)) +
         BinText(static_cast<std::int32_t>(v & 0xFFFFFFFFu));
}

// Digits are inserted at the front, least significant first: -205 builds "5", "05", "205", then
// "-205".
text DecText(std::int64_t n) {
  // Built from the unsigned magnitude so the most negative value works too.
  const bool negative = n < 0;
  std::uint64_t v = negative ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  text out;
  do {
    out.insert(out.begin(), static_cast<char16_t>(u'0' + v % 10));
    v /= 10;
  } while (v != 0);
  if (negative) out.insert(out.begin(), u'-');
  return out;
}

// Drains the backend's characters until NextChar returns 0, encoding each one as UTF-8.
std::string TypedText() {
  std::string out;
  auto& backend = platform::Get();
  for (int ch = backend.NextChar(); ch != 0; ch = backend.NextChar()) AppendUtf8(ch, out);
  return out;
}

// Code points out of range or in the surrogate block become U+FFFD. Others take the shortest UTF-8
// form, e.g. 0x20AC gives E2 82 AC.
void AppendUtf8(int cp, std::string& out) {
  if (cp < 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  const auto byte = [&out](int b) { out.push_back(static_cast<char>(b)); };
  if (cp < 0x80) {
    byte(cp);
  } else if (cp < 0x800) {
    byte(0xC0 | (cp >> 6));
    byte(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    byte(0xE0 | (cp >> 12));
    byte(0x80 | ((cp >> 6) & 0x3F));
    byte(0x80 | (cp & 0x3F));
  } else {
    byte(0xF0 | (cp >> 18));
    byte(0x80 | ((cp >> 12) & 0x3F));
    byte(0x80 | ((cp >> 6) & 0x3F));
    byte(0x80 | (cp & 0x3F));
  }
}

}  // namespace glyphconsole::display
