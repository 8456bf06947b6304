/// @file
/// Texts of 16-bit characters and the string helpers of the console layer.
/// Positions are 1-based: the first character of a text is at position 1.
#pragma once

// A lower layer of the library may not include this (cmake/library.cmake).
#if defined(GLYPHCONSOLE_LAYER) && GLYPHCONSOLE_LAYER < 2
#error "the display layer is above the layer being built"
#endif

#include <cstdint>
#include <string>

namespace glyphconsole::display {

/// A text of 16-bit characters; a grid writes each character as the glyph of
/// its low 8 bits.
using text = std::u16string;

/// Bytes to text, one character per byte (as the settings file is read).
/// @param bytes the bytes
/// @return the text
text FromBytes(const std::string& bytes);
/// Text to bytes: characters up to 255 as one byte each, others as UTF-8.
/// @param s the text
/// @return the bytes
std::string ToBytes(const text& s);
/// A NUL-terminated byte string as text, each byte one character (empty for
/// null); for building texts from plain literals.
/// @param s the string, or null
/// @return the text
text ToText(const char* s);

/// The text-to-integer conversion used everywhere text becomes a number:
/// leading white space, an optional sign, then "$" and hex digits, "%" and
/// binary digits, or decimal digits, as far as they go; 0 without digits.
/// Wraps around in 32 bits.
/// @param s the text
/// @return the number
std::int32_t TextToInt(const text& s);

// None of the helpers below fails; out-of-range positions and counts cut.

/// The count characters of s from position pos, cut at the end of s; "" when
/// pos is past the end; a negative count takes the rest. A pos below 1 takes
/// that many characters fewer, from position 1.
/// @param s the text
/// @param pos the first character's position, counted from 1
/// @param count how many characters
/// @return the part
text MidText(const text& s, int pos, int count);
/// The position of the first sub in s at or after position start (below 1
/// counts as 1); 0 when there is none.
/// @param s the text searched
/// @param sub the text looked for
/// @param start the position to search from, counted from 1
/// @return the position, counted from 1, or 0
int FindText(const text& s, const text& sub, int start);
/// The first n characters of s (all of it when shorter; "" for n <= 0).
/// @param s the text
/// @param n how many characters
/// @return the part
text LeftText(const text& s, int n);
/// The last n characters of s (all of it when shorter; "" for n <= 0).
/// @param s the text
/// @param n how many characters
/// @return the part
text RightText(const text& s, int n);
/// The first n characters of s, padded with blanks on the right to exactly n.
/// @param s the text
/// @param n the length
/// @return the padded text
text PadRightText(const text& s, int n);
/// The last n characters of s, padded with blanks on the left to exactly n.
/// @param s the text
/// @param n the length
/// @return the padded text
text PadLeftText(const text& s, int n);
/// s with every sub, found left to right without overlap, replaced by rep;
/// s unchanged when sub is empty.
/// @param s the text
/// @param sub the text replaced
/// @param rep what replaces it
/// @return the new text
text ReplaceText(const text& s, const text& sub, const text& rep);
/// s without leading and trailing characters below 33 (blanks, tabs, controls).
/// @param s the text
/// @return the trimmed text
text TrimText(const text& s);
/// s in lower case: A..Z, and from 192 up by Unicode's simple case mapping.
/// @param s the text
/// @return the text in lower case
text LowerText(const text& s);
/// s in upper case: a..z, and above 180 by Unicode's simple case mapping.
/// @param s the text
/// @return the text in upper case
text UpperText(const text& s);
/// n as exactly 8 hexadecimal digits 0-9A-F (two's complement when negative).
/// @param n the number
/// @return the digits
text HexText(std::int32_t n);
/// n as exactly 32 binary digits.
/// @param n the number
/// @return the digits
text BinText(std::int32_t n);
/// n as exactly 16 hexadecimal digits.
/// @param n the number
/// @return the digits
text LongHexText(std::int64_t n);
/// n as exactly 64 binary digits.
/// @param n the number
/// @return the digits
text LongBinText(std::int64_t n);
/// n in decimal, as few digits as it takes, "-" in front when negative
/// (DecText(-5) is "-5"): how the library writes numbers into its texts.
/// @param n the number
/// @return the digits
text DecText(std::int64_t n);

/// Typed text as UTF-8. Takes every character typed and not yet read (what
/// platform::Backend::NextChar would give one by one) and returns them as
/// UTF-8; Enter and Backspace, which NextChar gives as 13 and 8, stay those
/// bytes. Empty when nothing was typed. The typed text is also queued as
/// Text events of one code point each; AppendUtf8 encodes those.
/// @return the typed text, in UTF-8
std::string TypedText();
/// Appends the UTF-8 encoding of Unicode code point cp to out; a value that
/// is no code point (negative, a surrogate, above 0x10FFFF) appends U+FFFD,
/// the replacement character.
/// @param cp the code point
/// @param out the string appended to
void AppendUtf8(int cp, std::string& out);

}  // namespace glyphconsole::display
