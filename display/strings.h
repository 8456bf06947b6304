// Texts of 16-bit characters and the string helpers of the console layer.
// Positions are 1-based: the first character of a text is at position 1.
#pragma once

#include <cstdint>
#include <string>

namespace display {

using text = std::u16string;

// Bytes to text, one character per byte (as the settings file is read).
text FromBytes(const std::string& bytes);
// Text to bytes: characters up to 255 as one byte each, others as UTF-8.
std::string ToBytes(const text& s);
// ASCII/Latin-1 literal convenience for code that builds texts.
text T(const char* s);

// The text-to-integer conversion used everywhere text becomes a number:
// leading white space, an optional sign, then "$" and hex digits, "%" and
// binary digits, or decimal digits, as far as they go; 0 without digits.
// Wraps around in 32 bits.
std::int32_t TextToInt(const text& s);

text MidText(const text& s, int pos, int count);
int FindText(const text& s, const text& sub, int start);
text LeftText(const text& s, int n);
text RightText(const text& s, int n);
text PadRightText(const text& s, int n);
text PadLeftText(const text& s, int n);
text ReplaceText(const text& s, const text& sub, const text& rep);
text TrimText(const text& s);
text LowerText(const text& s);
text UpperText(const text& s);
text HexText(std::int32_t n);
text BinText(std::int32_t n);
text LongHexText(std::int64_t n);
text LongBinText(std::int64_t n);
// Decimal, as the game writes numbers into texts.
text DecText(std::int64_t n);

}  // namespace display
