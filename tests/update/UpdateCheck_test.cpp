/*
 * Checks the update checker end to end against local servers: how it compares versions and reads
 * elements from the version page, which dialog each answer leads to, how long it waits for silent
 * or slow servers, the request it sends, and the download with its progress window, through
 * failures, Cancel and two downloads at once. The fixture starts the program from a settings file
 * it writes, points the checker at a host that refuses connections unless a test serves one, and
 * shortens each fetch second to 200 ms. Dialogs are answered in advance, and results are read from
 * the dialogs recorded, the open windows and the files written.
 */
#include "app/Orbilux.h"
#include "app/mProgramInfo.h"
#include "app/wAbout.h"
#include "app/wGeneralSettings.h"
#include "app/wMain.h"
#include "platform/framework/FolderItem.h"
#include "platform/framework/HTTPSocket.h"
#include "platform/framework/Window.h"
#include "tests/support/HttpTestServers.h"
#include "tests/support/PollUntil.h"
#include "tests/support/ProgramFixture.h"
#include "update/cAutoUpdate.h"
#include "update/wAutoUpdate.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <thread>

using namespace framework;
using namespace std::chrono_literals;
using testing_support::DownloadBytes;
using testing_support::PollUntil;
using testing_support::PythonHttpServer;
using testing_support::ReadFile;
using testing_support::ScriptedServer;
using testing_support::ServerConnection;
using testing_support::WriteFile;
using Kind = framework::ShownDialog::Kind;

namespace {

using Clock = std::chrono::steady_clock;

// The checker with its protected parts in reach of the tests.
class OpenChecker : public cAutoUpdate {
 public:
  using cAutoUpdate::fParseKey;
  using cAutoUpdate::SaveItem;
  using cAutoUpdate::sUpdate;
  using cAutoUpdate::UpdateDescription;
  using cAutoUpdate::UpdateName;
  using cAutoUpdate::UpdateURL;
  using cAutoUpdate::UpdateVersion;
};

// Finds an open window by its dynamic type, the first one found, or gives a null reference;
// negated, it checks that no window of that kind is open.
template <class W>
Ref<W> OpenOne() {
  for (const Ref<Window>& window : OpenWindows())
    if (auto found = std::dynamic_pointer_cast<W>(window.shared())) return Ref<W>(found);
  return nullptr;
}

// The message for a page without a readable version, and the one for a version that is not newer;
// kPage12 offers 1.2 with a name and a description, its url element holding the bare text URL.
const String kUnavailable = "Version Download for ORBILUX\nCurrently Unavailable ...";
const String kLatest = "Version Download for ORBILUX\nYou Currently Have the Latest Version ...";
const String kPage12 =
    "<html><version>1.2</version><url>URL</url><name>Orbilux 1.2</name><description>Sharper "
    "ring</description>";

// The checks' time limits run in seconds of this length: a silent server costs a test a fraction of a
// second, and the limits keep their proportions.
constexpr std::chrono::duration<double> kFetchSecond = 200ms;

class UpdateCheckTest : public testing_support::ProgramFixture {
 protected:
  // A check that a test did not serve then fails at once on a refused connection instead of
  // reaching out of the machine; the fetch second is scaled so timeouts keep their proportions but
  // cost a fifth of the time.
  UpdateCheckTest() {
    cAutoUpdate::UpdateHost() = testing_support::RefusingHost();
    runtime->SetFetchSecond(std::chrono::duration_cast<std::chrono::steady_clock::duration>(kFetchSecond));
  }

  void OpenWithFlags(const char* updateAtStartup, const char* controlPanel) {
    // The flags are written as the text TRUE or FALSE; they decide whether Start runs a check at
    // start-up and whether the control panel opens, so the file must exist before Start.
    WriteFile(home.Config() / "OrbiluxGeneralSettings.ini",
              std::string("<pZoomSize>300</pZoomSize>\n<pUpdateAtStartup>") + updateAtStartup +
                  "</pUpdateAtStartup>\n<pControlPanel>" + controlPanel + "</pControlPanel>\n");
    ASSERT_TRUE(Start());
  }

  // The update server answers every request with these bytes.
  void ServeAnswer(std::string answer) {
    // The answer is copied into the script, so every connection gets the same bytes; the earlier
    // server, if any, is destroyed when replaced, and the host follows the new one.
    server = std::make_unique<ScriptedServer>([answer](ServerConnection& c) { c.Send(answer); });
    cAutoUpdate::UpdateHost() = server->Host();
  }
  // The page is passed through ScriptedServer::Answer before it is served; the cases below build
  // raw answers by hand when they need other headers.
  void ServePage(const std::string& page) { ServeAnswer(ScriptedServer::Answer(page)); }
  void ServeScript(ScriptedServer::Script script) {
    server = std::make_unique<ScriptedServer>(std::move(script));
    cAutoUpdate::UpdateHost() = server->Host();
  }

  // The parent defaults to the control panel. The flag chooses between reporting every outcome, as
  // from the about window, and speaking only of a newer version, as at start-up, which the cases
  // below bear out; the checker is returned so a test can read what it parsed or watch how long it
  // lives.
  Ref<OpenChecker> Check(bool flag, const Ref<Window>& parent = nullptr) {
    Ref<OpenChecker> checker = New<OpenChecker>();
    checker->sCheckVersion(parent ? parent : Ref<Window>(wMain()), "orbilux", flag);
    return checker;
  }

  std::unique_ptr<ScriptedServer> server;
};

}  // namespace

// Versions compare character by character, not as numbers: "1.1.10" against "1.1.9" differ first
// at the fifth character, where '1' is below '9', so it is not newer; "1.1.1a" shares all of
// "1.1.1" and is longer, so it is.
TEST(VersionCompareTest, VersionsCompareAsText) {
  const struct {
    const char* page;
    const char* program;
    bool newer;
  } cases[] = {
      {"1.2", "1.1.1", true},    {"1.1.1", "1.1.1", false}, {"1.1.10", "1.1.9", false},
      {"1.1.0", "1.1.1", false}, {"2", "1.1.1", true},      {"1.1.1a", "1.1.1", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(cAutoUpdate::IsNewer(c.page, c.program), c.newer) << c.page << " " << c.program;
}

TEST(VersionCompareTest, TheVersionPageIsFetchedFromTheUpdateHost) {
  const String saved = cAutoUpdate::UpdateHost();
  cAutoUpdate::UpdateHost() = "127.0.0.1:8080";
  EXPECT_EQ(cAutoUpdate::VersionPageAddress("orbilux"), "http://127.0.0.1:8080/autoupdate/orbilux.html");
  cAutoUpdate::UpdateHost() = saved;
}

// Gives the text of the first element with that key exactly as it stands: entities, inner tags,
// spaces and line ends are kept. A page without the element gives empty text, and so does one
// whose closing tag comes before its opening tag.
TEST(ParseKeyTest, ReadsTheFirstElementAsItStands) {
  OpenChecker checker;
  const struct {
    const char* key;
    const char* page;
    const char* value;
  } cases[] = {
      {"version", "<version>1.2</version><version>1.0</version>", "1.2"},
      {"description", "x<description>one\r\ntwo\n</description>", "one\r\ntwo\n"},
      {"name", "<name> &amp; <b>x</b> </name>", " &amp; <b>x</b> "},
      {"url", "<version>1.2</version>", ""},
      {"url", "</url>http://x<url>", ""},
      {"version", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(checker.fParseKey(c.key, c.page), c.value) << c.page;
}

// Every case runs twice, with the control panel flag off and then on with the panel shown. In
// every case each dialog is a message sheet with icon 2 and no title, the control panel is closed
// afterwards, pShowCP keeps its value, and no progress window opens because every offer is
// cancelled.
TEST_F(UpdateCheckTest, EachOutcomeShowsItsDialogAsASheetAndEveryCheckClosesTheControlPanel) {
  OpenWithFlags("FALSE", "FALSE");
  const String offer12 = "Version Available: 1.2";
  // The explanation is the name, a line with the version, an empty line and the description: name
  // "N" and description "D" give "N\nVersion: 1.2\n\nD"; a description cut off by the end of the
  // answer leaves the last part empty.
  const String offer12Explanation = "Orbilux 1.2\nVersion: 1.2\n\nSharper ring";
  const struct {
    const char* what;
    std::string answer;
    bool flag;
    // An empty list means no dialog at all, as when a start-up check finds nothing newer or no
    // version.
    std::vector<std::vector<String>> dialogs;  // message, explanation, buttons...
  } cases[] = {
      {"newer, start-up",
       ScriptedServer::Answer(kPage12),
       false,
       {{offer12, offer12Explanation, "Download Now", "Cancel"}}},
      {"newer, about",
       ScriptedServer::Answer(kPage12),
       true,
       {{offer12, offer12Explanation, "Download Now", "Cancel"}}},
      {"same, about",
       ScriptedServer::Answer("<version>1.1.1</version>"),
       true,
       {{kLatest, "Please Try Later ...", "Close"}}},
      {"same, start-up", ScriptedServer::Answer("<version>1.1.1</version>"), false, {}},
      {"older, about",
       ScriptedServer::Answer("<version>1.0.9</version>"),
       true,
       {{kLatest, "Please Try Later ...", "Close"}}},
      {"version twice: the first counts",
       ScriptedServer::Answer("<version>1.0</version><version>1.3</version>"),
       true,
       {{kLatest, "Please Try Later ...", "Close"}}},
      {"values over several lines",
       ScriptedServer::Answer(
           "<version>1.2</version><name>Orbilux\n1.2</name><description>One\nTwo</description>"),
       false,
       {{offer12, "Orbilux\n1.2\nVersion: 1.2\n\nOne\nTwo", "Download Now", "Cancel"}}},
      {"an error page holding the elements",
       ScriptedServer::Answer(kPage12, "404 Not Found"),
       false,
       {{offer12, offer12Explanation, "Download Now", "Cancel"}}},
      {"no url",
       ScriptedServer::Answer("<version>1.2</version><name>N</name><description>D</description>"),
       false,
       {{offer12, "N\nVersion: 1.2\n\nD", "Download Now", "Cancel"}}},
      {"no version, about",
       ScriptedServer::Answer("<html>Not here</html>"),
       true,
       {{kUnavailable, "", "Close"}}},
      {"no version, start-up", ScriptedServer::Answer("<html>Not here</html>"), false, {}},
      {"empty answer, about", "", true, {{kUnavailable, "", "Close"}}},
      {"garbage, about",
       std::string("\x00\x01\xfe<version>9</version>\r\n\r\n<version>9</version>", 45),
       true,
       {{kUnavailable, "", "Close"}}},
      {"cut short",
       "HTTP/1.0 200 OK\r\nContent-Length: 500\r\n\r\n<version>1.2</version><name>Orbilux 1.2</name><descr",
       false,
       {{offer12, "Orbilux 1.2\nVersion: 1.2\n\n", "Download Now", "Cancel"}}},
  };
  for (const auto& c : cases) {
    for (bool shown : {false, true}) {
      app->pShowCP = shown;
      if (shown) wMain->Show();
      ServeAnswer(c.answer);
      // The recorder keeps every dialog of the whole test, so only those past this count belong to
      // this check.
      const size_t before = dialogs.Shown().size();
      // An offer is the only dialog with two buttons, hence four entries; answer 1 is its second
      // button, Cancel, queued before the check since the dialog is answered while the check runs.
      if (!c.dialogs.empty() && c.dialogs[0].size() == 4) dialogs.AnswerNext(1);  // Cancel the offer
      Check(c.flag);
      // The count is cast to a signed type for the iterator offset.
      const std::vector<ShownDialog> seen(dialogs.Shown().begin() + static_cast<long>(before),
                                          dialogs.Shown().end());
      ASSERT_EQ(seen.size(), c.dialogs.size()) << c.what;
      for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].kind, Kind::MessageDialog) << c.what;
        EXPECT_EQ(seen[i].icon, 2) << c.what;
        EXPECT_TRUE(seen[i].withinWindow) << c.what;
        EXPECT_EQ(seen[i].title, "") << c.what;
        EXPECT_EQ(seen[i].message, c.dialogs[i][0]) << c.what;
        EXPECT_EQ(seen[i].explanation, c.dialogs[i][1]) << c.what;
        EXPECT_EQ(seen[i].buttons, std::vector<String>(c.dialogs[i].begin() + 2, c.dialogs[i].end()))
            << c.what;
      }
      // The class key is needed because wMain also names a function in this scope, which would
      // otherwise hide the class.
      EXPECT_FALSE(OpenOne<class wMain>()) << c.what;
      EXPECT_EQ(app->pShowCP, shown) << c.what;
      EXPECT_FALSE(OpenOne<class wAutoUpdate>()) << c.what;
    }
  }
}

// A server that sends nothing and waits for the client to close, and one that sends a 50 MiB page
// without any element, both end in the unavailable message; afterwards a refused connection does
// too, with exactly one dialog.
TEST_F(UpdateCheckTest, ServersThatFailOrStaySilentGiveUnavailable) {
  OpenWithFlags("FALSE", "FALSE");
  const struct {
    const char* what;
    ScriptedServer::Script script;
    double atLeast;
  } cases[] = {
      {"silent", [](ServerConnection& c) { c.WaitForClientClose(); }, 5.0},
      {"a 50 MiB page without the elements",
       [](ServerConnection& c) { c.Send(ScriptedServer::Answer(std::string(50 << 20, 'x'))); }, 0},
  };
  for (const auto& c : cases) {
    ServeScript(c.script);
    const auto start = Clock::now();
    Check(true);
    // In fetch seconds: the silent server gets its five, and neither check runs to the fetch's whole
    // allowance.
    const double waited = (Clock::now() - start) / kFetchSecond;
    // In fetch seconds: a wait of 1.1 s of wall time is 5.5 at 200 ms each, and the silent server
    // must cost at least 5.
    EXPECT_GE(waited, c.atLeast) << c.what;
    EXPECT_LT(waited, HTTPSocket::kMaxFetchSeconds) << c.what;
    ASSERT_FALSE(dialogs.Shown().empty()) << c.what;
    EXPECT_EQ(dialogs.Shown().back().message, kUnavailable) << c.what;
  }
  // The refused connection needs no server: the host goes back to the refusing one.
  cAutoUpdate::UpdateHost() = testing_support::RefusingHost();
  const size_t before = dialogs.Shown().size();
  Check(true);
  ASSERT_EQ(dialogs.Shown().size(), before + 1);
  EXPECT_EQ(dialogs.Shown().back().message, kUnavailable);
}

// A server that keeps sending is not cut off however long the whole answer takes, so the check
// ends in an offer with everything parsed.
TEST_F(UpdateCheckTest, ASlowButSteadyServerIsWaitedFor) {
  OpenWithFlags("FALSE", "FALSE");
  ServeScript([](ServerConnection& c) {
    const std::string answer = ScriptedServer::Answer(kPage12);
    // Four pieces two fetch seconds apart: more than the check's 5 in all, never 5 of silence.
    const size_t piece = answer.size() / 4 + 1;
    for (size_t at = 0; at < answer.size(); at += piece) {
      if (at) std::this_thread::sleep_for(2 * kFetchSecond);
      c.Send(answer.substr(at, piece));
    }
  });
  // The offer is cancelled so no save dialog follows.
  dialogs.AnswerNext(1);
  const auto start = Clock::now();
  Ref<OpenChecker> checker = Check(false);
  EXPECT_GE((Clock::now() - start) / kFetchSecond, 5.5);
  ASSERT_EQ(dialogs.Shown().size(), 1u);
  EXPECT_EQ(dialogs.Shown()[0].message, "Version Available: 1.2");
  EXPECT_EQ(checker->UpdateDescription, "Sharper ring");
}

TEST_F(UpdateCheckTest, TheRequestIsThePlainGetOfTheVersionPage) {
  OpenWithFlags("FALSE", "FALSE");
  ServePage("<version>1.1.1</version>");
  Check(false);
  // One check makes exactly one request: a bare HTTP/1.0 GET of the page with Host, Accept and
  // Accept-Language and nothing else.
  ASSERT_EQ(server->Requests().size(), 1u);
  EXPECT_EQ(server->Requests()[0], "GET /autoupdate/orbilux.html HTTP/1.0\r\nHost: " + server->Host() +
                                       "\r\nAccept: */*\r\nAccept-Language: en\r\n\r\n");
}

// Answer 0 is Download Now and 1 is Cancel. Cancel leaves only the offer and no save item;
// Download Now is followed by the save dialog, and cancelling that leaves no save item, no
// progress window and the control panel closed.
TEST_F(UpdateCheckTest, AnOfferLeadsToTheSaveDialogOnlyWhenAccepted) {
  OpenWithFlags("FALSE", "FALSE");
  ServePage(kPage12);
  // Cancel: no save dialog.
  dialogs.AnswerNext(1);
  Ref<OpenChecker> declined = Check(true);
  ASSERT_EQ(dialogs.Shown().size(), 1u);
  EXPECT_FALSE(declined->SaveItem);
  // Download Now, then the save dialog cancelled: no download.
  dialogs.AnswerNext(0);
  Ref<OpenChecker> saveCancelled = Check(true);
  // Three in all: the first check's offer, then the second check's offer and its save dialog.
  ASSERT_EQ(dialogs.Shown().size(), 3u);
  const ShownDialog& save = dialogs.Shown()[2];
  EXPECT_EQ(save.kind, Kind::SaveAsDialog);
  EXPECT_EQ(save.message, "Select Save Location");
  EXPECT_EQ(save.title, "");
  EXPECT_EQ(save.suggestedFileName, "orbilux.zip");
  EXPECT_EQ(save.initialDirectory, home.Desktop().string());
  EXPECT_TRUE(save.withinWindow);
  EXPECT_FALSE(saveCancelled->SaveItem);
  EXPECT_FALSE(OpenOne<class wAutoUpdate>());
  EXPECT_FALSE(OpenOne<class wMain>());
}

TEST_F(UpdateCheckTest, AnAcceptedOfferDownloadsTheArchiveWithTheProgressWindow) {
  OpenWithFlags("FALSE", "TRUE");
  ASSERT_TRUE(app->pShowCP);
  // 3,145,733 bytes, served as a file by the Python server from the site folder.
  const std::string archive = DownloadBytes(3 * 1024 * 1024 + 5);
  std::filesystem::create_directories(home.Path() / "site");
  WriteFile(home.Path() / "site" / "orbilux-1.2.zip", archive);
  PythonHttpServer files(home.Path() / "site");
  ServePage("<version>1.2</version><url>http://" + files.Host() +
            "/orbilux-1.2.zip</url><name>Orbilux 1.2</name><description>D</description>");
  std::filesystem::create_directories(home.Desktop());
  const auto target = home.Desktop() / "orbilux.zip";
  dialogs.AnswerNext(0);
  dialogs.AnswerNextSaveAs(target.string());
  // A weak pointer watches the checker's life without keeping it alive.
  std::weak_ptr<HTTPSocket> checker;
  {
    // The test's own reference ends with this block, so what keeps the checker alive after it is
    // only what the download holds.
    Ref<OpenChecker> held = Check(false);
    checker = held.shared();
    Ref<class wAutoUpdate> progress = OpenOne<class wAutoUpdate>();
    ASSERT_TRUE(progress) << "the progress window is open when the check returns";
    EXPECT_EQ(progress->stTitle->Text(), "Orbilux 1.2");
    EXPECT_EQ(progress->Title(), "Downloading ...");
    EXPECT_FALSE(OpenOne<class wMain>());
    EXPECT_TRUE(app->pShowCP);
  }
  EXPECT_FALSE(checker.expired()) << "the progress window holds the checker";
  // Completion closes the window by itself; only then is the file compared with the archive.
  ASSERT_TRUE(PollUntil([] { return !OpenOne<class wAutoUpdate>(); })) << "a completion closes the window";
  EXPECT_EQ(ReadFile(target), archive);
  // The checker may be let go a little after the window closes, so it is given up to two seconds
  // before the check.
  PollUntil([&] { return checker.expired(); }, 2s);
  EXPECT_TRUE(checker.expired());
}

// The text is megabytes of 1,048,576 bytes rounded to hundredths, trailing zeros dropped: 5,242
// bytes is 0.004999 and shows 0, 5,243 is 0.0050001 and shows 0.01. While the total fits a 32-bit
// int the bar counts bytes; above that it is scaled, keeping a maximum over half of INT32_MAX and
// the ratio within a millionth.
TEST_F(UpdateCheckTest, ProgressShowsMegabytesToHundredths) {
  OpenWithFlags("FALSE", "FALSE");
  const struct {
    int64_t bytes;
    int64_t total;
    const char* text;
  } cases[] = {
      {1572864, 3145728, "1.5MB of 3 MB"},
      {5242, 3145728, "0MB of 3 MB"},
      {5243, 3145728, "0.01MB of 3 MB"},
      {100, 0, "0MB of 0 MB"},
      {1048576 * 10 + 1, 1048576 * 10 + 5243 * 2, "10MB of 10.01 MB"},
      // Beyond the bar's 32-bit count the bar keeps the proportion and the text the amounts.
      {3221225472, 4294967296, "3072MB of 4096 MB"},
      {6291456, 999999999999999999, "6MB of 953674316406.25 MB"},
      {999999999999999999, 999999999999999999, "953674316406.25MB of 953674316406.25 MB"},
      {6291456, INT64_MAX, "6MB of 8796093022208 MB"},
      {3221225472, 0, "3072MB of 0 MB"},
  };
  // One checker serves every case; each arrival writes into the single progress window that
  // wAutoUpdate() gives back afterwards.
  Ref<OpenChecker> checker = New<OpenChecker>();
  for (const auto& c : cases) {
    checker->Event_ReceiveProgress(c.bytes, c.total, "");
    Ref<class wAutoUpdate> progress = wAutoUpdate();
    EXPECT_EQ(progress->stProgress->Text(), c.text);
    const int maximum = progress->pbDownload->Maximum(), value = progress->pbDownload->Value();
    // With a total of 0 the bar's maximum is 0 too, so only a non-negative value is required of
    // it.
    if (c.total <= INT32_MAX) {
      EXPECT_EQ(maximum, c.total) << c.text;
      if (c.total > 0) {
        EXPECT_EQ(value, c.bytes) << c.text;
      }
    } else {
      EXPECT_GT(maximum, INT32_MAX / 2) << c.text;
      EXPECT_NEAR(static_cast<double>(value) / maximum, static_cast<double>(c.bytes) / c.total, 1e-6)
          << c.text;
    }
    EXPECT_GE(value, 0) << c.text;
    if (maximum > 0) {
      EXPECT_LE(value, maximum) << c.text;
    }
  }
}

// A download that fails at once shows "ERROR: " and a code where the name stood, leaves the bar at
// 0 of 100 and keeps the window open until Cancel: a refused connection gives 4, a folder as the
// target gives 1.
TEST_F(UpdateCheckTest, AFailedDownloadShowsItsCodeInTheTitleLine) {
  OpenWithFlags("FALSE", "FALSE");
  std::filesystem::create_directories(home.Path() / "folder");
  // A working server is served so that the folder case fails at the file, not at the connection.
  ServeAnswer(ScriptedServer::Answer("zip"));
  const struct {
    const char* what;
    std::string url;
    std::filesystem::path file;
    const char* title;
  } cases[] = {
      {"refused", "http://127.0.0.1:" + std::to_string(testing_support::RefusingPort()) + "/a.zip",
       home.Path() / "a.zip", "ERROR: 4"},
      {"unwritable", "http://" + server->Host() + "/a.zip", home.Path() / "folder", "ERROR: 1"},
  };
  for (const auto& c : cases) {
    Ref<OpenChecker> checker = New<OpenChecker>();
    checker->UpdateURL = c.url;
    checker->UpdateName = "Orbilux 1.2";
    checker->sUpdate(GetFolderItem(c.file.string()));
    Ref<class wAutoUpdate> progress = wAutoUpdate();
    // The title line starts as the name, so a change means the failure has been shown.
    ASSERT_TRUE(PollUntil([&] { return progress->stTitle->Text() != "Orbilux 1.2"; })) << c.what;
    EXPECT_EQ(progress->stTitle->Text(), c.title) << c.what;
    EXPECT_EQ(progress->pbDownload->Value(), 0) << c.what;
    EXPECT_EQ(progress->pbDownload->Maximum(), 100) << c.what;
    EXPECT_TRUE(progress->IsOpen()) << c.what;
    progress->btnCancel->Push();
    EXPECT_FALSE(OpenOne<class wAutoUpdate>()) << c.what;
  }
}

// A download that does not bring the whole archive is a failure, shown in the window, which stays open
// (the bar and the text as the last arrival left them), and the file chosen is left as Cancel would
// leave it: what had arrived of the archive, or, when none of it had, what the file held before.
TEST_F(UpdateCheckTest, ADownloadThatDoesNotBringTheWholeArchiveStaysOpenWithItsError) {
  // Short transfers announce more than they send and end in ERROR: 9 with the bar and text of the
  // last arrival; a missing file, a folder the file server answers with a redirect, and a refused
  // connection end in 8, 8 and 4 with nothing written. With 2,000,000 announced and 1,000,000 sent
  // the text is 0.95 of 1.91 MB; with the absurd length the bar rounds to 0.
  OpenWithFlags("FALSE", "FALSE");
  const std::string archive = DownloadBytes(3 * 1024 * 1024);
  const std::string old = "the archive the user chose to replace";
  std::filesystem::create_directories(home.Path() / "site" / "folder");
  WriteFile(home.Path() / "site" / "orbilux-1.2.zip", archive);
  PythonHttpServer files(home.Path() / "site");
  const struct {
    const char* what;
    ScriptedServer::Script script;  // none: the address below
    std::string address;
    const char* title;
    std::string file;
    const char* progress;
    int bar;
  } cases[] = {
      {"closed at 1.5 MB of 3 MB",
       [&](ServerConnection& c) {
         c.Send("HTTP/1.0 200 OK\r\nContent-Length: 3145728\r\n\r\n" + archive.substr(0, 1572864));
       },
       "", "ERROR: 9", archive.substr(0, 1572864), "1.5MB of 3 MB", 1572864},
      {"2,000,000 bytes announced, 1,000,000 sent",
       [&](ServerConnection& c) {
         c.Send("HTTP/1.0 200 OK\r\nContent-Length: 2000000\r\n\r\n" + archive.substr(0, 1000000));
       },
       "", "ERROR: 9", archive.substr(0, 1000000), "0.95MB of 1.91 MB", 1000000},
      {"an absurd length",
       [&](ServerConnection& c) {
         c.Send("HTTP/1.0 200 OK\r\nContent-Length: 999999999999999999\r\n\r\n" +
                archive.substr(0, 6291456 / 4));
       },
       "", "ERROR: 9", archive.substr(0, 6291456 / 4), "1.5MB of 953674316406.25 MB", 0},
      {"404", nullptr, files.Host() + "/orbilux-1.3.zip", "ERROR: 8", old, "", 0},
      {"a redirect", nullptr, files.Host() + "/folder", "ERROR: 8", old, "", 0},
      {"refused", nullptr, testing_support::RefusingHost() + "/orbilux-1.2.zip", "ERROR: 4", old, "", 0},
  };
  for (const auto& c : cases) {
    // Scripted cases get a fresh server; the lambdas capture the archive by reference, which lives
    // for the whole loop.
    if (c.script) ServeScript(c.script);
    const auto target = home.Path() / "orbilux.zip";
    // The target holds other bytes first, so a failure before any data arrives is seen to leave
    // them in place.
    WriteFile(target, old);
    {
      // The checker's reference ends with the block, so the download and the window alone keep it
      // going, as after a real check.
      Ref<OpenChecker> checker = New<OpenChecker>();
      checker->UpdateURL = c.script ? "http://" + server->Host() + "/orbilux-1.2.zip" : "http://" + c.address;
      checker->UpdateName = "Orbilux 1.2";
      checker->sUpdate(GetFolderItem(target.string()));
    }
    Ref<class wAutoUpdate> progress = wAutoUpdate();
    // The wait also ends if the window closes, so a wrong close shows up in the checks below
    // instead of as a timeout.
    ASSERT_TRUE(PollUntil([&] { return progress->stTitle->Text() != "Orbilux 1.2" || !progress->IsOpen(); }))
        << c.what;
    // Always waits the full 50 ms, so a late event that would change or close the window has time
    // to do it before the checks.
    PollUntil([] { return false; }, 50ms);
    EXPECT_TRUE(progress->IsOpen()) << c.what;
    EXPECT_EQ(progress->stTitle->Text(), c.title) << c.what;
    EXPECT_EQ(progress->stProgress->Text(), c.progress) << c.what;
    EXPECT_EQ(progress->pbDownload->Value(), c.bar) << c.what;
    // The comparison is made with == so that a mismatch prints the file's size rather than
    // megabytes of bytes.
    EXPECT_TRUE(ReadFile(target) == c.file) << c.what << ": " << ReadFile(target).size() << " bytes";
    progress->btnCancel->Push();
    EXPECT_FALSE(OpenOne<class wAutoUpdate>()) << c.what;
  }
}

// A second offer accepted from the about window while the first archive is still on its way: the first
// goes on to its end, its events still reach the window, and Cancel stops only the second.
class SecondDownloadTest : public UpdateCheckTest {
 protected:
  // Each server sends the first half of its archive and then waits for its flag. With firstCut the
  // first announces the whole length but holds only half: for 2,097,155 bytes it sends 1,048,577,
  // and the rest of what it has is empty, so the connection ends there.
  SecondDownloadTest() {
    std::filesystem::create_directories(home.Desktop());
    first = std::make_unique<ScriptedServer>([this](ServerConnection& c) {
      Trickle(c, firstCut ? firstArchive.substr(0, firstArchive.size() / 2) : firstArchive, firstMore,
              firstArchive.size());
    });
    second = std::make_unique<ScriptedServer>(
        [this](ServerConnection& c) { Trickle(c, secondArchive, secondMore, secondArchive.size()); });
  }

  // Announces the length, sends the first half of it, and once told to, the rest of what it has.
  static void Trickle(ServerConnection& c, const std::string& archive, const std::atomic<bool>& more,
                      size_t length) {
    // The half is taken of the announced length, not of what the server holds, which is what makes
    // a cut archive end at the same point.
    const size_t half = length / 2;
    c.Send("HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n" +
           archive.substr(0, half));
    while (!more && !c.Stopping()) std::this_thread::sleep_for(10ms);
    c.Send(archive.substr(half));
  }

  // A check that offers the archive of that server and is accepted into the file. The check's own
  // reference is let go when it returns, as the program does.
  void AcceptOffer(const ScriptedServer& files, const char* name, const std::filesystem::path& file) {
    // The page offers the given server's archive; the server sends its archive for any path.
    ServePage("<version>1.2</version><url>http://" + files.Host() + "/orbilux.zip</url><name>" + name +
              "</name><description>D</description>");
    dialogs.AnswerNext(0);
    dialogs.AnswerNextSaveAs(file.string());
    // The checker is dropped at once, so the download alone keeps it.
    Check(true);
  }

  // 2,097,155 bytes for the first and 1,048,580 for the second, so the two lengths differ and each
  // can be told from the other on the bar.
  const std::string firstArchive = DownloadBytes(2 * 1024 * 1024 + 3);
  const std::string secondArchive = DownloadBytes(1024 * 1024 + 11).substr(7);
  std::atomic<bool> firstMore{false}, secondMore{false};
  bool firstCut = false;  // the first server ends the connection at half of the first archive
  std::unique_ptr<ScriptedServer> first, second;
};

// The second offer takes the window over with its name; the first's end must neither close it nor
// take its title line, though its progress still reaches it, and only the second's end closes it.
TEST_F(SecondDownloadTest, TheFirstDownloadRunsToItsEndBesideTheSecond) {
  OpenWithFlags("FALSE", "FALSE");
  const auto firstFile = home.Desktop() / "orbilux.zip", secondFile = home.Desktop() / "orbilux-again.zip";
  AcceptOffer(*first, "Orbilux 1.2", firstFile);
  ASSERT_TRUE(PollUntil([&] { return ReadFile(firstFile).size() == firstArchive.size() / 2; }));
  AcceptOffer(*second, "Orbilux 1.2 again", secondFile);
  Ref<class wAutoUpdate> progress = OpenOne<class wAutoUpdate>();
  ASSERT_TRUE(progress);
  EXPECT_EQ(progress->stTitle->Text(), "Orbilux 1.2 again");
  ASSERT_TRUE(PollUntil([&] { return ReadFile(secondFile).size() == secondArchive.size() / 2; }));

  // The first ends while the second goes on: the window stays with the second, and the first's events
  // were shown in it.
  firstMore = true;
  ASSERT_TRUE(PollUntil([&] { return ReadFile(firstFile).size() == firstArchive.size(); }))
      << ReadFile(firstFile).size() << " of " << firstArchive.size();
  ASSERT_TRUE(
      PollUntil([&] { return progress->pbDownload->Maximum() == static_cast<int>(firstArchive.size()); }));
  // Always waits 100 ms, so a wrong close by the first's end has time to happen before the window
  // is checked.
  PollUntil([] { return false; }, 100ms);
  EXPECT_TRUE(progress->IsOpen());
  EXPECT_EQ(progress->stTitle->Text(), "Orbilux 1.2 again");

  secondMore = true;
  ASSERT_TRUE(PollUntil([] { return !OpenOne<class wAutoUpdate>(); }))
      << "the second's end closes the window";
  EXPECT_TRUE(ReadFile(firstFile) == firstArchive);
  EXPECT_TRUE(ReadFile(secondFile) == secondArchive);
}

// Cancel closes the window and ends the second transfer only: once both servers are let go, the
// first file is whole and the second stays at its half.
TEST_F(SecondDownloadTest, CancelStopsOnlyTheSecond) {
  OpenWithFlags("FALSE", "FALSE");
  const auto firstFile = home.Desktop() / "orbilux.zip", secondFile = home.Desktop() / "orbilux-again.zip";
  AcceptOffer(*first, "Orbilux 1.2", firstFile);
  ASSERT_TRUE(PollUntil([&] { return ReadFile(firstFile).size() == firstArchive.size() / 2; }));
  AcceptOffer(*second, "Orbilux 1.2 again", secondFile);
  ASSERT_TRUE(PollUntil([&] { return ReadFile(secondFile).size() == secondArchive.size() / 2; }));
  OpenOne<class wAutoUpdate>()->btnCancel->Push();
  EXPECT_FALSE(OpenOne<class wAutoUpdate>());
  firstMore = secondMore = true;
  ASSERT_TRUE(PollUntil([&] { return ReadFile(firstFile).size() == firstArchive.size(); }))
      << ReadFile(firstFile).size() << " of " << firstArchive.size();
  EXPECT_TRUE(ReadFile(firstFile) == firstArchive);
  EXPECT_TRUE(PollUntil([] { return !OpenOne<class wAutoUpdate>(); })) << "the first's end closes its window";
  EXPECT_EQ(ReadFile(secondFile).size(), secondArchive.size() / 2) << "the second stopped";
}

// The first fails while the second goes on: its error shows, and stays when the second ends.
TEST_F(SecondDownloadTest, AnErrorOfTheFirstStaysInTheWindowWhenTheSecondEnds) {
  OpenWithFlags("FALSE", "FALSE");
  firstCut = true;
  const auto firstFile = home.Desktop() / "orbilux.zip", secondFile = home.Desktop() / "orbilux-again.zip";
  AcceptOffer(*first, "Orbilux 1.2", firstFile);
  ASSERT_TRUE(PollUntil([&] { return ReadFile(firstFile).size() == firstArchive.size() / 2; }));
  AcceptOffer(*second, "Orbilux 1.2 again", secondFile);
  Ref<class wAutoUpdate> progress = OpenOne<class wAutoUpdate>();
  ASSERT_TRUE(progress);
  firstMore = true;
  // ERROR: 9 is the short-transfer code seen above.
  ASSERT_TRUE(PollUntil([&] { return progress->stTitle->Text() == "ERROR: 9"; }));
  secondMore = true;
  ASSERT_TRUE(PollUntil([&] { return ReadFile(secondFile).size() == secondArchive.size(); }));
  PollUntil([] { return false; }, 200ms);
  EXPECT_TRUE(progress->IsOpen());
  EXPECT_EQ(progress->stTitle->Text(), "ERROR: 9");
  // The bar moves on with the second to its full length while the title line keeps the first's
  // error.
  EXPECT_EQ(progress->pbDownload->Value(), static_cast<int>(secondArchive.size()));
  progress->btnCancel->Push();
  EXPECT_FALSE(OpenOne<class wAutoUpdate>());
  EXPECT_TRUE(ReadFile(secondFile) == secondArchive);
}

// Both into the same file would mix two archives in it: the user chose to replace the first's file, so
// the first ends and the file is the second's, whole.
TEST_F(SecondDownloadTest, ASecondDownloadIntoTheFirstsFileEndsTheFirst) {
  OpenWithFlags("FALSE", "FALSE");
  const auto file = home.Desktop() / "orbilux.zip";
  AcceptOffer(*first, "Orbilux 1.2", file);
  ASSERT_TRUE(PollUntil([&] { return ReadFile(file).size() == firstArchive.size() / 2; }));
  AcceptOffer(*second, "Orbilux 1.2 again", file);
  firstMore = secondMore = true;
  ASSERT_TRUE(PollUntil([] { return !OpenOne<class wAutoUpdate>(); }));
  PollUntil([] { return false; }, 100ms);
  EXPECT_TRUE(ReadFile(file) == secondArchive) << ReadFile(file).size() << " bytes";
}

// The server sends 500,000 of 1,000,000 announced bytes and then waits for the client to close, so
// the transfer stays open until Cancel.
TEST_F(UpdateCheckTest, CancelStopsTheTransferAndKeepsThePartialFile) {
  OpenWithFlags("FALSE", "FALSE");
  const std::string half = DownloadBytes(500000);
  ServeScript([&](ServerConnection& c) {
    c.Send("HTTP/1.0 200 OK\r\nContent-Length: 1000000\r\n\r\n" + half);
    c.WaitForClientClose();
  });
  std::weak_ptr<HTTPSocket> watch;
  {
    Ref<OpenChecker> checker = New<OpenChecker>();
    watch = checker.shared();
    checker->UpdateURL = server->Host() + "/a.zip";
    checker->sUpdate(GetFolderItem((home.Path() / "a.zip").string()));
  }
  Ref<class wAutoUpdate> progress = wAutoUpdate();
  ASSERT_TRUE(PollUntil([&] { return progress->pbDownload->Value() == 500000; }));
  progress->btnCancel->Push();
  EXPECT_FALSE(OpenOne<class wAutoUpdate>());
  // Dropping the test's own reference leaves the window's closing as the only thing that decides
  // whether the checker lives.
  progress = nullptr;
  EXPECT_TRUE(watch.expired()) << "closing the window lets go of the checker";
  EXPECT_EQ(ReadFile(home.Path() / "a.zip"), half);
}

// Closing the window mid-transfer does not lose the download: the next arrival opens a new window,
// which has no title line, and the completion closes that one.
TEST_F(UpdateCheckTest, EventsAfterTheWindowWasClosedOpenAFreshOne) {
  OpenWithFlags("FALSE", "FALSE");
  // Records the progress window each arrival wrote into.
  class WatchingChecker : public OpenChecker {
   public:
    // The base runs first, so wAutoUpdate() afterwards gives the window this arrival wrote into, a
    // newly opened one if the old was closed.
    void Event_ReceiveProgress(int64_t bytes, int64_t total, const String& data) override {
      cAutoUpdate::Event_ReceiveProgress(bytes, total, data);
      Ref<class wAutoUpdate> window = wAutoUpdate();
      // The window is kept only as an address to tell windows apart, paired with the title line it
      // showed.
      seen.push_back({window.get(), window->stTitle->Text()});
    }
    std::vector<std::pair<const void*, String>> seen;
  };
  std::atomic<bool> more{false};
  ServeScript([&](ServerConnection& c) {
    c.Send("HTTP/1.0 200 OK\r\nContent-Length: 2000\r\n\r\n" + std::string(1000, 'a'));
    while (!more && !c.Stopping()) std::this_thread::sleep_for(10ms);
    c.Send(std::string(1000, 'b'));
  });
  Ref<WatchingChecker> checker = New<WatchingChecker>();
  checker->UpdateURL = server->Host() + "/a.zip";
  checker->UpdateName = "Orbilux 1.2";
  checker->sUpdate(GetFolderItem((home.Path() / "a.zip").string()));
  Ref<class wAutoUpdate> first = wAutoUpdate();
  ASSERT_TRUE(PollUntil([&] { return first->pbDownload->Value() == 1000; }));
  const void* firstWindow = first.get();
  // The window is closed while the server waits for `more`, so the second half arrives with no
  // window open.
  first->Close();
  more = true;
  ASSERT_TRUE(PollUntil([&] { return ReadFile(home.Path() / "a.zip").size() == 2000; }));
  ASSERT_TRUE(PollUntil([] { return !OpenOne<class wAutoUpdate>(); })) << "the completion closes the window";
  ASSERT_GE(checker->seen.size(), 2u);
  EXPECT_EQ(checker->seen.front().second, "Orbilux 1.2");
  EXPECT_NE(checker->seen.back().first, firstWindow) << "a fresh window";
  EXPECT_EQ(checker->seen.back().second, "") << "without a title line";
  EXPECT_EQ(ReadFile(home.Path() / "a.zip"), std::string(1000, 'a') + std::string(1000, 'b'));
}

// The start-up check runs inside Start, so the page, the answer and the watch on shown dialogs are
// set before it. The watch looks at each dialog as it is shown and records whether the control
// panel was open and parented it as a sheet; afterwards the offer is cancelled, the panel is
// closed and pShowCP is off.
TEST_F(UpdateCheckTest, StartUpChecksWithTheControlPanelAsParentAndSpeaksOnlyOfANewerVersion) {
  ServePage(kPage12);
  bool panelWasParent = false;
  dialogs.WhileShown([&](const ShownDialog& dialog) {
    Ref<class wMain> panel = OpenOne<class wMain>();
    panelWasParent = panel && dialog.withinWindow && dialog.parent == panel->NativeWindow();
  });
  dialogs.AnswerNext(1);
  OpenWithFlags("TRUE", "FALSE");
  ASSERT_EQ(dialogs.Shown().size(), 1u);
  EXPECT_EQ(dialogs.Shown()[0].message, "Version Available: 1.2");
  EXPECT_TRUE(panelWasParent);
  EXPECT_FALSE(OpenOne<class wMain>());
  EXPECT_FALSE(app->pShowCP);
}

// A start-up check that finds nothing newer shows nothing and makes one request, and the panel
// opens after it because its flag is TRUE.
TEST_F(UpdateCheckTest, StartUpWithTheLatestVersionShowsNothingAndThenTheControlPanel) {
  ServePage("<version>1.1.1</version>");
  OpenWithFlags("TRUE", "TRUE");
  EXPECT_TRUE(dialogs.Shown().empty());
  EXPECT_EQ(server->Requests().size(), 1u);
  EXPECT_TRUE(OpenOne<class wMain>());
  EXPECT_TRUE(app->pShowCP);
}

TEST_F(UpdateCheckTest, StartUpWithoutTheSettingDoesNotAsk) {
  ServePage(kPage12);
  OpenWithFlags("FALSE", "FALSE");
  EXPECT_TRUE(dialogs.Shown().empty());
  EXPECT_TRUE(server->Requests().empty());
  // With both flags off the start-up opens no window at all and asks no server.
  EXPECT_TRUE(OpenWindows().empty());
}

TEST_F(UpdateCheckTest, TheAboutWindow) {
  OpenWithFlags("FALSE", "FALSE");
  Ref<class wAbout> about = wAbout();
  EXPECT_EQ(about->Title(), "About ...");
  EXPECT_EQ(about->Width(), 360);
  EXPECT_EQ(about->Height(), 389);
  EXPECT_EQ(about->sttProgramName->Text(), "Orbilux");
  EXPECT_EQ(about->sttProgramSubName->Text(), "Dazuvoz / Cursor Enhancement Software");
  EXPECT_EQ(about->sttVersion->Text(), "1.1.1 - Linux - 120108_1430");
  EXPECT_EQ(about->sttSupport->Text(), ORBILUX_SUPPORT_ADDRESS_FOR_TESTS);
  EXPECT_EQ(about->pbPrefs->Caption(), "Preferences");
  EXPECT_EQ(about->pbUpdates->Caption(), "Check for Updates");
  // No maker picture next to the test program: the well stays empty, the rest is as ever.
  EXPECT_FALSE(MakerLogo());
  EXPECT_FALSE(about->ImageWell1->Image());
  // Asking for the about window again gives the same one.
  EXPECT_EQ(wAbout(), about) << "one about window";

  // Pushing Preferences twice must still leave exactly one settings window, counted below by type,
  // with the about window still open.
  about->pbPrefs->Push();
  about->pbPrefs->Push();
  int settings = 0;
  for (const Ref<Window>& window : OpenWindows())
    settings += std::dynamic_pointer_cast<class wGeneralSettings>(window.shared()) != nullptr;
  EXPECT_EQ(settings, 1);
  EXPECT_TRUE(about->IsOpen());
}

// From the about window each outcome, a version that is not newer or a page without one, shows its
// message as a sheet on the about window; the control panel is closed, pShowCP stays on, and the
// about window stays open.
TEST_F(UpdateCheckTest, CheckForUpdatesFromTheAboutWindowReportsEveryOutcomeThere) {
  OpenWithFlags("FALSE", "TRUE");
  Ref<class wAbout> about = wAbout();
  for (const auto& [page, message] : {std::pair<std::string, String>{"<version>1.1.1</version>", kLatest},
                                      std::pair<std::string, String>{"nothing", kUnavailable}}) {
    ServePage(page);
    bool aboutWasParent = false;
    dialogs.WhileShown(
        [&](const ShownDialog& dialog) { aboutWasParent = dialog.parent == about->NativeWindow(); });
    const size_t before = dialogs.Shown().size();
    about->pbUpdates->Push();
    ASSERT_EQ(dialogs.Shown().size(), before + 1);
    EXPECT_EQ(dialogs.Shown().back().message, message);
    EXPECT_TRUE(aboutWasParent);
    EXPECT_FALSE(OpenOne<class wMain>()) << "every check closes the control panel";
    EXPECT_TRUE(app->pShowCP);
    EXPECT_TRUE(about->IsOpen());
  }
}
