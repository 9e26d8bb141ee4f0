// Files and folders: staged writes, reading what is there without waiting or reading too much, and the
// Preferences folder.
#include "platform/framework/FolderItem.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/StagedFile.h"
#include "tests/support/AsOrdinaryUser.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using framework::FolderItem;
using framework::New;
using framework::StagedFile;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

class FolderItemTest : public ::testing::Test {
 protected:
  std::vector<std::string> Entries(const fs::path& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  testing_support::TempHome home;
};

}  // namespace

TEST_F(FolderItemTest, AStagedFileReplacesTheTargetOnlyWhenPutInPlace) {
  const fs::path target = home.Path() / "settings.ini";
  WriteFile(target, "old");
  {
    StagedFile file(target, StagedFile::Placing::Replace);
    std::fputs("new", file.Stream());
    EXPECT_EQ(ReadFile(target), "old") << "nothing shows under the name before it is put in place";
    EXPECT_EQ(Entries(home.Path()).size(), 2u);
  }
  EXPECT_EQ(ReadFile(target), "old") << "dropped without being put in place";
  EXPECT_EQ(Entries(home.Path()), std::vector<std::string>{"settings.ini"});

  StagedFile file(target, StagedFile::Placing::Replace);
  std::fputs("new", file.Stream());
  file.Replace();
  EXPECT_EQ(ReadFile(target), "new");
  EXPECT_EQ(Entries(home.Path()), std::vector<std::string>{"settings.ini"});
}

TEST_F(FolderItemTest, AStagedFileThatCannotBePutInPlaceLeavesNothingBehind) {
  WriteFile(home.Path() / "taken" / "inside", "x");  // a folder with something in it cannot be replaced
  {
    StagedFile file(home.Path() / "taken", StagedFile::Placing::Replace);
    std::fputs("new", file.Stream());
    EXPECT_THROW(file.Replace(), framework::IOException);
  }
  EXPECT_EQ(Entries(home.Path()), std::vector<std::string>{"taken"});
  WriteFile(home.Path() / "plain", "a file");
  EXPECT_THROW(StagedFile(home.Path() / "plain" / "x.ini", StagedFile::Placing::Replace),
               framework::IOException);
}

TEST_F(FolderItemTest, PlacingAsNewTakesTheFirstFreeNumberedName) {
  const struct {
    const char* name;
    std::vector<std::string> taken;
    const char* placed;
  } cases[] = {
      {"free", {}, "a.jpg"},
      {"taken once", {"a.jpg"}, "a-2.jpg"},
      {"taken twice", {"a.jpg", "a-2.jpg"}, "a-3.jpg"},
      {"a gap is filled", {"a.jpg", "a-3.jpg"}, "a-2.jpg"},
  };
  for (const auto& c : cases) {
    const fs::path folder = home.Path() / c.name;
    fs::create_directories(folder);
    for (const auto& name : c.taken) WriteFile(folder / name, "mine " + name);
    StagedFile file(folder / "a.jpg", StagedFile::Placing::AsNew);
    std::fputs("new", file.Stream());
    EXPECT_EQ(file.PlaceAsNew(), folder / c.placed) << c.name;
    EXPECT_EQ(ReadFile(folder / c.placed), "new") << c.name;
    for (const auto& name : c.taken) EXPECT_EQ(ReadFile(folder / name), "mine " + name) << c.name;
    EXPECT_EQ(Entries(folder).size(), c.taken.size() + 1) << c.name;
  }
  // A link to nothing and a folder are taken names too.
  fs::create_symlink("/nonexistent/orbilux", home.Path() / "b.jpg");
  fs::create_directory(home.Path() / "b-2.jpg");
  StagedFile file(home.Path() / "b.jpg", StagedFile::Placing::AsNew);
  EXPECT_EQ(file.PlaceAsNew(), home.Path() / "b-3.jpg");
  EXPECT_EQ(fs::read_symlink(home.Path() / "b.jpg"), "/nonexistent/orbilux");

  EXPECT_EQ(StagedFile::Numbered("/d/x.tar.gz", 2), "/d/x.tar-2.gz");
  EXPECT_EQ(StagedFile::Numbered("/d/noextension", 10), "/d/noextension-10");
}

TEST_F(FolderItemTest, TextFilesAreWrittenWholeOrNotAtAll) {
  auto item = New<FolderItem>(home.Path() / "t.txt");
  WriteFile(item->Path(), "old\n");
  {
    auto out = item->CreateTextFile();
    out->WriteLine("never closed");
  }
  EXPECT_EQ(ReadFile(item->Path()), "old\n");
  auto out = item->CreateTextFile();
  out->Write("a");
  out->WriteLine("b");
  out->Close();
  EXPECT_EQ(ReadFile(item->Path()), "ab\n");
  EXPECT_EQ(Entries(home.Path()), std::vector<std::string>{"t.txt"});
}

namespace {

void MakeFile(const fs::path& path, mode_t mode) {
  WriteFile(path, "old\n");
  chmod(path.c_str(), mode);
}

mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

void WriteNew(const fs::path& path) {
  auto out = New<FolderItem>(path)->CreateTextFile();
  out->WriteLine("new");
  out->Close();
}

}  // namespace

// A settings file kept as a link into a dotfiles folder, a file of a mode the user chose: a write goes
// through to the file the links lead to and keeps its mode. A file the user may not write is not
// replaced, although the folder would let it be (modes hold only for an ordinary user, which the test
// acts as).
TEST_F(FolderItemTest, AReplacedFileKeepsItsLinksAndItsMode) {
  const fs::path config = home.Path() / "config";
  const fs::path dotfiles = home.Path() / "dotfiles";
  const fs::path name = config / "settings.ini";
  testing_support::AsOrdinaryUser::HandOver(home.Path());
  {
    testing_support::AsOrdinaryUser user;
    const mode_t mask = umask(0);
    umask(mask);
    const struct {
      const char* name;
      std::function<fs::path()> make;  // makes what has the name; answers the file a write lands in
      bool written;
      mode_t mode;  // of that file afterwards
    } cases[] = {
        {"nothing there yet", [&] { return name; }, true, 0666 & ~mask},
        {"a plain file of mode 0600", [&] { return MakeFile(name, 0600), name; }, true, 0600},
        {"a plain file of mode 0640", [&] { return MakeFile(name, 0640), name; }, true, 0640},
        {"a link into a dotfiles folder",
         [&] {
           MakeFile(dotfiles / "settings.ini", 0640);
           fs::create_symlink("../dotfiles/settings.ini", name);
           return dotfiles / "settings.ini";
         },
         true, 0640},
        {"a link to a link",
         [&] {
           MakeFile(dotfiles / "settings.ini", 0600);
           fs::create_symlink(dotfiles / "settings.ini", dotfiles / "current.ini");
           fs::create_symlink(dotfiles / "current.ini", name);
           return dotfiles / "settings.ini";
         },
         true, 0600},
        {"a link to a file that is gone",
         [&] {
           fs::create_symlink(dotfiles / "gone.ini", name);
           return dotfiles / "gone.ini";
         },
         true, 0666 & ~mask},
        {"a read-only file", [&] { return MakeFile(name, 0444), name; }, false, 0444},
        {"a link to a read-only file",
         [&] {
           MakeFile(dotfiles / "settings.ini", 0444);
           fs::create_symlink(dotfiles / "settings.ini", name);
           return dotfiles / "settings.ini";
         },
         false, 0444},
        {"a link to a pipe",
         [&] {
           mkfifo((dotfiles / "pipe").c_str(), 0600);
           fs::create_symlink(dotfiles / "pipe", name);
           return dotfiles / "pipe";
         },
         false, 0600},
    };
    for (const auto& c : cases) {
      fs::remove_all(config);
      fs::remove_all(dotfiles);
      fs::create_directory(config);
      fs::create_directory(dotfiles);
      const fs::path landed = c.make();
      const bool link = fs::is_symlink(name);
      if (c.written) {
        EXPECT_NO_THROW(WriteNew(name)) << c.name;
        EXPECT_EQ(ReadFile(landed), "new\n") << c.name;
      } else {
        EXPECT_THROW(WriteNew(name), framework::IOException) << c.name;
        if (fs::is_regular_file(landed)) {
          EXPECT_EQ(ReadFile(landed), "old\n") << c.name;
        }
      }
      EXPECT_EQ(ModeOf(landed), c.mode) << c.name;
      EXPECT_EQ(fs::is_symlink(name), link) << c.name << ": a link stays a link";
      for (const auto& folder : {config, dotfiles})
        for (const auto& entry : Entries(folder))
          EXPECT_EQ(entry.find(".tmp"), std::string::npos) << c.name << ": " << entry << " left behind";
    }
  }
  // Root may write any file: a read-only one is replaced, and stays read-only.
  if (geteuid() == 0) {
    fs::remove_all(config);
    fs::create_directory(config);
    MakeFile(name, 0444);
    WriteNew(name);
    EXPECT_EQ(ReadFile(name), "new\n");
    EXPECT_EQ(ModeOf(name), 0444u);
  }
}

TEST_F(FolderItemTest, OpeningForReadingNeverWaitsAndAnswersNilForAnythingButAFile) {
  const fs::path fifo = home.Path() / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directory(home.Path() / "folder");
  fs::create_symlink("/nonexistent/orbilux", home.Path() / "dangling");
  // Opening a pipe without a writer would wait for ever; the alarm ends the test instead.
  alarm(20);
  for (const char* name : {"pipe", "folder", "dangling", "missing"})
    EXPECT_EQ(New<FolderItem>(home.Path() / name)->OpenAsTextFile(), nullptr) << name;
  alarm(0);
  EXPECT_TRUE(New<FolderItem>(home.Path() / "dangling")->Exists())
      << "a link to nothing still takes the name";
  EXPECT_TRUE(New<FolderItem>(fifo)->Exists());
  EXPECT_FALSE(New<FolderItem>(home.Path() / "missing")->Exists());
}

TEST_F(FolderItemTest, ReadingStopsAtTheLimit) {
  const fs::path path = home.Path() / "big";
  WriteFile(path, std::string(100000, 'x') + "\nsecond\n");
  auto in = New<FolderItem>(path)->OpenAsTextFile(65536);
  ASSERT_TRUE(in);
  EXPECT_EQ(in->ReadLine().size(), 65536u);
  EXPECT_TRUE(in->EndOfFile());
  EXPECT_EQ(in->ReadLine(), "");

  WriteFile(path, "one\r\ntwo\rthree\nfour");
  in = New<FolderItem>(path)->OpenAsTextFile(16);
  EXPECT_EQ(in->ReadLine(), "one");
  EXPECT_EQ(in->ReadLine(), "two");
  EXPECT_EQ(in->ReadAll(), "three\nf");
  EXPECT_EQ(New<FolderItem>(path)->OpenAsTextFile()->ReadAll(), "one\r\ntwo\rthree\nfour");
}

TEST_F(FolderItemTest, APreferencesFolderThatCannotBeMadeRaises) {
  WriteFile(home.Config(), "a file where the folder should be");
  EXPECT_THROW(framework::SpecialFolder::Preferences(), framework::IOException);

  const struct {
    const char* name;
    std::string configHome;
  } cases[] = {{"a device", "/dev/null"}, {"below a file", (home.Config() / "sub").string()}};
  for (const auto& c : cases) {
    setenv("XDG_CONFIG_HOME", c.configHome.c_str(), 1);
    EXPECT_THROW(framework::SpecialFolder::Preferences(), framework::IOException) << c.name;
  }
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(ReadFile(home.Config()), "a file where the folder should be");

  fs::remove(home.Config());
  EXPECT_EQ(framework::SpecialFolder::Preferences()->AbsolutePath(), home.Config().string() + "/");
}
