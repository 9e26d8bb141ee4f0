// The update check of the real program under a window manager, against servers of the test's own on the
// loopback address: a newer version offered within the control panel and its archive downloaded through
// the save dialog, and a silent server at start-up. The program here is orbilux_e2e, which takes its
// update server from ORBILUX_TEST_UPDATE_HOST.
#include "tests/e2e/ProgramOnScreen.h"
#include "tests/e2e/RunningProgram.h"
#include "tests/support/HttpTestServers.h"
#include "tests/support/PollUntil.h"
#include "tests/support/TempHome.h"

#include <X11/keysym.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <QImage>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

using e2e::ControlPanel;
using e2e::HasInputFocus;
using e2e::MappedWindowsNamed;
using e2e::RunningProgram;
using e2e::Window;
using testing_support::PollUntil;
using testing_support::PythonHttpServer;
using testing_support::ReadFile;
using testing_support::ScriptedServer;
using testing_support::ServerConnection;
using testing_support::WriteFile;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

// The update server of the program started next.
class UpdateHost {
 public:
  explicit UpdateHost(const std::string& host) { setenv("ORBILUX_TEST_UPDATE_HOST", host.c_str(), 1); }
  ~UpdateHost() { unsetenv("ORBILUX_TEST_UPDATE_HOST"); }
  UpdateHost(const UpdateHost&) = delete;
  UpdateHost& operator=(const UpdateHost&) = delete;
};

// A server that takes connections and never says a word. Unlike ScriptedServer it looks at its listening
// socket itself, so it can tell a moment before which no connection had been made: nothing the program
// does once connected can come earlier than that. (The client's side of a loopback connection is
// established only the kernel's own hand-over of the last handshake packet before the listener sees it.)
class SilentServer {
 public:
  SilentServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener_, 4) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length))
      throw std::runtime_error("cannot listen on 127.0.0.1");
    port_ = ntohs(address.sin_port);
  }
  ~SilentServer() {
    if (connection_ >= 0) ::close(connection_);
    ::close(listener_);
  }
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;

  std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }

  // Waits for the first connection and keeps it open. Answers a time at which the connection had not
  // been made yet, taken right before the last look that found none; nothing once the time is up.
  std::optional<Clock::time_point> WaitForConnection(Clock::duration limit) {
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
      const auto before = Clock::now();
      pollfd p{listener_, POLLIN, 0};
      if (::poll(&p, 1, 10) > 0) {
        connection_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        return connection_ >= 0 ? std::optional(lastQuiet_) : std::nullopt;
      }
      lastQuiet_ = before;
    }
    return std::nullopt;
  }

 private:
  int listener_ = -1;
  int connection_ = -1;
  int port_ = 0;
  Clock::time_point lastQuiet_ = Clock::now();
};

xcb_window_t TransientFor(RunningProgram& program, xcb_window_t window) {
  return program.X().Property32(window, XCB_ATOM_WM_TRANSIENT_FOR).value_or(XCB_NONE);
}

class EndToEndUpdate : public ::testing::Test {
 protected:
  EndToEndUpdate() { std::filesystem::create_directories(program.Home().Desktop()); }

  // The program's windows, for failure messages.
  std::string Windows() {
    std::string list;
    for (const Window& w : program.X().WindowsOfClass("orbilux"))
      list += std::to_string(w.id) + " \"" + w.name + "\"" + (w.mapped ? " mapped" : "") + " transient for " +
              std::to_string(TransientFor(program, w.id)) + "\n";
    return list;
  }

  // The dialog of this title once it is up as a sheet of the control panel: transient for it.
  std::optional<Window> SheetOfThePanel(const std::string& title) {
    std::optional<Window> sheet;
    const bool up = PollUntil([&] {
      const std::vector<Window> shown = MappedWindowsNamed(program, title);
      sheet = shown.empty() ? std::nullopt : std::optional(shown.front());
      const std::optional<Window> panel = ControlPanel(program);
      return sheet && panel && TransientFor(program, sheet->id) == panel->id;
    });
    EXPECT_TRUE(up) << "\"" << title << "\" within the control panel\n" << Windows() << program.Output();
    return up ? sheet : std::nullopt;
  }

  // Typing goes to the window with the input focus. A new dialog normally gets it; else one click on its
  // title bar gives it, as a user would do (one: two quick ones would maximise it).
  bool Activate(const Window& window) {
    auto& x = program.X();
    const auto active = [&] { return HasInputFocus(program, window); };
    if (PollUntil(active, 5s)) return true;
    if (const auto frame = x.GeometryOf(window.frame)) {
      x.MoveTo(window.x + window.width / 2, (frame->y + window.y) / 2);
      x.Click();
    }
    return PollUntil(active);
  }

  void Type(const std::string& text) {
    for (char ch : text) program.X().TapKey(ch == '.' ? XK_period : static_cast<uint32_t>(ch));
  }

  // Serves a version page that offers 1.2 with these elements and starts the program; answers the offer
  // once it is up within the control panel.
  std::optional<Window> ServeTheOfferAndStart(const std::string& archiveAddress, const std::string& name,
                                              const std::string& description) {
    const auto site = program.Home().Path() / "site";
    std::filesystem::create_directories(site / "autoupdate");
    WriteFile(site / "autoupdate" / "orbilux.html", "<version>1.2</version>\n<url>" + archiveAddress +
                                                        "</url>\n<name>" + name + "</name>\n<description>" +
                                                        description + "</description>\n");
    pages_ = std::make_unique<PythonHttpServer>(site);
    UpdateHost host(pages_->Host());
    program.Start(ORBILUX_E2E_BINARY);
    return SheetOfThePanel("Version Available: 1.2");
  }

  // Serves a version page that offers 1.2 with its archive at this address, starts the program, accepts
  // the offer within the control panel and saves into this file on the Desktop, agreeing to replace it
  // when it is there. Answers the progress window once it is up.
  std::optional<Window> AcceptTheOffer(const std::string& archiveAddress, const std::string& fileName,
                                       const std::string& name = "Orbilux 1.2") {
    const bool replacing = std::filesystem::exists(program.Home().Desktop() / fileName);
    const std::optional<Window> offer = ServeTheOfferAndStart(archiveAddress, name, "Sharper");
    if (!offer) return std::nullopt;
    // Download Now is the default button.
    EXPECT_TRUE(Activate(*offer));
    program.X().TapKey(XK_Return);

    const std::optional<Window> save = SheetOfThePanel("Select Save Location");
    if (!save) return std::nullopt;
    EXPECT_TRUE(Activate(*save));
    // The suggested name is replaced; the folder is the one the dialog starts in.
    program.X().KeyChord({XK_Control_L, XK_a});
    Type(fileName);
    program.X().TapKey(XK_Return);
    if (replacing) {
      // The save dialog asks before a file is replaced, in a box of the same title; Y answers Yes.
      std::optional<Window> question;
      EXPECT_TRUE(PollUntil([&] {
        for (const Window& w : MappedWindowsNamed(program, "Select Save Location"))
          if (w.id != save->id) question = w;
        return question.has_value();
      })) << Windows();
      if (!question) return std::nullopt;
      EXPECT_TRUE(Activate(*question));
      program.X().TapKey(XK_y);
    }
    std::optional<Window> progress;
    EXPECT_TRUE(PollUntil(
        [&] {
          const std::vector<Window> shown = MappedWindowsNamed(program, "Downloading ...");
          progress = shown.empty() ? std::nullopt : std::optional(shown.front());
          return progress.has_value();
        },
        30s))
        << Windows() << program.Output();
    return progress;
  }

  // Whether the progress window's title line (left 20, top 38, 360 x 20 of its content) shows text: some
  // of its pixels are dark.
  bool TitleLineShowsText(const Window& progress) {
    const QImage line = program.X().Screenshot(progress.x + 20, progress.y + 38, 360, 20);
    for (int y = 0; y < line.height(); ++y)
      for (int x = 0; x < line.width(); ++x)
        if (qGray(line.pixel(x, y)) < 96) return true;
    return false;
  }

  std::unique_ptr<PythonHttpServer> pages_;

  RunningProgram program{RunningProgram::Session{.windowManager = true}};
};

}  // namespace

TEST_F(EndToEndUpdate, ANewerVersionIsOfferedWithinTheControlPanelAndItsArchiveArrivesWhole) {
  const std::string archive = testing_support::DownloadBytes(3 * 1024 * 1024 + 77);
  // The archive comes in two parts, the second once the progress window has been seen, so that the
  // window is shown during a transfer and has to close by itself when it ends.
  std::atomic<bool> progressShown{false};
  ScriptedServer files([&](ServerConnection& c) {
    const size_t half = archive.size() / 2;
    c.Send("HTTP/1.0 200 OK\r\nContent-Type: application/zip\r\nContent-Length: " +
           std::to_string(archive.size()) + "\r\n\r\n" + archive.substr(0, half));
    while (!progressShown && !c.Stopping()) std::this_thread::sleep_for(10ms);
    c.Send(std::string_view(archive).substr(half));
  });
  ASSERT_TRUE(AcceptTheOffer("http://" + files.Host() + "/orbilux-1.2.zip", "update.zip"));
  progressShown = true;
  const auto saved = program.Home().Desktop() / "update.zip";
  EXPECT_TRUE(PollUntil([&] { return MappedWindowsNamed(program, "Downloading ...").empty(); }, 30s))
      << "the progress window closes itself at the end of the transfer\n"
      << program.Output();
  EXPECT_TRUE(ReadFile(saved) == archive) << ReadFile(saved).size() << " of " << archive.size() << " bytes";
  ASSERT_EQ(files.Requests().size(), 1u);
  EXPECT_EQ(files.Requests()[0].substr(0, files.Requests()[0].find("\r\n")), "GET /orbilux-1.2.zip HTTP/1.0");
  EXPECT_TRUE(program.Running()) << program.Output();
}

// An offer whose description would fill many screens shows what fits, with its buttons on the screen:
// Cancel, by the keyboard, closes it.
TEST_F(EndToEndUpdate, AnOfferWithAHugeDescriptionFitsOnTheScreen) {
  std::string lines;
  for (int i = 1; i <= 3000; ++i) lines += "Line " + std::to_string(i) + " of what is new\n";
  const std::optional<Window> offer =
      ServeTheOfferAndStart("http://127.0.0.1:1/orbilux-1.2.zip", "Orbilux 1.2", lines);
  ASSERT_TRUE(offer);
  auto& x = program.X();
  EXPECT_GE(offer->y, 0);
  EXPECT_LE(offer->y + offer->height, x.Height()) << offer->height << " high from " << offer->y;
  EXPECT_GE(offer->x, 0);
  EXPECT_LE(offer->x + offer->width, x.Width());
  ASSERT_TRUE(Activate(*offer));
  x.TapKey(XK_Escape);
  EXPECT_TRUE(PollUntil([&] { return MappedWindowsNamed(program, "Version Available: 1.2").empty(); }));
  EXPECT_TRUE(program.Running()) << program.Output();
}

// A download that fails is not taken for a success: the progress window stays open with the error in its
// title line until the user closes it; the file chosen for replacing keeps what it held until the
// archive's bytes come, and then keeps what came of them. The offer names no version, so that the title
// line is empty until the error is written into it.
struct FailedDownload {
  const char* name;
  bool refused;  // else the server ends the connection at 1.5 MB of 3 MB
};

void PrintTo(const FailedDownload& download, std::ostream* out) { *out << download.name; }

class EndToEndFailedDownload : public EndToEndUpdate, public ::testing::WithParamInterface<FailedDownload> {};

TEST_P(EndToEndFailedDownload, StaysOpenWithItsErrorAndTheReplacedFileAsItCame) {
  const std::string archive = testing_support::DownloadBytes(3 * 1024 * 1024);
  const std::string old = "the archive of the version before";
  std::optional<ScriptedServer> files;
  if (!GetParam().refused)
    files.emplace([&](ServerConnection& c) {
      c.Send("HTTP/1.0 200 OK\r\nContent-Length: 3145728\r\n\r\n" + archive.substr(0, 1572864));
    });
  const std::string expected = GetParam().refused ? old : archive.substr(0, 1572864);
  const auto saved = program.Home().Desktop() / "update.zip";
  WriteFile(saved, old);

  const std::optional<Window> progress = AcceptTheOffer(
      "http://" + (files ? files->Host() : testing_support::RefusingHost()) + "/orbilux-1.2.zip",
      "update.zip", "");
  ASSERT_TRUE(progress);
  // Until the transfer has ended, one way or the other: the window gone, or the error in it and the file
  // as the transfer left it.
  ASSERT_TRUE(PollUntil(
      [&] {
        return MappedWindowsNamed(program, "Downloading ...").empty() ||
               (TitleLineShowsText(*progress) && ReadFile(saved) == expected);
      },
      30s));
  EXPECT_FALSE(MappedWindowsNamed(program, "Downloading ...").empty())
      << "the progress window closed as after a success\n"
      << program.Output();
  EXPECT_TRUE(ReadFile(saved) == expected) << ReadFile(saved).size() << " bytes";

  // Cancel closes it.
  ClickInContent(program, *progress, 160, 340, 134);
  EXPECT_TRUE(PollUntil([&] { return MappedWindowsNamed(program, "Downloading ...").empty(); }));
  EXPECT_TRUE(ReadFile(saved) == expected);
  EXPECT_TRUE(program.Running()) << program.Output();
}

INSTANTIATE_TEST_SUITE_P(, EndToEndFailedDownload,
                         ::testing::Values(FailedDownload{"CutShort", false},
                                           FailedDownload{"Refused", true}),
                         [](const ::testing::TestParamInfo<FailedDownload>& shown) {
                           return shown.param.name;
                         });

TEST_F(EndToEndUpdate, ASilentServerAtStartUpShowsNothingAndHoldsTheHotkeysForFiveSeconds) {
  WriteFile(program.GeneralSettings(),
            "<pZoomSize>300</pZoomSize>\n<pUpdateAtStartup>TRUE</pUpdateAtStartup>\n"
            "<pControlPanel>FALSE</pControlPanel>\n");
  SilentServer silent;
  UpdateHost host(silent.Host());
  auto& x = program.X();
  x.PaintRoot(0xFFFFFF);
  const int px = x.Width() / 2, py = x.Height() / 2;
  x.MoveTo(px - 20, py - 20);

  program.Start(ORBILUX_E2E_BINARY);
  // The program waits for the page's first byte from the moment it has sent its request, which is after
  // it connected, which is after this moment: the wait ends 5 s after it at the earliest.
  const std::optional<Clock::time_point> notYetConnected = silent.WaitForConnection(60s);
  ASSERT_TRUE(notYetConnected) << program.Output();
  // The check comes last in start-up: the hotkeys are the program's already, and a press now waits.
  ASSERT_TRUE(x.GrabbedElsewhere({XK_Shift_L, XK_Control_L, XK_s})) << program.Output();
  x.KeyChord({XK_Shift_L, XK_Control_L, XK_p});
  x.MoveTo(px, py);

  // The ring at the pointer: black on its circle, whose centre lies 0.5 right of and 3.5 below the tip.
  const auto ringShown = [&] {
    const QImage around = x.Screenshot(px - 30, py - 30, 60, 60);
    for (double angle : {0.0, M_PI / 2, M_PI, 3 * M_PI / 2}) {
      const int sx = static_cast<int>(std::lround(30.5 + 17.5 * std::cos(angle)));
      const int sy = static_cast<int>(std::lround(33.5 + 17.5 * std::sin(angle)));
      if (around.pixel(sx, sy) != 0xFF000000) return false;
    }
    return true;
  };
  ASSERT_TRUE(PollUntil(ringShown, 60s)) << program.Output();
  const double waited = std::chrono::duration<double>(Clock::now() - *notYetConnected).count();
  EXPECT_GE(waited, 5.0) << "the hotkey worked while the check was still waiting for the server";

  // The check ends as every check does, with the control panel closed; a silent server is not worth a
  // message at start-up.
  EXPECT_TRUE(PollUntil([&] { return !ControlPanel(program); })) << program.Output();
  for (const Window& w : x.WindowsOfClass("orbilux"))
    EXPECT_FALSE(w.mapped && !w.name.empty()) << "\"" << w.name << "\" is shown";
  EXPECT_TRUE(program.Running()) << program.Output();
}

// The hook that points the program at a test's server is in the test build alone: the program that
// ships asks only the update server it was configured with.
TEST(EndToEndUpdateBuild, OnlyTheTestBuildTakesTheUpdateHostFromTheEnvironment) {
  EXPECT_EQ(ReadFile(ORBILUX_BINARY).find("ORBILUX_TEST_UPDATE_HOST"), std::string::npos);
  EXPECT_NE(ReadFile(ORBILUX_E2E_BINARY).find("ORBILUX_TEST_UPDATE_HOST"), std::string::npos);
}
