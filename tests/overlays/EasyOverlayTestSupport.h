/*
 * Shared fixtures for the overlay tests. Describe turns recorded context calls into text such as
 * "Name(1, 2.5)", so tests can compare them as strings. Probe is an EasyOverlayWindow that logs
 * each event it raises in that same text form. OverlayTest gives each test a 1440 x 900 virtual
 * desktop and a runtime built on it; the destructor resets the runtime while the desktop still
 * exists. Record attaches a fresh recording to an overlay's context, so a test that records after
 * Init sees only the calls made from then on.
 */
#pragma once

#include "overlays/EasyOverlayWindow.h"
#include "platform/desktop/virtual/VirtualDesktop.h"
#include "platform/framework/Application.h"
#include "platform/framework/Runtime.h"
#include "platform/kit/CGContextMBS.h"
#include "tests/support/QtTestApp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace overlay_testing {

// "Name(1, 2.5)": numbers with enough digits to tell every single-precision value apart.
inline std::string Describe(const std::string& name, const std::vector<double>& args,
                            const std::string& text = {}) {
  std::string out = name + "(";
  // The quoted text comes first, with a comma only when numbers follow: ("Ox", {10, 64}) gives
  // ShowTextAtPoint("Ox", 10, 64).
  if (!text.empty()) out += "\"" + text + "\"" + (args.empty() ? "" : ", ");
  for (size_t i = 0; i < args.size(); ++i) {
    char number[32];
    // Nine significant digits, so 180 / 255 prints as 0.70588237 and 200 / 255 as 0.784313738.
    std::snprintf(number, sizeof number, "%.9g", args[i]);
    out += (i ? ", " : "") + std::string(number);
  }
  return out + ")";
}

inline std::vector<std::string> Describe(const kit::CGContextMBS::Recording& calls, size_t from = 0) {
  std::vector<std::string> out;
  for (size_t i = from; i < calls.size(); ++i)
    out.push_back(Describe(calls[i].name, calls[i].args, calls[i].text));
  return out;
}

// An overlay drawing window whose events are written down as they are raised.
class Probe : public EasyOverlayWindow {
 public:
  std::vector<std::string> events;
  // What MouseDown answers to the kit; tests set it false to see how the overlay treats a press it
  // did not take.
  bool answerMouseDown = true;
  // Called from Paint, when set, with the overlay being painted.
  std::function<void(EasyOverlayWindow&)> onPaint;

 protected:
  void Paint(EasyOverlayWindow& overlay) override {
    events.push_back("Paint");
    if (onPaint) onPaint(overlay);
  }
  bool MouseDown(int32_t x, int32_t y, int32_t a, int32_t b, int32_t c) override {
    events.push_back(Describe("MouseDown", {double(x), double(y), double(a), double(b), double(c)}));
    return answerMouseDown;
  }
  void MouseDrag(int32_t x, int32_t y, int32_t first, int32_t last) override {
    events.push_back(Describe("MouseDrag", {double(x), double(y), double(first), double(last)}));
  }
  void MouseUp(int32_t x, int32_t y, int32_t a, int32_t b, int32_t c) override {
    events.push_back(Describe("MouseUp", {double(x), double(y), double(a), double(b), double(c)}));
  }
  void MouseMove(int32_t x, int32_t y, int32_t a) override {
    events.push_back(Describe("MouseMove", {double(x), double(y), double(a)}));
  }
  void WindowDragAction(int32_t left, int32_t top) override {
    events.push_back(Describe("WindowDragAction", {double(left), double(top)}));
  }
};

// Overlays on a virtual desktop of 1440 x 900 with a white screen.
class OverlayTest : public ::testing::Test {
 protected:
  OverlayTest() {
    testing_support::EnsureQtApp();
    runtime = std::make_unique<framework::Runtime>(desk);
  }
  ~OverlayTest() override { runtime.reset(); }

  // Records every context call of the overlay from now on, Init's included.
  std::shared_ptr<kit::CGContextMBS::Recording> Record(EasyOverlayWindow& overlay) {
    auto recording = std::make_shared<kit::CGContextMBS::Recording>();
    overlay.Context()->SetRecording(recording);
    return recording;
  }

  const desktop::VirtualOverlay* OnlyOverlay() const {
    const auto open = desk.openOverlays();
    // Null when none or more than one overlay is open, so tests check it before use.
    return open.size() == 1 ? open.front() : nullptr;
  }

  desktop::VirtualDesktop desk{{1440, 900}};
  std::unique_ptr<framework::Runtime> runtime;
};

}  // namespace overlay_testing
