/*
 * Times the program's HTTP download and version check against curl and a plain blocking socket
 * fetching the same data from the same local servers. ArchiveSite and PageSite live in
 * function-local statics, so each is built at its first use and shared by the benchmark and its
 * baseline. BM_Download runs a Qt event loop until BenchDownload's completion or error event sets
 * its done flag, and also records how far peak resident memory rises.
 */
#include "app/mCodeBaseStd.h"
#include "bench/BenchEnvironment.h"
#include "platform/framework/FolderItem.h"
#include "platform/framework/HTTPSocket.h"
#include "tests/support/HttpTestServers.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

// Passed to posix_spawnp, so curl inherits this process's environment.
extern char** environ;

namespace bench {
namespace {

// Must stay a multiple of the 1 MiB block: the writing loop only stops on whole blocks, so any
// other size would give a larger file and fail the size check after BM_Download.
constexpr size_t kArchiveBytes = 256u * 1024 * 1024;

// The download as the program runs it, without the progress window: the socket writes the archive
// into the file and each arrival's event does the progress window's arithmetic.
class BenchDownload : public framework::HTTPSocket {
 public:
  // Both values go to MiB with two decimals: 1572864 bytes becomes 1.5, times 100 is 150, rounded
  // and divided by 100 gives 1.5.
  void Event_ReceiveProgress(int64_t bytes, int64_t total, const framework::String&) override {
    text = framework::Str(framework::Round(static_cast<double>(bytes) / 1048576 * 100) / 100) + "MB of " +
           framework::Str(framework::Round(static_cast<double>(total) / 1048576 * 100) / 100) + " MB";
  }
  // Sets done as well, so the event loop in BM_Download stops and the failure can be reported.
  void Event_Error(int) override { done = failed = true; }
  void Event_DownloadComplete(const framework::String&, int, const framework::String&,
                              const framework::Ref<framework::FolderItem>&) override {
    done = true;
  }
  framework::String text;
  bool done = false;
  bool failed = false;
};

// A folder with a 256 MiB archive, served by Python's http.server (HTTP/1.0), for the whole run.
struct ArchiveSite {
  ArchiveSite()
      : folder(std::filesystem::temp_directory_path() / ("orbilux-bench-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(folder);
    std::ofstream out(folder / "orbilux.zip", std::ios::binary);
    std::string block(1 << 20, '\0');
    // Each byte comes from the high bits of its index times a constant, so the block is not one
    // repeated byte.
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>((i * 2654435761u) >> 24);
    for (size_t written = 0; written < kArchiveBytes; written += block.size())
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
    // Closed before the server starts, so the whole file is on disk before anything can request
    // it.
    out.close();
    server = std::make_unique<testing_support::PythonHttpServer>(folder);
  }
  ~ArchiveSite() {
    // The server is stopped first, while the folder it serves still exists.
    server.reset();
    std::filesystem::remove_all(folder);
  }
  std::string Url() const { return "http://" + server->Host() + "/orbilux.zip"; }
  std::filesystem::path Target(const char* name) const { return folder / name; }

  std::filesystem::path folder;
  std::unique_ptr<testing_support::PythonHttpServer> server;
};

ArchiveSite& Site() {
  static ArchiveSite site;
  return site;
}

// Returns the number after a /proc/self/status field (kB), or 0 if the field is absent; stol skips
// the blanks and stops at " kB", so "VmRSS:   10240 kB" gives 10240.
long StatusKiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
  return 0;
}

// 256 MiB from a local HTTP/1.0 server into a file, from the request to the completion event.
void BM_Download(benchmark::State& state) {
  ArchiveSite& site = Site();
  const auto target = site.Target("downloaded.zip");
  double growthMiB = 0;
  for (auto _ : state) {
    // Peak resident memory starts again from the current size (Linux: clear_refs 5).
    { std::ofstream("/proc/self/clear_refs") << "5"; }
    const long before = StatusKiB("VmRSS:");
    auto download = framework::New<BenchDownload>();
    download->Get(site.Url(), framework::GetFolderItem(target.string()));
    QEventLoop loop;
    while (!download->done) loop.processEvents(QEventLoop::WaitForMoreEvents);
    // Peak minus the size before, in MiB, keeping the largest over the iterations: 300000 KiB peak
    // after 250000 KiB gives 50000 / 1024, about 48.8.
    growthMiB = std::max(growthMiB, static_cast<double>(StatusKiB("VmHWM:") - before) / 1024.0);
    if (download->failed) {
      state.SkipWithError("the download failed");
      break;
    }
  }
  // Checked once after the loop, on the file the last iteration wrote.
  if (std::filesystem::file_size(target) != kArchiveBytes)
    state.SkipWithError("the archive did not arrive whole");
  state.counters["rss_growth_MiB"] = growthMiB;
  // Gives the throughput column: each iteration moved the whole archive.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kArchiveBytes));
}
BENCHMARK(BM_Download)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// curl fetching the same archive from the same server.
void BM_CurlDownload(benchmark::State& state) {
  ArchiveSite& site = Site();
  const std::string target = site.Target("curl.zip").string();
  const std::string url = site.Url();
  for (auto _ : state) {
    // HTTP/1.0 like the program's request, so both sides talk to the server alike.
    const char* argv[] = {"curl", "--http1.0", "-s", "-o", target.c_str(), url.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "curl", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
      state.SkipWithError("curl cannot be started (scripts/setup --tests installs it)");
      break;
    }
    int status = 0;
    // A signal or a non-zero exit status both count as failure.
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("curl failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kArchiveBytes));
}
BENCHMARK(BM_CurlDownload)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// A 2 KiB version page from a server on the loopback address.
struct PageSite {
  PageSite() {
    std::string page =
        "<html><body><version>1.2</version><url>http://127.0.0.1/orbilux.zip</url>"
        "<name>Orbilux 1.2</name><description>";
    // The padding brings the page to just under 2048 bytes, above the 2000 that BM_VersionCheck
    // requires.
    page += std::string(2048 - page.size() - 30, 'd');
    page += "</description></body></html>\n";
    answer = testing_support::ScriptedServer::Answer(page);
    // Every connection gets the same answer; the lambda captures this, which holds because the
    // PageSite lives in a static and never moves.
    server = std::make_unique<testing_support::ScriptedServer>(
        [this](testing_support::ServerConnection& c) { c.Send(answer); });
  }
  std::string answer;
  std::unique_ptr<testing_support::ScriptedServer> server;
};

PageSite& Pages() {
  static PageSite site;
  return site;
}

// One synchronous fetch of the version page and the reading of its four elements, by the rule the check
// reads them with.
void BM_VersionCheck(benchmark::State& state) {
  PageSite& site = Pages();
  const framework::String address = "http://" + site.server->Host() + "/autoupdate/orbilux.html";
  for (auto _ : state) {
    auto socket = framework::New<framework::HTTPSocket>();
    const framework::String page = socket->Get(address, 5);
    benchmark::DoNotOptimize(mCodeBaseStd::fParseXMLTypeFile(page, "version"));
    benchmark::DoNotOptimize(mCodeBaseStd::fParseXMLTypeFile(page, "url"));
    benchmark::DoNotOptimize(mCodeBaseStd::fParseXMLTypeFile(page, "name"));
    benchmark::DoNotOptimize(mCodeBaseStd::fParseXMLTypeFile(page, "description"));
    // Checked after parsing, so even a short page is parsed before the benchmark stops.
    if (page.size() < 2000) {
      state.SkipWithError("the page did not arrive");
      break;
    }
  }
}
BENCHMARK(BM_VersionCheck)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same page fetched with a plain blocking socket: connect, send the request, read to the end.
void BM_PlainSocketFetch(benchmark::State& state) {
  PageSite& site = Pages();
  // An HTTP/1.0 request, so the server closes the connection after its answer and the read loop
  // ends.
  const std::string request = "GET /autoupdate/orbilux.html HTTP/1.0\r\nHost: " + site.server->Host() +
                              "\r\nAccept: */*\r\nAccept-Language: en\r\n\r\n";
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(site.server->Port()));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  for (auto _ : state) {
    // A new socket and connection each iteration, as the version check makes a new HTTPSocket each
    // time.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      close(fd);
      state.SkipWithError("cannot connect");
      break;
    }
    [[maybe_unused]] ssize_t sent = send(fd, request.data(), request.size(), 0);
    std::string answer;
    char buffer[16384];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) answer.append(buffer, static_cast<size_t>(n));
    close(fd);
    benchmark::DoNotOptimize(answer);
  }
}
BENCHMARK(BM_PlainSocketFetch)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace bench
