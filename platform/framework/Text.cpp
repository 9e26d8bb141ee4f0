/*
 * Text functions that take 1-based character positions over UTF-8 strings. SkipChars turns a
 * character count into a byte offset, the public functions work on bytes, and CountChars turns a
 * byte span back into characters. Both walk ASCII runs eight bytes at a time and use CharBytes for
 * the rest. Case handling touches ASCII letters only, and numbers go through std::charconv.
 */
#include "platform/framework/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace framework {
namespace {

// Bytes of the code point that starts at byte i. Bytes of malformed UTF-8 count one each.
size_t CharBytes(const String& s, size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  size_t n = 1;
  // Lead bytes 0xC0, 0xC1 and 0xF5 and above, and stray continuation bytes, stay at 1. So does a
  // C3 that should start "é" (C3 A9) but sits at the end of the string.
  if (c >= 0xF0 && c <= 0xF4)
    n = 4;
  else if (c >= 0xE0 && c < 0xF0)
    n = 3;
  else if (c >= 0xC2 && c <= 0xDF)
    n = 2;
  if (i + n > s.size()) return 1;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  return n;
}

// The end of the run of ASCII bytes from i, at most end. Pages are mostly ASCII, and the element
// reading of the update check walks a whole page several times: eight bytes at a time keeps that cheap.
size_t AsciiRunEnd(const String& s, size_t i, size_t end) {
  // Any byte with its high bit set stops the stride, and the byte loop below finds exactly which
  // one it is. memcpy reads an unaligned word without undefined behaviour.
  for (uint64_t word; i + 8 <= end; i += 8) {
    std::memcpy(&word, s.data() + i, 8);
    if (word & 0x8080808080808080ull) break;
  }
  while (i < end && static_cast<unsigned char>(s[i]) < 0x80) ++i;
  return i;
}

// Characters that start in the bytes [from, to); from is on a character boundary.
int64_t CountChars(const String& s, size_t from, size_t to) {
  int64_t count = 0;
  size_t i = from;
  while (i < to) {
    const size_t ascii = AsciiRunEnd(s, i, to);
    count += static_cast<int64_t>(ascii - i);
    i = ascii;
    // After an ASCII run, one character of any length is taken by CharBytes.
    if (i < to) {
      i += CharBytes(s, i);
      ++count;
    }
  }
  return count;
}

// The byte reached after passing up to chars characters from byte from (a boundary); the end at most.
size_t SkipChars(const String& s, size_t from, int64_t chars) {
  size_t i = from;
  while (chars > 0 && i < s.size()) {
    // Each ASCII byte is one character, so the run is capped at chars bytes. In "aéb", skipping 2
    // from byte 0 stops the run at byte 1, then "é" advances to byte 3.
    const size_t ascii = AsciiRunEnd(
        s, i, i + static_cast<size_t>(std::min<int64_t>(chars, static_cast<int64_t>(s.size() - i))));
    chars -= static_cast<int64_t>(ascii - i);
    i = ascii;
    if (chars > 0 && i < s.size()) {
      i += CharBytes(s, i);
      --chars;
    }
  }
  return i;
}

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

int Len(const String& source) { return static_cast<int>(CountChars(source, 0, source.size())); }

int InStr(const String& source, const String& find) { return InStr(1, source, find); }

int InStr(int start, const String& source, const String& find) {
  if (start < 1) start = 1;
  if (find.empty()) return 0;
  // For "aéb" with start 3, from is byte 3. A find of "b" matches at byte 3 and gives 3 + 0 = 3.
  const size_t from = SkipChars(source, 0, start - 1);
  // Reaching the end means start lies past the last character.
  if (from >= source.size()) return 0;
  const size_t at = source.find(find, from);
  if (at == String::npos) return 0;
  // A match always begins on a character boundary when find is well-formed UTF-8.
  return start + static_cast<int>(CountChars(source, from, at));
}

String Mid(const String& source, int start) { return Mid(source, start, std::numeric_limits<int>::max()); }

String Mid(const String& source, int start, int length) {
  // Mid("aéb", 2, 1): from is byte 1, and SkipChars(source, 1, 1) is 3, so the result is "é".
  if (start < 1 || length <= 0) return "";
  const size_t from = SkipChars(source, 0, start - 1);
  if (from >= source.size()) return "";
  return source.substr(from, SkipChars(source, from, length) - from);
}

String Uppercase(const String& source) {
  String out = source;
  // Bytes of 0x80 and above are left untouched, so multibyte characters stay intact.
  std::transform(out.begin(), out.end(), out.begin(), AsciiUpper);
  return out;
}

String Trim(const String& source) {
  // Only spaces and tabs count as blanks; newlines are kept.
  const auto first = source.find_first_not_of(" \t");
  if (first == String::npos) return "";
  const auto last = source.find_last_not_of(" \t");
  return source.substr(first, last - first + 1);
}

int TextCompare(const String& a, const String& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Bytes are compared unsigned after uppercasing, so "a" against "B" gives -1. When one string
    // is a prefix of the other, the shorter one sorts first.
    const auto ca = static_cast<unsigned char>(AsciiUpper(a[i]));
    const auto cb = static_cast<unsigned char>(AsciiUpper(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool TextEquals(const String& a, const String& b) { return a.size() == b.size() && TextCompare(a, b) == 0; }

String Str(double value) {
  // Zero and negative zero both give "0", and NaN and infinities get fixed words.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  if (value == 0) return "0";
  char buffer[400];
  const double magnitude = std::fabs(value);
  // to_chars without a precision gives the shortest round-trip digits. 0.5 gives "0.5" in fixed
  // form, while 1e20 falls to general form and gives "1e+20".
  const auto format = (magnitude >= 1e16 || magnitude < 1e-5) ? std::chars_format::general
                                                              : std::chars_format::fixed;
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format);
  return String(buffer, result.ptr);
}

String Str(int32_t value) { return std::to_string(value); }
String Str(int64_t value) { return std::to_string(value); }

double Val(const String& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  const size_t begin = i;
  // For " -1.5e3x", the prefix becomes "-1.5e3" and the result is -1500. A lone "-" or "." has no
  // digits and gives 0.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  }
  if (digits == 0) return 0;
  size_t end = i;
  // The exponent is taken only when a digit follows it, so "2e" and "2e+" read as 2.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
      while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
      end = j;
    }
  }
  String prefix = text.substr(begin, end - begin);
  // from_chars does not accept a leading plus sign.
  if (!prefix.empty() && prefix[0] == '+') prefix.erase(0, 1);
  double value = 0;
  // from_chars gives the correctly rounded value and reports a range error instead of throwing.
  const auto result = std::from_chars(prefix.data(), prefix.data() + prefix.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    const bool negative = !prefix.empty() && prefix[0] == '-';
    // A minus sign after the exponent marks underflow: "1e-400" gives 0, while "-1e400" gives
    // negative infinity.
    const bool tiny = prefix.find_first_of("eE") != String::npos &&
                      prefix.find('-', prefix.find_first_of("eE")) != String::npos;
    if (tiny) return negative ? -0.0 : 0.0;
    return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  }
  return value;
}

String Format(double value, const String& format) {
  // Only '0' characters set the minimum width. Format(-7.9, "00") truncates to -7, pads "7" to
  // "07" and gives "-07".
  const int minDigits = static_cast<int>(std::count(format.begin(), format.end(), '0'));
  const double whole = std::trunc(value);
  // A whole part past 9e18 would overflow int64_t in the cast, so it is written from the double
  // instead.
  String digits = std::fabs(whole) < 9e18 ? Str(static_cast<int64_t>(std::fabs(whole))) : Str(std::fabs(whole));
  if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, minDigits - digits.size(), '0');
  return (whole < 0 ? "-" : "") + digits;
}

int32_t ToInt32(double value) {
  if (std::isnan(value)) return 0;
  // Out-of-range values are caught before the cast, because casting them to an integer is
  // undefined.
  if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// std::round rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
double Round(double value) { return std::round(value); }
double Ceil(double value) { return std::ceil(value); }
double ACos(double value) { return std::acos(value); }

}  // namespace framework
