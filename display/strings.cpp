#include "display/strings.h"

#include <locale.h>

#include <algorithm>
#include <cstddef>
#include <cwctype>
#include <memory>
#include <type_traits>

namespace display {
namespace {

// Unicode simple case mapping comes from glibc's built-in C.UTF-8 tables;
// the process locale stays untouched. Without them only ASCII maps.
locale_t CaseLocale() {
  struct Free {
    void operator()(std::remove_pointer_t<locale_t>* l) const { freelocale(l); }
  };
  static const std::unique_ptr<std::remove_pointer_t<locale_t>, Free> holder(
      newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr)));
  return holder.get();
}

char16_t MapCase(char16_t c, bool upper) {
  const locale_t l = CaseLocale();
  const wint_t w = c;
  wint_t mapped;
  if (l != nullptr) {
    mapped = upper ? towupper_l(w, l) : towlower_l(w, l);
  } else {
    mapped = upper ? towupper(w) : towlower(w);
  }
  // A 16-bit character keeps its value when the mapping leaves the plane.
  return mapped <= 0xFFFF ? static_cast<char16_t>(mapped) : c;
}

int DigitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return 99;
}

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

text FromBytes(const std::string& bytes) {
  text out;
  out.reserve(bytes.size());
  for (const char c : bytes) out.push_back(static_cast<unsigned char>(c));
  return out;
}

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

text T(const char* s) { return FromBytes(s == nullptr ? std::string() : std::string(s)); }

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
  if (negative) value = 0u - value;
  return static_cast<std::int32_t>(value);
}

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

int FindText(const text& s, const text& sub, int start) {
  const long long from = std::max(start, 1);
  if (from > static_cast<long long>(s.size()) + 1) return 0;
  if (sub.empty()) return static_cast<int>(from);
  const std::size_t at = s.find(sub, static_cast<std::size_t>(from - 1));
  return at == text::npos ? 0 : static_cast<int>(at + 1);
}

text LeftText(const text& s, int n) {
  if (n <= 0) return text();
  return s.substr(0, static_cast<std::size_t>(n));
}

text RightText(const text& s, int n) {
  if (n <= 0) return text();
  const std::size_t count = std::min(static_cast<std::size_t>(n), s.size());
  return s.substr(s.size() - count);
}

text PadRightText(const text& s, int n) {
  if (n <= 0) return text();
  text out = LeftText(s, n);
  out.resize(static_cast<std::size_t>(n), u' ');
  return out;
}

text PadLeftText(const text& s, int n) {
  if (n <= 0) return text();
  const text tail = RightText(s, n);
  return text(static_cast<std::size_t>(n) - tail.size(), u' ') + tail;
}

text ReplaceText(const text& s, const text& sub, const text& rep) {
  if (sub.empty()) return s;
  text out;
  std::size_t from = 0;
  for (std::size_t at = s.find(sub); at != text::npos; at = s.find(sub, from)) {
    out.append(s, from, at - from);
    out += rep;
    from = at + sub.size();
  }
  out.append(s, from, text::npos);
  return out;
}

text TrimText(const text& s) {
  std::size_t first = 0;
  std::size_t last = s.size();
  while (first < last && s[first] < 33) ++first;
  while (last > first && s[last - 1] < 33) --last;
  return s.substr(first, last - first);
}

text LowerText(const text& s) {
  text out = s;
  for (char16_t& c : out) {
    if (c >= u'A' && c <= u'Z') {
      c = static_cast<char16_t>(c + 32);
    } else if (c >= 192) {
      c = MapCase(c, false);
    }
  }
  return out;
}

text UpperText(const text& s) {
  text out = s;
  for (char16_t& c : out) {
    if (c >= u'a' && c <= u'z') {
      c = static_cast<char16_t>(c - 32);
    } else if (c > 180) {
      c = MapCase(c, true);
    }
  }
  return out;
}

text HexText(std::int32_t n) { return Digits(static_cast<std::uint32_t>(n), 8, 4); }

text BinText(std::int32_t n) { return Digits(static_cast<std::uint32_t>(n), 32, 1); }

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

}  // namespace display
