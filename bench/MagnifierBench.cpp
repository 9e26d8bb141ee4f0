#include "app/Orbilux.h"
#include "app/mCodeBaseGlv.h"
#include "bench/BenchEnvironment.h"
#include "bench/ProcessCpu.h"
#include "overlays/MagnifyOverlay.h"
#include "platform/desktop/x11/X11Desktop.h"
#include "platform/framework/Application.h"
#include "platform/framework/FolderItem.h"
#include "platform/framework/Picture.h"
#include "platform/framework/Runtime.h"
#include "platform/kit/DelayMBS.h"
#include "platform/kit/JPEGExporterMBS.h"
#include "platform/kit/ScreenshotRectMBS.h"
#include "tests/support/ChildProcess.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bench {
namespace {

constexpr int kLeft = 120, kTop = 0;  // where the magnifier stands: over the pattern, on the screen

// A plain capture of the magnifier's Z/2 square, the way the kit captures.
void BM_BaselineCapture(benchmark::State& state) {
  const int half = static_cast<int>(state.range(0)) / 2;
  for (auto _ : state)
    benchmark::DoNotOptimize(kit::ScreenshotRectMBS(kLeft + half / 2, kTop + half / 2, half, half));
}
BENCHMARK(BM_BaselineCapture)->Arg(200)->Arg(400)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The magnifier at size Z, live, and the size put back afterwards.
class MagnifierOn {
 public:
  explicit MagnifierOn(int size)
      : saved_(mCodeBaseGlv::pZoomSize), overlay_(framework::New<MagnifyOverlay>()) {
    mCodeBaseGlv::pZoomSize = size;
    overlay_->Init(kLeft, kTop, 800, 800, nullptr);
    overlay_->Moveable = true;
    overlay_->IgnoreClicks(false);
  }
  ~MagnifierOn() {
    overlay_->Close();
    mCodeBaseGlv::pZoomSize = saved_;
  }
  MagnifyOverlay& operator*() { return *overlay_; }

 private:
  int32_t saved_;
  framework::Ref<MagnifyOverlay> overlay_;
};

// One capture as the program makes it, a Clear then a Go (the rim alone, the capture, the two-times
// magnification, the disc mask, the drawing and the flush), until the server has it on the screen. The
// program never goes without the Clear: without it the rim would go up over the last image, and the
// capture would see the magnifier itself. The tenth of a second it waits for the screen is left out: it
// is no work of the program's.
void BM_MagnifierGo(benchmark::State& state) {
  MagnifierOn magnifier(static_cast<int>(state.range(0)));
  Runtime().SetWait([](double) {});
  const double serverBefore = ServerCpuSeconds();
  for (auto _ : state) {
    (*magnifier).Clear();
    (*magnifier).Go(kLeft, kTop);
    Desk().sync();
  }
  // The X server's share: its processor time per Go, beside the program's own in the CPU column.
  if (serverBefore >= 0 && state.iterations() > 0)
    state.counters["server_us"] =
        (ServerCpuSeconds() - serverBefore) / static_cast<double>(state.iterations()) * 1e6;
  Runtime().SetWait(nullptr);
}
BENCHMARK(BM_MagnifierGo)->Arg(200)->Arg(400)->Arg(800)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The floor under the magnifier's ratio: what the X server alone needs for a Go at size 800, done by a
// bare client with its picture already in a pixmap (bench/magnifier_floor): the disc taken away down to
// the rim, the capture, the picture put back over the disc, and a round trip. No program can make a Go
// take less than this against the same baseline.
constexpr char kFloorGos[] = "200";
void BM_MagnifierServerFloor(benchmark::State& state) {
  for (auto _ : state) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
      state.SkipWithError("no pipe");
      break;
    }
    testing_support::ChildProcess::Options options;
    options.standardOutput = out[1];
    const std::vector<std::string> command = {ORBILUX_MAGNIFIER_FLOOR_BINARY, kFloorGos};
    testing_support::ChildProcess floor = testing_support::ChildProcess::Start(command, options);
    close(out[1]);
    std::string text;
    char buffer[64];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;)
      text.append(buffer, static_cast<size_t>(got));
    close(out[0]);
    floor.WaitFor(std::chrono::seconds(30));
    const double microseconds = std::atof(text.c_str());
    if (floor.ExitStatus() != 0 || !(microseconds > 0)) {
      state.SkipWithError("the floor's client failed");
      break;
    }
    state.SetIterationTime(microseconds / 1e6);
  }
}
BENCHMARK(BM_MagnifierServerFloor)->Arg(800)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The last magnified image at size 800, made the way the program makes it.
framework::Ref<framework::Picture> Magnified800() {
  MagnifierOn magnifier(800);
  (*magnifier).Go(kLeft, kTop);
  return App()->pPicture;
}

std::filesystem::path ScratchFolder() {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("orbilux-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  return folder;
}

// Saving an 800 x 800 magnified image as the program does: progressive, quality 100.
void BM_JpegExport(benchmark::State& state) {
  const std::filesystem::path folder = ScratchFolder();
  kit::JPEGExporterMBS exporter;
  exporter.Progressive = true;
  exporter.Quality = 100;
  exporter.Picture = Magnified800();
  exporter.File = framework::GetFolderItem((folder / "export.jpg").string());
  for (auto _ : state)
    if (!exporter.Export()) state.SkipWithError("the export failed");
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_JpegExport)->Arg(800)->UseRealTime()->Unit(benchmark::kMillisecond);

// The reference: libjpeg-turbo's own cjpeg on the same pixels with the same settings, as a process of
// its own reading a PPM file.
void BM_CjpegProgressive(benchmark::State& state) {
  const std::filesystem::path folder = ScratchFolder();
  const std::string input = (folder / "input.ppm").string(), output = (folder / "cjpeg.jpg").string();
  Magnified800()->Pixels().convertToFormat(QImage::Format_RGB888).save(QString::fromStdString(input), "PPM");
  const char* argv[] = {"cjpeg",    "-progressive", "-quality",    "100",
                        "-outfile", output.c_str(), input.c_str(), nullptr};
  for (auto _ : state) {
    pid_t child = 0;
    if (posix_spawnp(&child, "cjpeg", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
      state.SkipWithError("cjpeg is not installed (libjpeg-turbo-progs)");
      break;
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("cjpeg failed");
      break;
    }
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CjpegProgressive)->Arg(800)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
