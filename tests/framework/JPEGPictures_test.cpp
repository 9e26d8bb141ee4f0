// JPEG files read as pictures: through the JPEG module, with exactly the pixels Qt's own JPEG reader gives.
#include "platform/framework/FolderItem.h"
#include "platform/framework/JPEGCodec.h"
#include "platform/framework/LoadedModule.h"
#include "platform/framework/Picture.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>

#include <cstdio>
#include <filesystem>
#include <string>

using framework::FolderItem;
using framework::JPEGCodec;
using framework::Ref;

namespace {

namespace fs = std::filesystem;

// Colours that change from pixel to pixel in every channel, so that any difference in upsampling or
// colour conversion shows.
QImage Gradients(int width, int height) {
  QImage pixels(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      pixels.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, (x * y) & 255));
  return pixels;
}

// What Qt's JPEG reader makes of the file, whatever its name.
QImage QtReads(const fs::path& path) {
  QImageReader reader(QString::fromStdString(path.string()), "jpeg");
  return reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void Encode(const fs::path& path, const QImage& pixels, int quality, bool progressive) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  ASSERT_TRUE(out);
  ASSERT_TRUE(JPEGCodec::Encode(out, pixels, quality, progressive));
  std::fclose(out);
}

class JPEGPicturesTest : public ::testing::Test {
 protected:
  JPEGPicturesTest() { testing_support::EnsureQtApp(); }
  testing_support::TempHome home;
};

}  // namespace

TEST_F(JPEGPicturesTest, AJpegFileGivesThePixelsQtsReaderGives) {
  const fs::path resources = ORBILUX_RESOURCES;
  const fs::path made = home.Path();
  Encode(made / "progressive.jpg", Gradients(123, 77), 90, true);
  Encode(made / "baseline.jpg", Gradients(64, 48), 40, false);
  Encode(made / "tiny.jpg", Gradients(1, 3), 75, false);
  ASSERT_TRUE(Gradients(50, 31).save(QString::fromStdString((made / "by-qt.jpg").string()), "jpeg", 85));
  ASSERT_TRUE(Gradients(33, 20)
                  .convertToFormat(QImage::Format_Grayscale8)
                  .save(QString::fromStdString((made / "grey.jpg").string()), "jpeg", 80));
  // What a file holds decides, not its name.
  Encode(made / "named-png.png", Gradients(20, 10), 75, true);

  for (const fs::path& path : {resources / "Orbilux.jpg", resources / "quorvane_smaller.jpg",
                               made / "progressive.jpg", made / "baseline.jpg", made / "tiny.jpg",
                               made / "by-qt.jpg", made / "grey.jpg", made / "named-png.png"}) {
    SCOPED_TRACE(path.filename().string());
    const QImage want = QtReads(path);
    ASSERT_FALSE(want.isNull());
    const Ref<framework::Picture> picture = FolderItem(path).OpenAsPicture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), want.width());
    EXPECT_EQ(picture->Height(), want.height());
    EXPECT_TRUE(picture->Pixels() == want);
  }
}

TEST_F(JPEGPicturesTest, WhatIsNoJpegIsNoPicture) {
  testing_support::WriteFile(home.Path() / "cut.jpg", "\xFF\xD8\xFF");
  testing_support::WriteFile(home.Path() / "text.jpg", "not a picture");
  testing_support::WriteFile(home.Path() / "empty.jpg", "");
  for (const char* name : {"cut.jpg", "text.jpg", "empty.jpg", "missing.jpg"})
    EXPECT_FALSE(FolderItem(home.Path() / name).OpenAsPicture()) << name;
}

// A broken installation: without the module, a JPEG picture is still read (by Qt's reader, with its
// plug-ins), and the missing module is named on standard error.
TEST_F(JPEGPicturesTest, WithoutTheModuleQtReadsTheFileAndTheModuleIsReported) {
  const fs::path path = home.Path() / "p.jpg";
  Encode(path, Gradients(40, 30), 75, true);
  const fs::path noModules = home.Path() / "no modules";
  fs::create_directories(noModules);
  framework::LoadedModule::LookIn({noModules});
  testing::internal::CaptureStderr();
  const Ref<framework::Picture> picture = FolderItem(path).OpenAsPicture();
  const std::string errors = testing::internal::GetCapturedStderr();
  framework::LoadedModule::LookIn({});
  ASSERT_TRUE(picture);
  EXPECT_TRUE(picture->Pixels() == QtReads(path));
  EXPECT_NE(errors.find("orbilux: the JPEG module cannot be loaded"), std::string::npos) << errors;
  EXPECT_NE(errors.find("liborbilux_jpeg.so"), std::string::npos) << errors;
}
