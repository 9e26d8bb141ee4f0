// The kit's JPEG export and bitmap form, on their own.
#include "platform/framework/FolderItem.h"
#include "platform/framework/LoadedModule.h"
#include "platform/framework/Picture.h"
#include "platform/kit/BitmapMBS.h"
#include "platform/kit/JPEGExporterMBS.h"
#include "tests/support/JpegStructure.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

using framework::New;
using framework::Picture;
using framework::Ref;
using kit::JPEGExporterMBS;
using testing_support::HasJpegMarker;
using testing_support::JpegQuantisationValues;

namespace {

// Paints a size-by-size 32-bit picture in four solid colours, split at size / 2 on each axis, so
// that each quadrant can be sampled well inside its own colour.
Ref<Picture> Quadrants(int size) {
  auto picture = New<Picture>(size, size, 32);
  QImage& pixels = picture->MutablePixels();
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      pixels.setPixel(
          x, y,
          x < size / 2 ? (y < size / 2 ? 0xFFC03020 : 0xFF2080C0) : (y < size / 2 ? 0xFF30C040 : 0xFFF0F0F0));
  return picture;
}

// Each test gets a Qt application and a temporary home folder, and every file an export writes
// goes under that folder.
class JpegExportTest : public ::testing::Test {
 protected:
  JpegExportTest() { testing_support::EnsureQtApp(); }

  // Sets all four exporter properties, expects Export to succeed, then returns whatever bytes are
  // at home / name. An existing file sends the output to a numbered name instead, so a test that
  // calls this more than once gives each call its own name.
  std::string Export(const Ref<Picture>& picture, int quality, bool progressive,
                     const std::string& name = "out.jpg") {
    JPEGExporterMBS exporter;
    exporter.Progressive = progressive;
    exporter.Quality = quality;
    exporter.Picture = picture;
    exporter.File = New<framework::FolderItem>(home.Path() / name);
    EXPECT_TRUE(exporter.Export());
    return testing_support::ReadFile(home.Path() / name);
  }

  testing_support::TempHome home;
};

}  // namespace

// EncoderQuality clamps the requested quality into 1 to 100. For example, 300 and 101 become 100,
// 0 and -20 become 1, and 75 passes through unchanged.
TEST_F(JpegExportTest, QualityAboveTheEncodersRangeIsItsBest) {
  const struct {
    int requested, encoder;
  } cases[] = {{300, 100}, {101, 100}, {100, 100}, {75, 75}, {1, 1}, {0, 1}, {-20, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(JPEGExporterMBS::EncoderQuality(c.requested), c.encoder) << c.requested;

  // At the best quality every quantisation step is 1; a middling quality has coarser steps.
  const std::vector<int> best = JpegQuantisationValues(Export(Quadrants(64), 300, true, "best.jpg"));
  // An empty list would let the all-ones loop below pass without checking anything, so the tables
  // must be found first.
  ASSERT_FALSE(best.empty());
  for (int v : best) ASSERT_EQ(v, 1);
  // Quality 50 sits in the middle of the encoder's range, so at least one quantisation step has to
  // be larger than 1.
  const std::vector<int> middling = JpegQuantisationValues(Export(Quadrants(64), 50, true, "middling.jpg"));
  ASSERT_FALSE(middling.empty());
  EXPECT_GT(*std::max_element(middling.begin(), middling.end()), 1);
}

TEST_F(JpegExportTest, WritesProgressiveOrBaselineAndDecodesToThePicture) {
  // Both encodings are written at the best quality, each under its own name so the two outputs
  // never collide.
  for (bool progressive : {true, false}) {
    const std::string bytes = Export(Quadrants(80), 300, progressive, progressive ? "p.jpg" : "b.jpg");
    ASSERT_GE(bytes.size(), 4u);
    // The first two bytes 0xFF 0xD8 are the JPEG start-of-image marker. 0xC2 and 0xC0 are the
    // progressive and baseline start-of-frame markers, and a file must carry exactly the one its
    // setting asks for.
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xD8);
    EXPECT_EQ(HasJpegMarker(bytes, 0xC2), progressive);
    EXPECT_EQ(HasJpegMarker(bytes, 0xC0), !progressive);

    // Qt's own decoder reads the bytes, which checks the file independently of the kit's exporter.
    QImage decoded;
    ASSERT_TRUE(
        decoded.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())));
    ASSERT_EQ(decoded.size(), QSize(80, 80));
    const QImage original = Quadrants(80)->Pixels();
    // Each sample point is 30 pixels inside its quadrant of the 80-pixel picture, away from the
    // colour boundaries where lossy encoding blurs. A tolerance of 4 per channel allows for
    // rounding even at the best quality.
    for (auto [x, y] : {std::pair{10, 10}, {10, 70}, {70, 10}, {70, 70}}) {
      const QColor got(decoded.pixel(x, y)), want(original.pixel(x, y));
      EXPECT_NEAR(got.red(), want.red(), 4) << x << "," << y;
      EXPECT_NEAR(got.green(), want.green(), 4) << x << "," << y;
      EXPECT_NEAR(got.blue(), want.blue(), 4) << x << "," << y;
    }
  }
}

// Quality and Progressive are left at their defaults here; only the choice of file name is under
// test.
TEST_F(JpegExportTest, NeverReplacesAFileButTakesTheNextFreeNumber) {
  testing_support::WriteFile(home.Path() / "out.jpg", "old contents");
  testing_support::WriteFile(home.Path() / "out-2.jpg", "older contents");
  JPEGExporterMBS exporter;
  exporter.Picture = Quadrants(16);
  exporter.File = New<framework::FolderItem>(home.Path() / "out.jpg");
  ASSERT_TRUE(exporter.Export());
  EXPECT_EQ(testing_support::ReadFile(home.Path() / "out.jpg"), "old contents");
  EXPECT_EQ(testing_support::ReadFile(home.Path() / "out-2.jpg"), "older contents");
  // With out.jpg and out-2.jpg taken, the next free name is out-3.jpg.
  const std::string bytes = testing_support::ReadFile(home.Path() / "out-3.jpg");
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);
  EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xD8);
}

// Each case must return false rather than throw. The first three check a missing picture, a
// missing file and a folder that does not exist.
TEST_F(JpegExportTest, FailsQuietlyWithoutPictureFileOrWritableFolder) {
  JPEGExporterMBS noPicture;
  noPicture.File = New<framework::FolderItem>(home.Path() / "a.jpg");
  EXPECT_FALSE(noPicture.Export());

  JPEGExporterMBS noFile;
  noFile.Picture = Quadrants(8);
  EXPECT_FALSE(noFile.Export());

  JPEGExporterMBS missingFolder;
  missingFolder.Picture = Quadrants(8);
  missingFolder.File = New<framework::FolderItem>(home.Path() / "no such folder" / "a.jpg");
  EXPECT_FALSE(missingFolder.Export());

  // A folder that is a file: the export fails and leaves no temporary file behind.
  testing_support::WriteFile(home.Path() / "taken", "a file");
  JPEGExporterMBS intoFile;
  intoFile.Picture = Quadrants(8);
  intoFile.File = New<framework::FolderItem>(home.Path() / "taken" / "a.jpg");
  EXPECT_FALSE(intoFile.Export());
  // The home folder must hold only the file created above, so no output or temporary file survived
  // the failed export.
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(home.Path()))
    left.push_back(entry.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"taken"});
}

namespace {
// Reads this process's memory map on Linux and looks for the name as a plain substring, so
// "libjpeg" matches any mapped path that contains it.
bool LoadedHere(const std::string& library) {
  std::ifstream maps("/proc/self/maps");
  std::stringstream text;
  text << maps.rdbuf();
  return text.str().find(library) != std::string::npos;
}
}  // namespace

// libjpeg (with the JPEG module) is in memory only while a picture is written or read: not before the
// first save, and not after it. Checked in a process started afresh, where nothing has saved before.
TEST_F(JpegExportTest, LibjpegIsInMemoryOnlyWhileAPictureIsWrittenOrRead) {
  // The threadsafe style re-runs the test binary for the child, so the child starts with nothing
  // loaded by earlier tests. The default style forks the current process and would inherit
  // whatever earlier tests loaded.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Exit code 1 means the library was loaded before any save. Code 2 means the output was bad or
  // the library stayed loaded after writing. Code 3 means reading back failed or the library
  // stayed loaded after reading. The empty pattern accepts any standard error output.
  EXPECT_EXIT(
      {
        const auto loaded = [] { return LoadedHere("libjpeg") || LoadedHere("liborbilux_jpeg"); };
        if (loaded()) ::_exit(1);
        const std::string bytes = Export(Quadrants(32), 90, true);
        if (bytes.size() < 2 || static_cast<unsigned char>(bytes[1]) != 0xD8 || loaded()) ::_exit(2);
        const Ref<Picture> read = framework::FolderItem(home.Path() / "out.jpg").OpenAsPicture();
        if (!read || read->Width() != 32 || loaded()) ::_exit(3);
        ::_exit(0);
      },
      testing::ExitedWithCode(0), "");
}

// A broken installation: the save fails, leaves nothing behind, and says why on standard error.
TEST_F(JpegExportTest, WithoutTheModuleASaveFailsAndSaysWhy) {
  const std::filesystem::path noModules = home.Path() / "no modules";
  std::filesystem::create_directories(noModules);
  // Points module lookup at an empty folder, so loading the JPEG module must fail.
  framework::LoadedModule::LookIn({noModules});
  JPEGExporterMBS exporter;
  exporter.Picture = Quadrants(16);
  exporter.File = New<framework::FolderItem>(home.Path() / "out.jpg");
  // Only the failing Export's standard error is captured, so the checks below see just its
  // message.
  testing::internal::CaptureStderr();
  const bool written = exporter.Export();
  const std::string errors = testing::internal::GetCapturedStderr();
  // The lookup is put back before any expectation, and the final Export depends on it finding the
  // module again.
  framework::LoadedModule::LookIn({});
  EXPECT_FALSE(written);
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(home.Path()))
    left.push_back(entry.path().filename());
  // Only the empty folder may remain: no out.jpg and no partial file.
  EXPECT_EQ(left, std::vector<std::string>{"no modules"});
  EXPECT_NE(errors.find("orbilux: the JPEG module cannot be loaded"), std::string::npos) << errors;
  // The message has to name the exact path that was tried inside the empty folder.
  EXPECT_NE(errors.find((noModules / "liborbilux_jpeg.so").string()), std::string::npos) << errors;

  // Once the module is there again, the next save works.
  EXPECT_TRUE(exporter.Export());
}

TEST(BitmapTest, ShowsThePictureThroughItsMaskOntoWhite) {
  testing_support::EnsureQtApp();
  // A 4-by-1 picture filled with one colour, whose mask gives each pixel a different visibility.
  auto picture = New<Picture>(4, 1, 32);
  picture->MutablePixels().fill(QColor(10, 20, 30));
  QImage& mask = picture->Mask(true)->MutablePixels();
  mask.setPixel(0, 0, 0xFF000000);  // shown
  mask.setPixel(1, 0, 0xFFFFFFFF);  // hidden
  mask.setPixel(2, 0, 0xFF808080);  // half shown
  mask.setPixel(3, 0, 0xFF000000);

  // The picture is composed through its mask onto white. The result has no mask of its own and is
  // fully opaque.
  const Ref<Picture> bmp = kit::BitmapMBS(picture);
  ASSERT_TRUE(bmp);
  EXPECT_FALSE(bmp->HasMask());
  const QImage& pixels = bmp->Pixels();
  EXPECT_EQ(QColor(pixels.pixel(0, 0)), QColor(10, 20, 30));
  EXPECT_EQ(QColor(pixels.pixel(1, 0)), QColor(255, 255, 255));
  const QColor half(pixels.pixel(2, 0));
  // A linear blend at 128 of 255 towards white gives about 133 for red, which is within 2 of the
  // midpoint 132. Blue works the same way.
  EXPECT_NEAR(half.red(), (10 + 255) / 2, 2);
  EXPECT_NEAR(half.blue(), (30 + 255) / 2, 2);
  EXPECT_EQ(qAlpha(pixels.pixel(2, 0)), 255);
  // Without a picture, an empty reference comes back.
  EXPECT_FALSE(kit::BitmapMBS(nullptr));
}
