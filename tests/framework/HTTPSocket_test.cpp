#include "platform/framework/HTTPSocket.h"
#include "platform/desktop/virtual/VirtualDesktop.h"
#include "platform/framework/Application.h"
#include "platform/framework/Runtime.h"
#include "platform/framework/FolderItem.h"
#include "platform/framework/HTTPMessage.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/HttpTestServers.h"
#include "tests/support/PollUntil.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TempHome.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace framework;
using namespace std::chrono_literals;
using testing_support::DownloadBytes;
using testing_support::PollUntil;
using testing_support::PythonHttpServer;
using testing_support::ReadFile;
using testing_support::ScriptedServer;
using testing_support::ServerConnection;
using testing_support::WriteFile;

namespace {

using Clock = std::chrono::steady_clock;

// Records the events of a download.
class RecordingSocket : public HTTPSocket {
 public:
  void Event_ReceiveProgress(int64_t bytes, int64_t total, const String& data) override {
    progress.push_back({bytes, total});
    dataBytes += static_cast<int64_t>(data.size());
  }
  void Event_Error(int code) override { errors.push_back(code); }
  void Event_DownloadComplete(const String& url, int status, const String& headers,
                              const Ref<FolderItem>& file) override {
    ++completions;
    completedUrl = url;
    completedStatus = status;
    completedHeaders = headers;
    completedFile = file;
  }
  bool Ended() const { return completions > 0 || !errors.empty(); }

  std::vector<std::pair<int64_t, int64_t>> progress;
  int64_t dataBytes = 0;
  std::vector<int> errors;
  int completions = 0;
  String completedUrl;
  int completedStatus = 0;
  String completedHeaders;
  Ref<FolderItem> completedFile;
};

class HTTPSocketTest : public ::testing::Test {
 protected:
  HTTPSocketTest() { testing_support::EnsureQtApp(); }
  Ref<FolderItem> FileInHome(const char* name) { return GetFolderItem((home.Path() / name).string()); }
  // The fetches' time limits count seconds of this length from here on.
  void UseFetchSecond(std::chrono::duration<double> second) {
    fetchSecond = second;
    runtime.SetFetchSecond(std::chrono::duration_cast<Clock::duration>(second));
  }
  // The time since start, in fetch seconds.
  double FetchSecondsSince(Clock::time_point start) const { return (Clock::now() - start) / fetchSecond; }

  testing_support::TempHome home;
  desktop::VirtualDesktop desk{{10, 10}};
  Runtime runtime{desk};
  std::chrono::duration<double> fetchSecond = 1s;
};

}  // namespace

TEST(HTTPAddressTest, ReadsHostPortAndPathWithOrWithoutTheScheme) {
  const struct {
    const char* url;
    bool valid;
    const char* host;
    int port;
    const char* path;
  } cases[] = {
      {"update.example.org/autoupdate/orbilux.html", true, "update.example.org", 80,
       "/autoupdate/orbilux.html"},
      {"http://update.example.org/a.zip", true, "update.example.org", 80, "/a.zip"},
      {"HTTP://Host:8080/a.zip", true, "Host", 8080, "/a.zip"},
      {"127.0.0.1:65535", true, "127.0.0.1", 65535, "/"},
      {"http://[::1]:81/x#part", true, "::1", 81, "/x"},
      {"https://update.example.org/a.zip", false, "", 80, "/"},
      {"ftp://update.example.org/a.zip", false, "", 80, "/"},
      {"http:///a.zip", false, "", 80, "/"},
      {"", false, "", 80, "/"},
      {"host:0/a", false, "", 80, "/"},
      {"host:65536/a", false, "", 80, "/"},
      {"host:80x/a", false, "", 80, "/"},
      {"host:/a", false, "", 80, "/"},
      {"http://host?x=1", true, "host", 80, "/?x=1"},
      {"b\u00fccher.example:8080/a.zip", true, "b\u00fccher.example", 8080, "/a.zip"},
      {"update.example.org./a.zip", true, "update.example.org.", 80, "/a.zip"},
      // Only a host name, an IPv4 or a bracketed IPv6 address: nothing that could reach the request or
      // the lookup as something else.
      {"http://127.0.0.1\r\nX 1/a.zip", false, "", 80, "/"},
      {"http://user@update.example.org/a.zip", false, "", 80, "/"},
      {"http://user:secret@update.example.org:80/a.zip", false, "", 80, "/"},
      {"http://update example.org/a.zip", false, "", 80, "/"},
      {"http://update.example.org%0d%0a/a.zip", false, "", 80, "/"},
      {"http://-update.example.org/a.zip", false, "", 80, "/"},
      {"http://update..example.org/a.zip", false, "", 80, "/"},
      {"http://127.0.0.256/a.zip", false, "", 80, "/"},
      {"http://127.1/a.zip", false, "", 80, "/"},
      {"http://::1/a.zip", false, "", 80, "/"},
      {"http://[::1/a.zip", false, "", 80, "/"},
      {"http://[update.example.org]/a.zip", false, "", 80, "/"},
      {"http://[fe80::1%25eth0]/a.zip", false, "", 80, "/"},
      {"http://[::1]x/a.zip", false, "", 80, "/"},
      {"host:99999/a", false, "", 80, "/"},
      {"host:-1/a", false, "", 80, "/"},
  };
  for (const auto& c : cases) {
    const HTTPAddress address = ParseHTTPAddress(c.url);
    EXPECT_EQ(address.valid, c.valid) << c.url;
    if (!c.valid) continue;
    EXPECT_EQ(address.host, c.host) << c.url;
    EXPECT_EQ(address.port, c.port) << c.url;
    EXPECT_EQ(address.path, c.path) << c.url;
  }
}

TEST(HTTPAddressTest, TheRequestHasExactlyTheThreeHeaders) {
  EXPECT_EQ(HTTPRequest(ParseHTTPAddress("update.example.org/autoupdate/orbilux.html")),
            "GET /autoupdate/orbilux.html HTTP/1.0\r\nHost: update.example.org\r\nAccept: */*\r\n"
            "Accept-Language: en\r\n\r\n");
  EXPECT_EQ(
      HTTPRequest(ParseHTTPAddress("http://[::1]:8080/a b\r\n.zip")),
      "GET /a%20b%0D%0A.zip HTTP/1.0\r\nHost: [::1]:8080\r\nAccept: */*\r\nAccept-Language: en\r\n\r\n");
}

TEST(HTTPAnswerReaderTest, SplitsHeaderAndBodyHoweverTheBytesArrive) {
  const std::string answer = "HTTP/1.0 404 Not Found\r\nContent-Length: 5\r\n\r\nhello and more";
  for (size_t piece : {1, 2, 3, 7, 1000}) {
    HTTPAnswerReader reader;
    std::string body;
    for (size_t at = 0; at < answer.size(); at += piece)
      body += reader.Take(std::string_view(answer).substr(at, piece));
    EXPECT_EQ(body, "hello") << piece;
    EXPECT_TRUE(reader.Complete());
    EXPECT_EQ(reader.Status(), 404);
    EXPECT_EQ(reader.ContentLength(), 5);
    EXPECT_EQ(reader.Headers(), "HTTP/1.0 404 Not Found\r\nContent-Length: 5\r\n\r\n");
  }
}

TEST(HTTPAnswerReaderTest, AnswersThatAreNotHTTPHaveNoBody) {
  const struct {
    std::string answer;
    std::string body;
    bool complete;
  } cases[] = {
      {"HTTP/1.0 200 OK\nServer: x\n\nbody", "body", false},                   // bare line feeds
      {"HTTP/1.0 200 OK\r\ncontent-length:  x12\r\n\r\nbody", "body", false},  // a length that is no number
      {"\x16\x03\x01garbage\r\n\r\n<version>9</version>", "", true},           // not HTTP at all
      {"HTTP/1.0 200 OK\r\nX: " + std::string(70000, 'a') + "\r\n\r\nbody", "",
       true},  // header block too long
      {"HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\nextra", "", true},
  };
  for (const auto& c : cases) {
    HTTPAnswerReader reader;
    EXPECT_EQ(std::string(reader.Take(c.answer)), c.body) << c.answer.substr(0, 40);
    EXPECT_EQ(reader.Complete(), c.complete) << c.answer.substr(0, 40);
  }
}

TEST_F(HTTPSocketTest, FetchesAPageAndAnErrorPageFromPythonsServer) {
  WriteFile(home.Path() / "page.html", "<version>1.2</version>\n");
  PythonHttpServer server(home.Path());
  auto socket = New<HTTPSocket>();
  EXPECT_EQ(socket->Get("http://" + server.Host() + "/page.html", 5), "<version>1.2</version>\n");
  EXPECT_EQ(socket->ErrorCode(), 0);
  // The body of an error answer is the result all the same.
  const String missing = socket->Get(server.Host() + "/missing.html", 5);
  EXPECT_NE(missing.find("404"), String::npos) << missing;
}

TEST_F(HTTPSocketTest, SendsExactlyTheRequestBytes) {
  ScriptedServer server([](ServerConnection& c) { c.Send(ScriptedServer::Answer("ok")); });
  auto socket = New<HTTPSocket>();
  // A literal address, and a name the fetch looks up itself.
  for (const std::string& host : {server.Host(), "localhost:" + std::to_string(server.Port())}) {
    EXPECT_EQ(socket->Get(host + "/autoupdate/orbilux.html", 5), "ok") << host;
    ASSERT_FALSE(server.Requests().empty());
    EXPECT_EQ(server.Requests().back(), "GET /autoupdate/orbilux.html HTTP/1.0\r\nHost: " + host +
                                            "\r\nAccept: */*\r\nAccept-Language: en\r\n\r\n");
  }
  EXPECT_EQ(server.Requests().size(), 2u);
}

TEST_F(HTTPSocketTest, SynchronousFetchFromServersThatMisbehave) {
  const std::string page = "<version>1.2</version><url>x</url>";
  const struct {
    const char* what;
    ScriptedServer::Script script;
    std::string result;
    int code;
  } cases[] = {
      {"cut short",
       [&](ServerConnection& c) { c.Send("HTTP/1.0 200 OK\r\nContent-Length: 1000\r\n\r\n" + page); }, page,
       0},
      {"no length, ended by closing", [&](ServerConnection& c) { c.Send("HTTP/1.0 200 OK\r\n\r\n" + page); },
       page, 0},
      {"slow but steady",
       [&](ServerConnection& c) {
         c.Send("HTTP/1.0 200 OK\r\n\r\n");
         for (char ch : page.substr(0, 8)) {
           std::this_thread::sleep_for(0.3 * fetchSecond);
           c.Send(std::string(1, ch));
         }
       },
       page.substr(0, 8), 0},
      {"silent after part of the body",
       [&](ServerConnection& c) {
         c.Send("HTTP/1.0 200 OK\r\n\r\n<vers");
         c.WaitForClientClose();
       },
       "<vers", HTTPSocket::kTimedOut},
      {"garbage",
       [](ServerConnection& c) {
         c.Send(std::string("\x00\xff\x13garbage\r\n\r\n<version>2</version>", 34));
       },
       "", 0},
      {"a header block over 64 KiB",
       [](ServerConnection& c) {
         c.Send("HTTP/1.0 200 OK\r\n");
         for (int i = 0; i < 2000 && c.Send("X-Filler: " + std::string(100, 'f') + "\r\n"); ++i) {
         }
       },
       "", 0},
  };
  UseFetchSecond(250ms);
  for (const auto& c : cases) {
    ScriptedServer server(c.script);
    auto socket = New<HTTPSocket>();
    EXPECT_EQ(socket->Get(server.Host() + "/p.html", 3), c.result) << c.what;
    EXPECT_EQ(socket->ErrorCode(), c.code) << c.what;
  }
}

TEST_F(HTTPSocketTest, SilenceEndsTheFetchAfterTheTimeOutAndNotBefore) {
  UseFetchSecond(100ms);
  ScriptedServer server([](ServerConnection& c) { c.WaitForClientClose(); });
  auto socket = New<HTTPSocket>();
  const auto start = Clock::now();
  EXPECT_EQ(socket->Get(server.Host() + "/p.html", 2), "");
  const double waited = FetchSecondsSince(start);
  EXPECT_GE(waited, 1.95);
  EXPECT_LT(waited, HTTPSocket::kMaxFetchSeconds);
  EXPECT_EQ(socket->ErrorCode(), HTTPSocket::kTimedOut);
}

// A name server that takes the questions and never answers: the lookup is part of the fetch, and its
// silence ends the fetch at the time-out too, not at the resolver's own (30 s here).
TEST_F(HTTPSocketTest, ANameServerThatNeverAnswersEndsTheFetchAtTheTimeOut) {
  const int nameServer = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(nameServer, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_port = htons(53);
  ASSERT_EQ(::inet_pton(AF_INET, "127.0.0.77", &at.sin_addr), 1);
  if (::bind(nameServer, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0) {
    ::close(nameServer);
    GTEST_SKIP() << "a name server on port 53 takes root";
  }
  const auto conf = home.Path() / "resolv.conf";
  WriteFile(conf, "nameserver 127.0.0.77\noptions timeout:30 attempts:1\n");
  const auto log = home.Path() / "fetch.log";
  auto fetch = testing_support::ChildProcess::Start(
      {ORBILUX_FETCH_THROUGH_RESOLVER, conf.string(), "http://update.orbilux.invalid/p.html", "1"},
      {.output = log});
  const bool ended = fetch.WaitFor(60s);
  char question[512];
  const ssize_t asked = ::recv(nameServer, question, sizeof question, MSG_DONTWAIT);
  ::close(nameServer);
  ASSERT_TRUE(ended) << ReadFile(log);
  if (fetch.ExitStatus() == 77) GTEST_SKIP() << "no mount namespace of our own here: " << ReadFile(log);
  EXPECT_GT(asked, 0) << "the question went to the silent name server";
  EXPECT_EQ(ReadFile(log), "code " + std::to_string(HTTPSocket::kTimedOut) + "\n");
}

TEST_F(HTTPSocketTest, AFiftyMebibytePageIsReadToOneMebibyte) {
  ScriptedServer server([](ServerConnection& c) {
    const std::string block(1024 * 1024, 'x');
    c.Send("HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(50 * block.size()) + "\r\n\r\n");
    for (int i = 0; i < 50 && c.Send(block); ++i) {
    }
  });
  auto socket = New<HTTPSocket>();
  // A generous time-out: the limit, not the silence, is under test on a loaded machine.
  EXPECT_EQ(socket->Get(server.Host() + "/p.html", 20).size(), static_cast<size_t>(HTTPSocket::kMaxPageBytes))
      << "error " << socket->ErrorCode();
}

TEST_F(HTTPSocketTest, AServerThatTricklesForeverIsCutOffAfterThirtySeconds) {
  UseFetchSecond(50ms);
  ScriptedServer server([this](ServerConnection& c) {
    c.Send("HTTP/1.0 200 OK\r\n\r\n");
    while (!c.Stopping() && c.Send(".")) std::this_thread::sleep_for(0.5 * fetchSecond);
  });
  auto socket = New<HTTPSocket>();
  const auto start = Clock::now();
  const String body = socket->Get(server.Host() + "/p.html", 5);
  const double waited = FetchSecondsSince(start);
  EXPECT_GE(waited, HTTPSocket::kMaxFetchSeconds - 0.1);
  // Far short of what thirty real seconds would be.
  EXPECT_LT(waited, HTTPSocket::kMaxFetchSeconds + 100);
  EXPECT_GE(body.size(), 20u);
  EXPECT_EQ(socket->ErrorCode(), HTTPSocket::kTimedOut);
}

TEST_F(HTTPSocketTest, FailedConnectionsGiveNothingAndTheirCode) {
  auto socket = New<HTTPSocket>();
  EXPECT_EQ(socket->Get(testing_support::RefusingHost() + "/p.html", 5), "");
  EXPECT_EQ(socket->ErrorCode(), HTTPSocket::kConnectionRefused);
  EXPECT_EQ(socket->Get("https://127.0.0.1/p.html", 5), "");
  EXPECT_EQ(socket->ErrorCode(), HTTPSocket::kBadAddress);
  EXPECT_EQ(socket->Get("no-such-host.invalid/p.html", 5), "");
  EXPECT_EQ(socket->ErrorCode(), HTTPSocket::kHostNotFound);
}

TEST_F(HTTPSocketTest, DownloadsAnArchiveByteForByteWithProgress) {
  const std::string archive = DownloadBytes(3 * 1024 * 1024 + 17);
  WriteFile(home.Path() / "orbilux-1.2.zip", archive);
  PythonHttpServer server(home.Path());
  auto socket = New<RecordingSocket>();
  const Ref<FolderItem> target = FileInHome("saved.zip");
  const String url = "http://" + server.Host() + "/orbilux-1.2.zip";
  socket->Get(url, target);
  ASSERT_TRUE(PollUntil([&] { return socket->Ended(); }));
  EXPECT_TRUE(socket->errors.empty());
  EXPECT_EQ(socket->completions, 1);
  EXPECT_EQ(socket->completedStatus, 200);
  EXPECT_EQ(socket->completedUrl, url);
  EXPECT_EQ(socket->completedFile, target);
  EXPECT_NE(socket->completedHeaders.find("Content-Length: " + std::to_string(archive.size())), String::npos);
  EXPECT_EQ(ReadFile(target->Path()), archive);
  ASSERT_FALSE(socket->progress.empty());
  int64_t last = 0;
  for (const auto& [bytes, total] : socket->progress) {
    EXPECT_GT(bytes, last);
    EXPECT_EQ(total, static_cast<int64_t>(archive.size()));
    last = bytes;
  }
  EXPECT_EQ(last, static_cast<int64_t>(archive.size()));
  EXPECT_EQ(socket->dataBytes, last);
}

// Only the whole file is a completion: an answer cut short, an error page or a redirect is an error, and
// a file that was there keeps what it held until the file's own bytes arrive.
namespace {
bool NetworkLibraryLoaded() {
  std::ifstream maps("/proc/self/maps");
  std::stringstream text;
  text << maps.rdbuf();
  return text.str().find("libQt6Network") != std::string::npos;
}
}  // namespace

// The network library and what it loads come with the first download, never with the program's start or
// its version check. Checked in a process started afresh, where nothing has downloaded before.
TEST_F(HTTPSocketTest, OnlyADownloadLoadsTheNetworkLibrary) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        if (NetworkLibraryLoaded()) ::_exit(1);
        ScriptedServer server([](ServerConnection& c) { c.Send(ScriptedServer::Answer("archive")); });
        auto socket = New<RecordingSocket>();
        if (socket->Get(server.Host() + "/p.html", 5) != "archive" || NetworkLibraryLoaded()) ::_exit(2);
        socket->Get(server.Host() + "/a.zip", FileInHome("a.zip"));
        if (!PollUntil([&] { return socket->Ended(); }) || socket->completions != 1) ::_exit(3);
        ::_exit(NetworkLibraryLoaded() && ReadFile(home.Path() / "a.zip") == "archive" ? 0 : 4);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(HTTPSocketTest, ADownloadCompletesOnlyWithTheWholeFile) {
  const std::string part = DownloadBytes(100000);
  const std::string old = "the archive that was there";
  constexpr int kComplete = 0;
  const struct {
    const char* what;
    std::string answer;
    int code;          // kComplete, or the Error event's
    std::string file;  // what the file holds at the end
    int64_t total;     // the announced length in the last progress event; -1: no progress event
  } cases[] = {
      {"no announced length", "HTTP/1.0 200 OK\r\n\r\n" + part, kComplete, part, 0},
      {"the announced length", "HTTP/1.0 200 OK\r\nContent-Length: 100000\r\n\r\n" + part, kComplete, part,
       100000},
      {"an empty archive", "HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n", kComplete, "", -1},
      {"cut short", "HTTP/1.0 200 OK\r\nContent-Length: 3000000\r\n\r\n" + part, HTTPSocket::kCutShort, part,
       3000000},
      {"half of the length it announced", "HTTP/1.0 200 OK\r\nContent-Length: 200000\r\n\r\n" + part,
       HTTPSocket::kCutShort, part, 200000},
      {"a length beyond any count",
       "HTTP/1.0 200 OK\r\nContent-Length: 99999999999999999999999\r\n\r\n" + part, HTTPSocket::kCutShort,
       part, std::numeric_limits<int64_t>::max()},
      {"closed within the header block", "HTTP/1.0 200 OK\r\nContent-Len", HTTPSocket::kCutShort, old, -1},
      {"closed at once", "", HTTPSocket::kCutShort, old, -1},
      {"an error page", "HTTP/1.0 404 Not Found\r\nContent-Length: 100000\r\n\r\n" + part,
       HTTPSocket::kNotTheFile, old, -1},
      {"a redirect", "HTTP/1.0 302 Found\r\nLocation: http://127.0.0.1:1/a.zip\r\nContent-Length: 0\r\n\r\n",
       HTTPSocket::kNotTheFile, old, -1},
      {"not HTTP", "\x16\x03\x01garbage\r\n\r\n" + part, HTTPSocket::kNotTheFile, old, -1},
  };
  for (const auto& c : cases) {
    ScriptedServer server([&](ServerConnection& conn) { conn.Send(c.answer); });
    WriteFile(home.Path() / "a.zip", old);
    auto socket = New<RecordingSocket>();
    socket->Get(server.Host() + "/a.zip", FileInHome("a.zip"));
    ASSERT_TRUE(PollUntil([&] { return socket->Ended(); })) << c.what;
    PollUntil([] { return false; }, 50ms);
    EXPECT_EQ(socket->completions, c.code == kComplete ? 1 : 0) << c.what;
    EXPECT_EQ(socket->errors, c.code == kComplete ? std::vector<int>{} : std::vector<int>{c.code}) << c.what;
    EXPECT_EQ(socket->ErrorCode(), c.code) << c.what;
    EXPECT_TRUE(ReadFile(home.Path() / "a.zip") == c.file) << c.what;
    if (c.total < 0) {
      EXPECT_TRUE(socket->progress.empty()) << c.what;
    } else {
      ASSERT_FALSE(socket->progress.empty()) << c.what;
      EXPECT_EQ(socket->progress.back(), std::make_pair(static_cast<int64_t>(part.size()), c.total))
          << c.what;
    }
  }
}

// Python's own server: a missing archive answers 404 with a page, a folder's address without its slash
// answers a redirect. Neither is saved, and the file chosen keeps what it held.
TEST_F(HTTPSocketTest, AnErrorPageOrARedirectFromPythonsServerIsAnErrorAndTouchesNoFile) {
  std::filesystem::create_directories(home.Path() / "site" / "folder");
  PythonHttpServer server(home.Path() / "site");
  for (const char* path : {"/missing.zip", "/folder"}) {
    WriteFile(home.Path() / "a.zip", "old");
    auto socket = New<RecordingSocket>();
    socket->Get(server.Host() + path, FileInHome("a.zip"));
    ASSERT_TRUE(PollUntil([&] { return socket->Ended(); })) << path;
    EXPECT_EQ(socket->errors, std::vector<int>{HTTPSocket::kNotTheFile}) << path;
    EXPECT_EQ(socket->completions, 0) << path;
    EXPECT_EQ(ReadFile(home.Path() / "a.zip"), "old") << path;
  }
}

TEST_F(HTTPSocketTest, DownloadsThatCannotStartReportTheirCodeAsAnEvent) {
  ScriptedServer server([](ServerConnection& c) { c.Send(ScriptedServer::Answer("zip")); });
  std::filesystem::create_directories(home.Path() / "folder");
  const struct {
    const char* what;
    std::string url;
    Ref<FolderItem> file;
    int code;
  } cases[] = {
      {"a folder", server.Host() + "/a.zip", FileInHome("folder"), HTTPSocket::kFileError},
      {"a missing folder", server.Host() + "/a.zip", GetFolderItem((home.Path() / "none/a.zip").string()),
       HTTPSocket::kFileError},
      {"no file", server.Host() + "/a.zip", nullptr, HTTPSocket::kFileError},
      {"refused", testing_support::RefusingHost() + "/a.zip", FileInHome("r.zip"),
       HTTPSocket::kConnectionRefused},
      {"not http", "https://" + server.Host() + "/a.zip", FileInHome("h.zip"), HTTPSocket::kBadAddress},
  };
  for (const auto& c : cases) {
    auto socket = New<RecordingSocket>();
    socket->Get(c.url, c.file);
    EXPECT_FALSE(socket->Ended()) << c.what << ": the event arrives on the loop, not inside Get";
    ASSERT_TRUE(PollUntil([&] { return socket->Ended(); })) << c.what;
    EXPECT_EQ(socket->errors, std::vector<int>{c.code}) << c.what;
    EXPECT_EQ(socket->ErrorCode(), c.code) << c.what;
    EXPECT_EQ(socket->completions, 0) << c.what;
  }
}

// The user chose a file that is there and agreed to replace it; a download that never gets the archive
// leaves it as it was.
TEST_F(HTTPSocketTest, ADownloadThatFailsBeforeTheArchiveLeavesTheChosenFileAsItWas) {
  const struct {
    const char* what;
    std::string url;
    int code;
  } cases[] = {
      {"refused", testing_support::RefusingHost() + "/a.zip", HTTPSocket::kConnectionRefused},
      {"a bad address", "http://127.0.0.1\r\nX 1/a.zip", HTTPSocket::kBadAddress},
      {"host not found", "no-such-host.invalid/a.zip", HTTPSocket::kHostNotFound},
  };
  for (const auto& c : cases) {
    WriteFile(home.Path() / "orbilux.zip", "the archive that was there");
    const auto before = std::filesystem::last_write_time(home.Path() / "orbilux.zip");
    auto socket = New<RecordingSocket>();
    socket->Get(c.url, FileInHome("orbilux.zip"));
    ASSERT_TRUE(PollUntil([&] { return socket->Ended(); })) << c.what;
    EXPECT_EQ(socket->errors, std::vector<int>{c.code}) << c.what;
    EXPECT_EQ(ReadFile(home.Path() / "orbilux.zip"), "the archive that was there") << c.what;
    EXPECT_EQ(std::filesystem::last_write_time(home.Path() / "orbilux.zip"), before) << c.what;
  }
}

// A failure known at once is raised on the loop later; whatever ends the download before then leaves it
// unsaid, and never touches the download that is gone (the sanitizer build shows such a touch).
TEST_F(HTTPSocketTest, NothingIsRaisedForADownloadThatWasEndedBeforeItsFailureCameDue) {
  std::filesystem::create_directories(home.Path() / "folder");
  const struct {
    const char* what;
    std::function<void(std::unique_ptr<RecordingSocket>&)> end;
    std::vector<int> errors;
  } cases[] = {
      {"Close", [](std::unique_ptr<RecordingSocket>& s) { s->Close(); }, {}},
      {"another Get",
       [](std::unique_ptr<RecordingSocket>& s) { s->Get("https://x/a.zip", nullptr); },
       {HTTPSocket::kFileError}},
      {"the socket's end", [](std::unique_ptr<RecordingSocket>& s) { s.reset(); }, {}},
  };
  for (const auto& c : cases) {
    for (const std::string url : {"http://127.0.0.1:1/a.zip", "http://user@127.0.0.1:1/a.zip"}) {
      // Not shared: nothing but the test holds it, so that its end can come before the loop runs.
      auto socket = std::make_unique<RecordingSocket>();
      std::vector<int> errors;
      socket->Get(url, url.find('@') == std::string::npos ? FileInHome("folder") : FileInHome("a.zip"));
      c.end(socket);
      PollUntil([] { return false; }, 100ms);
      if (socket) errors = socket->errors;
      EXPECT_EQ(errors, c.errors) << c.what << " " << url;
    }
  }
}

// A download runs to its end when nothing else holds its socket any more, and lets it go then.
TEST_F(HTTPSocketTest, ADownloadNobodyHoldsRunsToItsEndAndThenLetsItsSocketGo) {
  const std::string archive = DownloadBytes(600000);
  std::atomic<bool> more{false};
  ScriptedServer server([&](ServerConnection& c) {
    c.Send("HTTP/1.0 200 OK\r\nContent-Length: 600000\r\n\r\n" + archive.substr(0, 300000));
    while (!more && !c.Stopping()) std::this_thread::sleep_for(10ms);
    c.Send(archive.substr(300000));
  });
  auto completions = std::make_shared<int>(0);
  struct Counting : HTTPSocket {
    std::shared_ptr<int> completions;
    void Event_DownloadComplete(const String&, int, const String&, const Ref<FolderItem>&) override {
      ++*completions;
    }
  };
  std::weak_ptr<HTTPSocket> watch;
  {
    auto socket = New<Counting>();
    socket->completions = completions;
    watch = socket.shared();
    socket->Get(server.Host() + "/a.zip", FileInHome("a.zip"));
  }
  ASSERT_TRUE(PollUntil([&] { return ReadFile(home.Path() / "a.zip").size() == 300000; }));
  EXPECT_FALSE(watch.expired());
  more = true;
  ASSERT_TRUE(PollUntil([&] { return *completions == 1; }));
  EXPECT_EQ(ReadFile(home.Path() / "a.zip"), archive);
  EXPECT_TRUE(PollUntil([&] { return watch.expired(); }));
}

TEST_F(HTTPSocketTest, CloseStopsAtOnceAndKeepsWhatWasWritten) {
  const std::string first = DownloadBytes(200000);
  ScriptedServer server([&](ServerConnection& c) {
    c.Send("HTTP/1.0 200 OK\r\nContent-Length: 400000\r\n\r\n" + first);
    c.WaitForClientClose();
  });
  auto socket = New<RecordingSocket>();
  socket->Get(server.Host() + "/a.zip", FileInHome("a.zip"));
  ASSERT_TRUE(
      PollUntil([&] { return !socket->progress.empty() && socket->progress.back().first == 200000; }));
  socket->Close();
  const size_t events = socket->progress.size();
  PollUntil([] { return false; }, 300ms);
  EXPECT_EQ(socket->progress.size(), events);
  EXPECT_FALSE(socket->Ended());
  EXPECT_EQ(ReadFile(home.Path() / "a.zip"), first);
}

TEST_F(HTTPSocketTest, AHandlerMayLetGoOfItsOwnSocket) {
  ScriptedServer server([](ServerConnection& c) { c.Send(ScriptedServer::Answer(DownloadBytes(300000))); });
  struct Dropping : RecordingSocket {
    std::shared_ptr<HTTPSocket>* holder = nullptr;
    void Event_DownloadComplete(const String& url, int status, const String& headers,
                                const Ref<FolderItem>& file) override {
      holder->reset();
      // The arguments stay good after the last reference went.
      seen = url + headers + file->Name() + std::to_string(status);
    }
    String seen;
  };
  auto dropping = std::make_shared<Dropping>();
  std::shared_ptr<HTTPSocket> holder = dropping;
  dropping->holder = &holder;
  std::weak_ptr<HTTPSocket> watch = holder;
  dropping->Get(server.Host() + "/a.zip", FileInHome("a.zip"));
  dropping.reset();
  ASSERT_TRUE(PollUntil([&] { return watch.expired(); }));
  PollUntil([] { return false; }, 100ms);
  EXPECT_EQ(ReadFile(home.Path() / "a.zip").size(), 300000u);
}
