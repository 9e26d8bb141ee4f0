#include "platform/framework/RuntimeValue.h"

namespace framework {
namespace {

// Parts register while static objects are made, in an order no one controls; a plain pointer that is
// constant-initialised is there before any of them, and needs no destruction after them.
constinit RuntimeStatePart* gFirst = nullptr;

}  // namespace

RuntimeStatePart::RuntimeStatePart() : next_(gFirst) { gFirst = this; }

RuntimeStatePart::~RuntimeStatePart() {
  for (RuntimeStatePart** link = &gFirst; *link; link = &(*link)->next_) {
    if (*link == this) {
      *link = next_;
      return;
    }
  }
}

void RuntimeStatePart::PutAllBack() {
  for (RuntimeStatePart* part = gFirst; part; part = part->next_) part->PutBack();
}

}  // namespace framework
