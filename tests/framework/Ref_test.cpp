/*
 * Checks how Ref treats nil. Using an empty Ref throws NilObjectException. CheckedCast passes nil
 * through and throws IllegalCastException when the object is of the wrong class.
 */
#include "platform/framework/Ref.h"

#include <gtest/gtest.h>

using namespace framework;

namespace {
struct Thing {
  // The virtual destructor makes Thing polymorphic, so a check at run time can tell a plain Thing
  // from a Derived.
  virtual ~Thing() = default;
  int value = 7;
};
struct Derived : Thing {};
}  // namespace

TEST(RefTest, UsingNilThrowsNilObjectException) {
  Ref<Thing> nothing;
  EXPECT_TRUE(nothing == nullptr);
  EXPECT_THROW((void)nothing->value, NilObjectException);
  EXPECT_THROW((void)*nothing, NilObjectException);
  Ref<Thing> thing = New<Thing>();
  EXPECT_EQ(thing->value, 7);
}

TEST(RefTest, CheckedCastKeepsNilAndRejectsTheWrongClass) {
  Ref<Thing> base = New<Derived>();
  EXPECT_TRUE(CheckedCast<Derived>(base));
  EXPECT_TRUE(CheckedCast<Derived>(Ref<Thing>()) == nullptr);
  EXPECT_THROW(CheckedCast<Derived>(New<Thing>()), IllegalCastException);
}
