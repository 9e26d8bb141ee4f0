#pragma once

#include <cstdint>
#include <string>

// Text and number functions. Texts are UTF-8; positions and lengths count characters (code points) and
// the first character is at 1.
namespace framework {

using String = std::string;

inline const String EndOfLine = "\n";

// Position of the first occurrence of find in source at or after start, exact about case; 0 if none.
int InStr(const String& source, const String& find);
int InStr(int start, const String& source, const String& find);
String Mid(const String& source, int start);
String Mid(const String& source, int start, int length);
int Len(const String& source);
String Uppercase(const String& source);
String Trim(const String& source);

// Equality and ordering ignore the case of ASCII letters.
bool TextEquals(const String& a, const String& b);
int TextCompare(const String& a, const String& b);

// The shortest text that reads back to the same value, without an exponent in ordinary ranges.
String Str(double value);
String Str(int32_t value);
String Str(int64_t value);
// Leading blanks skipped, the longest decimal prefix read; no prefix gives 0. Never throws.
double Val(const String& text);
// Zero-padded formats: "0000" gives at least four digits, "00" at least two; "#" digits as needed.
String Format(double value, const String& format);

// The conversion of a double to a 32-bit integer used everywhere: truncation toward zero, saturated at
// the 32-bit limits, NaN gives 0.
int32_t ToInt32(double value);
// Nearest integer, halves away from zero.
double Round(double value);
double Ceil(double value);
double ACos(double value);

}  // namespace framework
