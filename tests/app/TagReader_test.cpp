/*
 * Checks fParseXMLTypeFile on a table of inputs: it should answer the text between the first
 * opening tag of that name and the closing tag after it, unchanged, or an empty string when no
 * such pair exists.
 */
#include "app/mCodeBaseStd.h"

#include <gtest/gtest.h>

using mCodeBaseStd::fParseXMLTypeFile;

TEST(TagReaderTest, TakesTheTextBetweenTheFirstTags) {
  // Each row holds the input, the tag name without brackets, and the expected answer.
  const struct {
    const char* text;
    const char* tag;
    const char* value;
  } cases[] = {
      {"<pZoomSize>300</pZoomSize>", "pZoomSize", "300"},
      {"junk<pZoomSize>300</pZoomSize>more", "pZoomSize", "300"},
      {"<pZoomSize></pZoomSize>", "pZoomSize", ""},
      {"<pZoomSize> 3 0 </pZoomSize>", "pZoomSize", " 3 0 "},
      {"<v>1</v><v>2</v>", "v", "1"},
      {"<version>1.2.0</version><url>http://x/y.zip</url>", "url", "http://x/y.zip"},
      {"<version>1.2.0</version>", "url", ""},            // no element at all
      {"<pZoomSize>300", "pZoomSize", ""},                 // no closing tag
      {"300</pZoomSize>", "pZoomSize", ""},                // no opening tag
      {"</v>x<v>y", "v", ""},                              // closing before opening
      {"<V>1</V>", "v", ""},                               // tags are exact about case
      {"<a>\xc3\xa4\xc3\xb6</a>", "a", "\xc3\xa4\xc3\xb6"},  // characters, not bytes
      {"", "pZoomSize", ""},
  };
  // Streaming the input into the failure message names the failing row.
  for (const auto& c : cases) EXPECT_EQ(fParseXMLTypeFile(c.text, c.tag), c.value) << c.text;
}
