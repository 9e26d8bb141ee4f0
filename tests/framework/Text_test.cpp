/*
 * Tests the text and number functions. Val reads a leading decimal number, and Str writes the
 * shortest text that reads back. ToInt32, Round and Ceil convert numbers, and InStr, Len and Mid
 * count positions in characters from one. TextEquals and TextCompare ignore ASCII case, and Format
 * pads with zeros. The position functions are also checked against a plain character rule over
 * random text that mixes well-formed and malformed UTF-8.
 */
#include "platform/framework/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <random>
#include <vector>

using namespace framework;

TEST(TextTest, ValReadsTheLongestDecimalPrefix) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"300", 300},       {"  42", 42},        {"\t-7", -7},         {"+5", 5},
      {"12abc", 12},      {"abc", 0},          {"", 0},              {"-", 0},
      {".5", 0.5},        {"1.5e2", 150},      {"1e", 1},            {"2e+", 2},
      {"0x1A", 0},        {"inf", 0},          {"nan", 0},           {"99999999999", 99999999999.0},
      {"3.25.7", 3.25},   {"  -0012", -12},    {"1e400", std::numeric_limits<double>::infinity()},
      {"TRUE", 0},        {"\x01\xff", 0},     {"7\r", 7},
  };
  // Each row gives the whole expected value: 1e and 2e+ stop before the unfinished exponent, hex,
  // inf and nan read as 0, and 1e400 overflows to infinity.
  for (const auto& c : cases) EXPECT_EQ(Val(c.text), c.value) << '"' << c.text << '"';
}

TEST(TextTest, StrGivesTheShortestTextThatReadsBack) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{1.5, "1.5"}, {3.0, "3"}, {0.01, "0.01"}, {-250, "-250"}, {0, "0"}, {0.1 + 0.2, "0.30000000000000004"},
               {1e20, "1e+20"}};
  for (const auto& c : cases) EXPECT_EQ(Str(c.value), c.text) << c.value;
  // The lowest int32 has no positive counterpart, yet it must be written with its full magnitude.
  EXPECT_EQ(Str(int32_t{-2147483647 - 1}), "-2147483648");
  // The shortest text must still parse back to exactly the same double, 1/3 included.
  for (double v : {1.5, 1.0 / 3.0, 123456.789, -0.000123}) EXPECT_EQ(Val(Str(v)), v);
}

TEST(TextTest, ToInt32TruncatesAndSaturates) {
  const struct {
    double value;
    int32_t result;
  } cases[] = {{2.9, 2},
               {-2.9, -2},
               {0.5, 0},
               {99999999999.0, 2147483647},
               {-99999999999.0, -2147483647 - 1},
               {std::nan(""), 0},
               {std::numeric_limits<double>::infinity(), 2147483647},
               {2147483647.9, 2147483647}};
  // The fraction is dropped toward zero, values beyond int32 clamp to its ends, and NaN gives 0.
  for (const auto& c : cases) EXPECT_EQ(ToInt32(c.value), c.result) << c.value;
}

TEST(TextTest, RoundAndCeil) {
  EXPECT_EQ(Round(2.5), 3);
  // Halves round away from zero, while Ceil(-2.5) goes up to -2.
  EXPECT_EQ(Round(-2.5), -3);
  EXPECT_EQ(Round(2.4), 2);
  EXPECT_EQ(Ceil(2.5), 3);
  EXPECT_EQ(Ceil(-2.5), -2);
  EXPECT_FLOAT_EQ(static_cast<float>(2 * ACos(0)), 3.1415927f);
}

TEST(TextTest, PositionsCountCharactersFromOne) {
  const String umlauts = "\xc3\xa4\xc3\xb6<a>x</a>";  // "äö<a>x</a>"
  // Len counts characters, not bytes: the two umlauts take four of the twelve bytes but count as
  // two.
  EXPECT_EQ(Len(umlauts), 10);
  EXPECT_EQ(InStr(umlauts, "<a>"), 3);
  EXPECT_EQ(Mid(umlauts, 2, 2), "\xc3\xb6<");
  EXPECT_EQ(InStr("abcabc", "c"), 3);
  // The start is a character position too: from 4, the first c is skipped and the second is found
  // at 6.
  EXPECT_EQ(InStr(4, "abcabc", "c"), 6);
  EXPECT_EQ(InStr("abc", "C"), 0) << "InStr is exact about case";
  EXPECT_EQ(InStr("abc", ""), 0);
  EXPECT_EQ(Mid("abc", 2), "bc");
  // Starts and lengths out of range give empty text or are cut at the end, without failing.
  EXPECT_EQ(Mid("abc", 0, 2), "");
  EXPECT_EQ(Mid("abc", 3, -1), "");
  EXPECT_EQ(Mid("abc", 2, 100), "bc");
  EXPECT_EQ(Mid("abc", 5, 1), "");
}

// Text is walked a word of ASCII bytes at a time, so the cases put characters and malformed bytes at
// every place in a word, and compare with the plain rule: a character starts at each well-formed UTF-8
// sequence and at each byte of a malformed one.
TEST(TextTest, PositionsMatchThePlainCharacterRuleOnMixedAndMalformedText) {
  const auto plainStarts = [](const String& s) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < s.size();) {
      starts.push_back(i);
      const auto c = static_cast<unsigned char>(s[i]);
      // The lead byte gives the sequence length; C0, C1, F5 to FF and lone continuation bytes
      // count as one byte each.
      const size_t n = c >= 0xF0 && c <= 0xF4   ? 4
                       : c >= 0xE0 && c <= 0xEF ? 3
                       : c >= 0xC2 && c <= 0xDF ? 2
                                                : 1;
      bool whole = i + n <= s.size();
      // The sequence is whole only if enough bytes remain and each following byte has the form
      // 10xxxxxx.
      for (size_t k = 1; whole && k < n; ++k) whole = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
      i += whole ? n : 1;
    }
    // The closing entry at the text's end makes starts[k] the byte where the k-th character ends.
    starts.push_back(s.size());
    return starts;
  };
  // The nine-byte piece shifts the others so that they land at every offset in a word. The
  // malformed pieces are a cut 3-byte sequence, a lone lead, a lone continuation, F5, FF and the
  // overlong C0 AF.
  const char* pieces[] = {"a",        "bcdefghij", "<v>",  "\xc3\xa4", "\xe2\x82\xac", "\xf0\x9f\x98\x80",
                          "\xe2\x82", "\xc3",      "\x80", "\xf5\x80", "\xff",         "\xc0\xaf"};
  std::mt19937 random(7);
  for (int round = 0; round < 400; ++round) {
    String text;
    // From 0 to 11 pieces, so empty text is covered as well.
    const int count = static_cast<int>(random() % 12);
    for (int i = 0; i < count; ++i) text += pieces[random() % std::size(pieces)];
    const auto starts = plainStarts(text);
    const int chars = static_cast<int>(starts.size()) - 1;
    ASSERT_EQ(Len(text), chars) << round;
    for (int start = 0; start <= chars + 1; ++start) {
      // A start of 0 or less searches from the first character, and start chars+1 searches from
      // the text's end.
      const size_t from = starts[static_cast<size_t>(std::clamp(start, 1, chars + 1) - 1)];
      for (const String find : {"<v>", "\xc3\xa4", "j"}) {
        const size_t at = start > chars ? String::npos : text.find(find, from);
        const int expected =
            at == String::npos
                ? 0
                : static_cast<int>(std::lower_bound(starts.begin(), starts.end(), at) - starts.begin()) + 1;
        ASSERT_EQ(InStr(start, text, find), expected) << round << " " << start;
      }
      for (const int length : {1, 2, 7, 100}) {
        // For example, start 2 and length 7 over 5 characters give last = 5, so the piece ends at
        // starts[5], the text's end.
        const size_t last = static_cast<size_t>(std::min(chars, start - 1 + length));
        const String expected = start < 1 || start > chars ? "" : text.substr(from, starts[last] - from);
        ASSERT_EQ(Mid(text, start, length), expected) << round << " " << start << " " << length;
      }
    }
  }
}

TEST(TextTest, EqualityIgnoresAsciiCase) {
  EXPECT_TRUE(TextEquals("TRUE", "true"));
  EXPECT_TRUE(TextEquals("TRUE", "TrUe"));
  EXPECT_FALSE(TextEquals("TRUE", "TRUE "));
  EXPECT_FALSE(TextEquals("TRUE", "FALSE"));
  EXPECT_LT(TextCompare("apple", "Banana"), 0);
  // Case folding covers ASCII only, so Uppercase leaves ä as it was.
  EXPECT_EQ(Uppercase("abc\xc3\xa4"), "ABC\xc3\xa4");
}

TEST(TextTest, FormatPadsWithZeros) {
  const struct {
    double value;
    const char* format;
    const char* text;
  } cases[] = {{7, "00", "07"}, {12, "00", "12"}, {2011, "0000", "2011"}, {999, "0000", "0999"},
               {12345, "0000", "12345"}, {0, "00", "00"}, {-3, "00", "-03"}};
  for (const auto& c : cases) EXPECT_EQ(Format(c.value, c.format), c.text);
}
