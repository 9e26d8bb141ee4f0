/*
 * Tests the general and screen settings files: where their paths lie, how their tagged lines are
 * read, what a write produces and leaves behind, and how loading behaves on files that are
 * missing, unreadable or huge. Each test builds the files with WriteFile, calls LoadPrefs,
 * SavePrefs or StoreGeometry, and compares the values in memory with the bytes on disk. Cases that
 * need another user's rights run in a child process through RunInChild, which can drop root to
 * that user and returns the child's exit code and standard error. BytesReadByThisThread reads the
 * kernel's count of bytes read by each thread, so a test can bound how much a load reads.
 */
#include "app/mCodeBaseStd.h"
#include "app/mGeneralSettings.h"
#include "app/mProgramInfo.h"
#include "app/mScreenSettings.h"
#include "tests/support/AsOrdinaryUser.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::string_literals;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

class SettingsTest : public testing_support::ProgramFixture {
 protected:
  // Sets the program's settings paths before each test body runs.
  SettingsTest() { mProgramInfo::SetConstants(); }

  std::filesystem::path General() const { return home.Config() / "OrbiluxGeneralSettings.ini"; }
  std::filesystem::path Screen() const { return home.Config() / "OrbiluxScreenSettings.ini"; }
};

// What a child process did: its exit code and what it wrote on standard error.
struct ChildRun {
  // Stays -1 when no pipe could be made or the child did not exit normally, for example when the
  // alarm signal ended it.
  int exitCode = -1;
  std::string err;
};

// Runs the body in a child process and answers its exit code. With asUser, a test that runs as root
// runs the body as that user: root reads and writes files whatever their mode.
ChildRun RunInChild(const std::function<int()>& body, const passwd* asUser = nullptr) {
  int pipeFds[2];
  // A failed pipe returns a ChildRun with exit code -1 and no text, and nothing is forked.
  if (pipe(pipeFds) != 0) return {};
  // Buffered output is flushed before the fork; otherwise the child would inherit it and write it
  // out a second time.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipeFds[0]);
    // The child's standard error goes into the pipe, which the parent reads.
    dup2(pipeFds[1], 2);
    // Groups first, then the group ids, then the user id: once the user id is no longer root, the
    // group calls would be refused. Any failure ends the child with 99, so the body never runs
    // with root's rights.
    if (asUser && geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setresgid(asUser->pw_gid, asUser->pw_gid, asUser->pw_gid) != 0 ||
         setresuid(asUser->pw_uid, asUser->pw_uid, asUser->pw_uid) != 0))
      _exit(99);
    const int code = body();
    std::fflush(nullptr);
    // _exit skips exit handlers and destructors in the child's copy of the process, which belong
    // to the parent.
    _exit(code);
  }
  // The parent must close its own write end; otherwise read below would never see end of file.
  close(pipeFds[1]);
  ChildRun run;
  char buffer[4096];
  ssize_t got;
  // Reads until end of file, which comes once the child has exited and its copies of the write end
  // are closed.
  while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0)
    run.err.append(buffer, static_cast<size_t>(got));
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// What this thread has read from files, pipes and sockets so far, as the kernel counts it (rchar); the
// reading of the count itself adds its own few bytes to the next count.
long long BytesReadByThisThread() {
  std::ifstream io("/proc/thread-self/io");
  std::string key;
  long long value = 0;
  // Lines have the form "rchar: 12345"; each key is read with its number until rchar turns up. The
  // result is -1 when the file cannot be opened or has no such key.
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return -1;
}

// The three lines a first start writes, in this order.
const char* kDefaults = "<pZoomSize>300</pZoomSize>\n<pUpdateAtStartup>TRUE</pUpdateAtStartup>\n"
                        "<pControlPanel>TRUE</pControlPanel>\n";

}  // namespace

TEST_F(SettingsTest, PathsAreDirectChildrenOfThePreferencesFolder) {
  EXPECT_EQ(mProgramInfo::pGeneralSettingsFileName, General().string());
  EXPECT_EQ(mProgramInfo::pScreenSettingsFileName, Screen().string());
  const framework::String first = mProgramInfo::pGeneralSettingsFileName;
  // Setting the constants a second time must give the same path.
  mProgramInfo::SetConstants();
  EXPECT_EQ(mProgramInfo::pGeneralSettingsFileName, first);
}

TEST_F(SettingsTest, PreferencesFolderFollowsXdgConfigHome) {
  const auto elsewhere = home.Path() / "elsewhere";
  setenv("XDG_CONFIG_HOME", elsewhere.c_str(), 1);
  mProgramInfo::SetConstants();
  // Unset at once, so that later tests use the default folder again.
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(mProgramInfo::pGeneralSettingsFileName, (elsewhere / "OrbiluxGeneralSettings.ini").string());
  EXPECT_TRUE(std::filesystem::is_directory(elsewhere)) << "a missing Preferences folder is created";
}

TEST_F(SettingsTest, FirstStartWritesTheThreeDefaultLines) {
  mGeneralSettings::LoadPrefs();
  EXPECT_EQ(ReadFile(General()), kDefaults);
  EXPECT_EQ(mGeneralSettings::pZoomSize, "300");
  EXPECT_EQ(mGeneralSettings::pUpdateAtStartup, "TRUE");
  EXPECT_EQ(mGeneralSettings::pControlPanel, "TRUE");
}

TEST_F(SettingsTest, ReadsEachLineOnlyForItsOwnTag) {
  // Read from the cases: zoom is taken only from the first line, update only from the second and
  // panel only from the third. Lines may end in LF, CRLF or CR. Text around an element on its line
  // is ignored. Missing lines give empty values, and values stay text, so 99999999999 and -5 pass
  // unchanged.
  const struct {
    const char* name;
    std::string file;
    const char* zoom;
    const char* update;
    const char* panel;
  } cases[] = {
      {"plain", "<pZoomSize>550</pZoomSize>\n<pUpdateAtStartup>FALSE</pUpdateAtStartup>\n<pControlPanel>TRUE</pControlPanel>\n",
       "550", "FALSE", "TRUE"},
      {"crlf", "<pZoomSize>550</pZoomSize>\r\n<pUpdateAtStartup>FALSE</pUpdateAtStartup>\r\n<pControlPanel>FALSE</pControlPanel>\r\n",
       "550", "FALSE", "FALSE"},
      {"cr only", "<pZoomSize>250</pZoomSize>\r<pUpdateAtStartup>TRUE</pUpdateAtStartup>\r<pControlPanel>FALSE</pControlPanel>",
       "250", "TRUE", "FALSE"},
      {"empty file", "", "", "", ""},
      {"short file", "<pZoomSize>450</pZoomSize>\n", "450", "", ""},
      {"text around tags", "x<pZoomSize>450</pZoomSize>y\n<pUpdateAtStartup>FALSE</pUpdateAtStartup>  \nz", "450", "FALSE", ""},
      {"wrong lines", "<pUpdateAtStartup>FALSE</pUpdateAtStartup>\n<pZoomSize>450</pZoomSize>\n<pControlPanel>FALSE</pControlPanel>\n",
       "", "", "FALSE"},
      {"garbage", "hello\nworld\n\n", "", "", ""},
      {"binary", "\x00\xff\xfe junk\x00\n\x01\x02\n"s, "", "", ""},
      {"huge and negative", "<pZoomSize>99999999999</pZoomSize>\n<pUpdateAtStartup>-5</pUpdateAtStartup>\n", "99999999999", "-5", ""},
  };
  for (const auto& c : cases) {
    // The binary case is a std::string literal, so its embedded zero bytes reach WriteFile along
    // with the rest.
    WriteFile(General(), c.file);
    mGeneralSettings::LoadPrefs();
    EXPECT_EQ(mGeneralSettings::pZoomSize, c.zoom) << c.name;
    EXPECT_EQ(mGeneralSettings::pUpdateAtStartup, c.update) << c.name;
    EXPECT_EQ(mGeneralSettings::pControlPanel, c.panel) << c.name;
    // Even the empty file stays empty and is not filled with defaults, unlike the missing file in
    // FirstStartWritesTheThreeDefaultLines.
    EXPECT_EQ(ReadFile(General()), c.file) << c.name << ": reading never rewrites the file";
  }
}

TEST_F(SettingsTest, BinaryBytesInsideAnElementAreKeptAsTheyAre) {
  // The s suffix keeps the raw bytes in a std::string; the loaded value must hold them unchanged,
  // with no filtering or re-encoding.
  WriteFile(General(), "<pZoomSize>\x01\xff</pZoomSize>\n"s);
  mGeneralSettings::LoadPrefs();
  EXPECT_EQ(mGeneralSettings::pZoomSize, std::string("\x01\xff"));
}

TEST_F(SettingsTest, SavingTwiceGivesTheSameFile) {
  mGeneralSettings::SavePrefs("640", "FALSE", "TRUE");
  const std::string once = ReadFile(General());
  // A second save with the same values must give the same bytes, with nothing appended.
  mGeneralSettings::SavePrefs("640", "FALSE", "TRUE");
  EXPECT_EQ(ReadFile(General()), once);
  EXPECT_EQ(once, "<pZoomSize>640</pZoomSize>\n<pUpdateAtStartup>FALSE</pUpdateAtStartup>\n"
                  "<pControlPanel>TRUE</pControlPanel>\n");
}

TEST_F(SettingsTest, ScreenGeometryRoundTripsNegativePositions) {
  // Negative left and top are written as signed decimal text.
  mScreenSettings::StoreGeometry(480, 320, -150, -20);
  EXPECT_EQ(ReadFile(Screen()), "<pWinHeight>480</pWinHeight>\n<pWinWidth>320</pWinWidth>\n"
                                "<pWinLeft>-150</pWinLeft>\n<pWinTop>-20</pWinTop>\n");
  // Cleared first, so the values checked below can only have come from the file.
  mScreenSettings::pWinLeft->clear();
  mScreenSettings::pWinTop->clear();
  mScreenSettings::LoadPrefs();
  EXPECT_EQ(mScreenSettings::pWinLeft, "-150");
  EXPECT_EQ(mScreenSettings::pWinTop, "-20");
  EXPECT_EQ(mScreenSettings::pWinHeight, "480");
}

TEST_F(SettingsTest, MissingScreenFileLeavesTheValuesAsTheyWere) {
  mScreenSettings::pWinLeft = "17";
  // With no screen file, loading changes no value and creates no file.
  mScreenSettings::LoadPrefs();
  EXPECT_EQ(mScreenSettings::pWinLeft, "17");
  EXPECT_FALSE(std::filesystem::exists(Screen())) << "loading never creates the screen file";
}

// ~/.config/OrbiluxScreenSettings.ini kept as a link into a dotfiles folder, with a mode of the user's.
TEST_F(SettingsTest, ASettingsFileKeptAsALinkIsWrittenThroughAndKeepsItsMode) {
  // The link's relative target ../dotfiles is resolved from the folder that holds the link, so it
  // points into the home's dotfiles folder.
  const std::filesystem::path dotfiles = home.Path() / "dotfiles";
  // Handed over so that the ordinary user can create the dotfiles folder and the link.
  for (const auto& path : {home.Path(), home.Config()}) testing_support::AsOrdinaryUser::HandOver(path);
  testing_support::AsOrdinaryUser user;
  WriteFile(dotfiles / "OrbiluxScreenSettings.ini", "old\n");
  // 0600 is the mode the write must keep.
  chmod((dotfiles / "OrbiluxScreenSettings.ini").c_str(), 0600);
  std::filesystem::create_symlink("../dotfiles/OrbiluxScreenSettings.ini", Screen());

  mScreenSettings::StoreGeometry(480, 320, 10, 20);
  // It is still a link and the target holds the new text, so the write went through the link
  // instead of replacing it.
  EXPECT_TRUE(std::filesystem::is_symlink(Screen()));
  EXPECT_EQ(ReadFile(dotfiles / "OrbiluxScreenSettings.ini"),
            "<pWinHeight>480</pWinHeight>\n<pWinWidth>320</pWinWidth>\n<pWinLeft>10</pWinLeft>\n<pWinTop>20</pWinTop>\n");
  struct stat info {};
  ASSERT_EQ(stat((dotfiles / "OrbiluxScreenSettings.ini").c_str(), &info), 0);
  // Masked with 07777 so that only the permission bits are compared, not the file type.
  EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST_F(SettingsTest, AWriteLeavesNoTemporaryFilesBehind) {
  mGeneralSettings::SavePrefs("300", "TRUE", "TRUE");
  mScreenSettings::StoreGeometry(1, 2, 3, 4);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(home.Config())) {
    (void)entry;
    ++files;
  }
  // Only the two settings files may be left; any temporary name used while writing must be gone.
  EXPECT_EQ(files, 2);
}

namespace {

// EntryState's defaulted == compares member by member, and timespec has no == of its own.
bool operator==(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// What identifies a directory entry, for "left exactly as it was".
struct EntryState {
  bool operator==(const EntryState&) const = default;
  ino_t inode;
  mode_t mode;
  uid_t owner;
  off_t size;
  timespec modified;
};

EntryState StateOf(const std::filesystem::path& path) {
  struct stat info {};
  // lstat describes a link itself rather than its target, so the dangling link can be compared. A
  // failed lstat leaves every field zero.
  lstat(path.c_str(), &info);
  return {info.st_ino, info.st_mode, info.st_uid, info.st_size, info.st_mtim};
}

}  // namespace

TEST_F(SettingsTest, AGeneralFileThatIsThereButCannotBeReadIsLeftAloneAndTheDefaultsHoldInMemory) {
  // Root reads any file whatever its mode: the reading runs as nobody then, in a home of nobody's.
  const passwd* nobody = getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  const bool root = geteuid() == 0;
  // user owns the test's files: nobody when running as root, the test's own user otherwise.
  const uid_t user = root ? nobody->pw_uid : geteuid();
  if (root) {
    // Under root the home and the folder go to nobody, so the child, running as nobody, can search
    // them.
    ASSERT_EQ(chown(home.Path().c_str(), user, nobody->pw_gid), 0);
    ASSERT_EQ(chown(home.Config().c_str(), user, nobody->pw_gid), 0);
  }
  const std::string mine =
      "<pZoomSize>640</pZoomSize>\n<pUpdateAtStartup>FALSE</pUpdateAtStartup>\n"
      "<pControlPanel>FALSE</pControlPanel>\n";
  // Each case puts an entry at the general path that LoadPrefs cannot read as a regular file,
  // owned by the reading user where that is possible.
  const struct {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    bool needsRoot;
  } cases[] = {
      {"mode 000",
       [&](const std::filesystem::path& path) {
         WriteFile(path, mine);
         // A group of -1 leaves the group unchanged; when not running as root, user is the present
         // owner, so nothing changes hands.
         lchown(path.c_str(), user, static_cast<gid_t>(-1));
         chmod(path.c_str(), 0);
       },
       false},
      {"another owner",
       [&](const std::filesystem::path& path) {
         // Written as root with mode 0600, so the child running as nobody cannot read it.
         WriteFile(path, mine);
         chmod(path.c_str(), 0600);
       },
       true},
      {"a named pipe",
       [&](const std::filesystem::path& path) {
         // Opening a pipe that has no writer blocks, hence the alarm in the child.
         mkfifo(path.c_str(), 0600);
         lchown(path.c_str(), user, static_cast<gid_t>(-1));
       },
       false},
      {"a link to nothing",
       [&](const std::filesystem::path& path) {
         std::filesystem::create_symlink("/nonexistent/orbilux-settings", path);
         lchown(path.c_str(), user, static_cast<gid_t>(-1));
       },
       false},
      {"a folder", [&](const std::filesystem::path& path) { std::filesystem::create_directory(path); },
       false},
  };
  for (const auto& c : cases) {
    if (c.needsRoot && !root) continue;  // only root can give a file to another owner
    // The previous case's entry is removed first, whether it is a file, pipe, link or folder.
    std::filesystem::remove_all(General());
    c.make(General());
    const EntryState before = StateOf(General());
    // A pipe without a writer would hold the reader for ever; the alarm ends the child instead.
    const ChildRun run = RunInChild(
        [] {
          // SIGALRM ends the child after 20 seconds; the exit code is then -1, and the test fails
          // instead of hanging.
          alarm(20);
          mGeneralSettings::LoadPrefs();
          // Exit code 0 only when all three values are the defaults; 3 otherwise.
          return mGeneralSettings::pZoomSize == "300" && mGeneralSettings::pUpdateAtStartup == "TRUE" &&
                         mGeneralSettings::pControlPanel == "TRUE"
                     ? 0
                     : 3;
        },
        nobody);
    EXPECT_EQ(run.exitCode, 0) << c.name << ": the defaults hold in memory";
    // Same inode, mode, owner, size and modification time: the entry was neither rewritten nor
    // replaced.
    EXPECT_TRUE(StateOf(General()) == before) << c.name << ": left exactly as it was";
    // The contents are compared only for the two cases that are regular files.
    if (c.needsRoot || std::string(c.name) == "mode 000") {
      EXPECT_EQ(ReadFile(General()), mine) << c.name;
    }
    // Exactly one line on standard error, and it names the file.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.name << ": " << run.err;
    EXPECT_NE(run.err.find(General().string()), std::string::npos) << c.name << ": " << run.err;
    // The folder holds only the entry itself, so the defaults stayed in memory and no file was
    // written beside it.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(home.Config())) entries += (void(entry), 1);
    EXPECT_EQ(entries, 1) << c.name << ": nothing written beside it";
  }
}

TEST_F(SettingsTest, OnlyTheFirst64KiBOfAHugeFileAreRead) {
  // One line of 50 MB in each file: loading reads the limit of each and no more.
  const std::string huge = "<pZoomSize>640</pZoomSize>" + std::string(50 << 20, 'x') + "\n";
  // 50 << 20 is 52,428,800 bytes of x after the first element, with the only newline at the very
  // end.
  WriteFile(General(), huge);
  WriteFile(Screen(), huge);
  // The count is for this thread alone, so reads by other threads do not enter it.
  const long long before = BytesReadByThisThread();
  ASSERT_GE(before, 0) << "the kernel counts the bytes each thread reads";
  mGeneralSettings::LoadPrefs();
  mScreenSettings::LoadPrefs();
  const long long read = BytesReadByThisThread() - before;
  EXPECT_GE(read, 2 * 65536) << "the first 64 KiB of each file";
  // 2 * 65536 is 131,072 bytes for the two files; the extra 4096 allows for reading the count
  // itself.
  EXPECT_LE(read, 2 * 65536 + 4096) << "nothing beyond them, but for the count's own text";
  EXPECT_EQ(std::filesystem::file_size(General()), huge.size()) << "a readable file is never rewritten";

  // The first line's element is found within the limit; what lies beyond it is not read.
  EXPECT_EQ(mGeneralSettings::pZoomSize, "640");
  // The second line begins beyond the 64 KiB limit, so the update value stays empty.
  EXPECT_EQ(mGeneralSettings::pUpdateAtStartup, "");
}
