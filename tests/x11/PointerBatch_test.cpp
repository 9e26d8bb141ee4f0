#include "platform/desktop/x11/PointerBatch.h"

#include <gtest/gtest.h>

#include <string>

namespace desktop {
namespace {

// Raw events written as text: 'm' a motion, '1'..'3' a release of that button, 'a'..'c' a press of
// button 1 to 3; reports the same way.
std::string Reports(const std::string& events) {
  PointerBatch batch;
  for (char ch : events) {
    if (ch == 'm')
      batch.noteMotion();
    else if (ch >= 'a')
      batch.notePress(ch - 'a' + 1);
    else
      batch.noteRelease(ch - '0');
  }
  std::string out;
  for (const PointerBatch::Report& report : batch.take()) {
    using Kind = PointerBatch::Report::Kind;
    if (report.kind == Kind::Move)
      out += 'm';
    else
      out += static_cast<char>((report.kind == Kind::Press ? 'a' - 1 : '0') + report.button);
  }
  EXPECT_TRUE(batch.empty());
  return out;
}

TEST(PointerBatch, OneMovementPerBatchInThePlaceOfTheLastMotion) {
  struct Case {
    std::string events, reports;
  } cases[] = {
      {"", ""},
      {"mmmm", "m"},
      {"1", "1"},
      {"mmm1", "m1"},  // released after moving: the target comes after the ring
      {"1mmm", "1m"},  // moved after the release: the ring comes back
      {"m1m3", "1m3"},
      {"m13", "m13"},
      {"a1", "a1"},
      {"mma1", "ma1"},  // a click after moving
      {"amm1", "am1"},  // a drag
      {"ambm12", "abm12"},
  };
  for (const Case& c : cases) EXPECT_EQ(Reports(c.events), c.reports) << c.events;
}

}  // namespace
}  // namespace desktop
