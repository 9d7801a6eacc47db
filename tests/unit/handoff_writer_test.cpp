/*
 * Tests how a second launch hands its arguments to the running player by writing a file: the
 * file's name, its bytes, the fallback folder and the form of the text. ScriptedRandom provides a
 * fixed clock second and a scripted list of draws and records each seed, so the names are
 * predictable; CLibraryRandom is used where the name does not matter. The writer must skip any
 * name already taken without overwriting it, and it tries only kHandOffNameTries names. When the
 * program folder refuses the file, the writer creates a 0700 fallback folder and writes there.
 * RunSecondLaunch puts all of a launch's arguments into one file and quotes each argument it could
 * not hand over.
 */
#include "app/second_launch.h"
#include "rules/handoff_files.h"
#include "rules/handoff_writer.h"
#include "rules/runtime_paths.h"
#include "support/fakes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

namespace {

// Hidden and system entries are listed too, sorted by name, so a leftover part file of any name
// would be seen.
QStringList FilesIn(const QString& dir) {
  return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A failed open is reported, and the empty bytes it returns then fail the caller's comparison as
// well.
QByteArray Contents(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return file.readAll();
}

// Creates or truncates the file, used here to occupy a name before the writer runs.
void Put(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(bytes);
}

TEST(HandOffWriter, TakesTheFirstFreeNameOfTheClockSeededSequenceAndKeepsTheBytes) {
  QTemporaryDir dir;
  // The path holds a space and bytes outside ASCII, which must reach the file unchanged.
  const std::string text = "/m/\xe6\x9b\xb2 one.wav\x82\xa0";
  ScriptedRandom random;
  random.clock = 1700000000;
  // How the draws are used: the first file draws 41, which "old" holds, then 42, which is free;
  // the second file is seeded again and draws 41 and 42, both now taken, then 43.
  random.draws = {41, 42, 41, 42, 43};
  Put(dir.filePath("mdk_tmp41.tmp"), "old");

  ASSERT_TRUE(WriteHandOffFileIn(dir.path().toStdString(), text, random));
  // Every file starts the sequence over from the clock's second, so a second
  // file of the same second walks past the names the first one took.
  ASSERT_TRUE(WriteHandOffFileIn(dir.path().toStdString(), "", random));

  // Each write seeds once, and both writes use the same clock second.
  EXPECT_EQ(random.seeds, (std::vector<unsigned>{1700000000, 1700000000}));
  EXPECT_EQ(FilesIn(dir.path()), (QStringList{"mdk_tmp41.tmp", "mdk_tmp42.tmp", "mdk_tmp43.tmp"}))
      << "no part file stays behind";
  EXPECT_EQ(Contents(dir.filePath("mdk_tmp41.tmp")), "old")
      << "an existing file is never overwritten";
  EXPECT_EQ(Contents(dir.filePath("mdk_tmp42.tmp")).toStdString(), text);
  EXPECT_EQ(Contents(dir.filePath("mdk_tmp43.tmp")), "");
}

TEST(HandOffWriter, NamesFollowTheCLibrarysSequenceForTheSecond) {
  QTemporaryDir dir;
  ScriptedRandom random;
  random.clock = 1234;
  // Computes the first value of the C library's sequence for the clock second, which the single
  // file's name must carry.
  std::srand(1234);
  const int first = std::rand();
  ASSERT_TRUE(WriteHandOffFileIn(dir.path().toStdString(), "/m/a.wav", random));
  EXPECT_EQ(FilesIn(dir.path()), QStringList{QString::fromStdString(HandOffName(first))});
}

TEST(HandOffWriter, TriesABoundedNumberOfNames) {
  // With n-1 names taken, the last try, HandOffName(n-1), is free and receives the text; with all
  // n taken, nothing is written.
  constexpr int n = kHandOffNameTries;
  for (int taken : {n - 1, n}) {
    SCOPED_TRACE(taken);
    QTemporaryDir dir;
    ScriptedRandom random;
    random.clock = 5;
    for (int i = 0; i < n; ++i)
      random.draws.push_back(i);
    for (int i = 0; i < taken; ++i)
      Put(dir.filePath(QString::fromStdString(HandOffName(i))), "x");
    const bool written = WriteHandOffFileIn(dir.path().toStdString(), "/m/a.wav", random);
    EXPECT_EQ(written, taken < n);
    EXPECT_EQ(FilesIn(dir.path()).size(), taken + (written ? 1 : 0));
    if (written) {
      EXPECT_EQ(Contents(dir.filePath(QString::fromStdString(HandOffName(n - 1)))), "/m/a.wav");
    }
  }
}

// A launch's files travel in one hand-off file: they arrive together, in
// their order, and a single one is written as any writer would write it.
TEST(HandOffWriter, ALaunchsArgumentsTravelInOneText) {
  // Empty arguments are dropped. A single remaining argument is written bare with no NUL, while
  // two or more each end with a NUL: 8+1+8+1 = 18 bytes.
  EXPECT_EQ(HandOffText({}), "");
  EXPECT_EQ(HandOffText({"", ""}), "");
  EXPECT_EQ(HandOffText({"/m/a.wav"}), "/m/a.wav");
  EXPECT_EQ(HandOffText({"", "/m/a.wav"}), "/m/a.wav");
  EXPECT_EQ(HandOffText({"/m/b.wav", "", "/m/a.wav"}), std::string("/m/b.wav\0/m/a.wav\0", 18));
}

// A missing path and a plain file both make the program folder refuse the file, so the file must
// land in the fallback folder, which the writer creates.
TEST(HandOffWriter, FallsBackToThePrivateDirectoryWhenTheProgramDirectoryRefuses) {
  QTemporaryDir root;
  Put(root.filePath("plain-file"), "");
  for (const char* programDirectory : {"missing", "plain-file"}) {
    SCOPED_TRACE(programDirectory);
    const QString fallback = root.filePath(QStringLiteral("fallback-%1").arg(programDirectory));
    CLibraryRandom random;
    ASSERT_TRUE(WriteHandOffFile(
        "/m/a.wav", {root.filePath(programDirectory).toStdString(), fallback.toStdString()},
        random));
    const QStringList files = FilesIn(fallback);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(IsHandOffName(files[0].toStdString()));
    EXPECT_EQ(Contents(fallback + '/' + files[0]), "/m/a.wav");
    struct stat status {};
    ASSERT_EQ(stat(fallback.toLocal8Bit().constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
  }
}

// Only a folder it creates or an existing 0700 folder is accepted; a world-writable folder, a
// symlink even to a private folder, and a plain file are refused.
TEST(HandOffWriter, OnlyAPrivateDirectoryOfOursServesAsFallback) {
  QTemporaryDir root;
  const auto path = [&](const char* name) { return root.filePath(name).toStdString(); };
  ASSERT_EQ(mkdir(path("open").c_str(), 0777), 0);
  ASSERT_EQ(chmod(path("open").c_str(), 0777), 0);
  ASSERT_EQ(mkdir(path("private").c_str(), 0700), 0);
  ASSERT_EQ(symlink(path("private").c_str(), path("link").c_str()), 0);
  Put(root.filePath("file"), "");

  const struct {
    const char* name;
    bool usable;
  } cases[] = {{"new", true}, {"private", true}, {"open", false}, {"link", false}, {"file", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EnsurePrivateDirectory(path(c.name)), c.usable);
  }
}

TEST(HandOffWriter, RelativeArgumentsBecomeAbsoluteAndEntryFormsAndAddressesStayAsTheyAre) {
  const struct {
    const char* argument;
    const char* currentDirectory;
    const char* written;
  } cases[] = {
      {"a.wav", "/home/u", "/home/u/a.wav"},
      {"../b c.wav", "/home/u", "/home/u/../b c.wav"},
      {"/m/a.wav", "/home/u", "/m/a.wav"},
      {"a.wav", "/", "/a.wav"},
      {"", "/home/u", ""},
      {"a.wav", "", "a.wav"},
      {"*x.wav", "/home/u", "*x.wav"},
      {"<x>", "/home/u", "<x>"},
      {"file:///m/a%20b.wav", "/home/u", "file:///m/a%20b.wav"},
      {"a:b.wav", "/home/u", "/home/u/a:b.wav"},
      {"1x://b.wav", "/home/u", "/home/u/1x://b.wav"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    EXPECT_EQ(AbsoluteArgument(c.argument, c.currentDirectory), c.written);
  }
}

// The exit code is 1 in both calls, even when nothing is written.
TEST(SecondLaunch, WritesOneFileForAllItsArgumentsAndAlwaysEndsWithOne) {
  QTemporaryDir program;
  QTemporaryDir runtime;
  const HandOffPlaces places{program.path().toStdString(),
                             runtime.filePath("mellowdeck").toStdString()};
  std::ostringstream errors;

  EXPECT_EQ(RunSecondLaunch({}, places, "/work", errors), 1);
  EXPECT_TRUE(FilesIn(program.path()).isEmpty());

  // One file holds all three arguments, with the relative ones joined to /work, each ending in
  // NUL: 8+1+11+1+15+1 = 37 bytes.
  EXPECT_EQ(RunSecondLaunch({"/m/a.wav", "b.wav", "sub/c.wav"}, places, "/work", errors), 1);
  const QStringList written = FilesIn(program.path());
  ASSERT_EQ(written.size(), 1);
  EXPECT_EQ(Contents(program.filePath(written[0])),
            QByteArray("/m/a.wav\0/work/b.wav\0/work/sub/c.wav\0", 37));
  EXPECT_EQ(errors.str(), "");
}

// Both places fail here, a missing program folder and a fallback that is a plain file, and the
// message must quote each argument.
TEST(SecondLaunch, SaysSoWhenAnArgumentCannotBeHandedOver) {
  QTemporaryDir root;
  Put(root.filePath("not-a-directory"), "");
  const HandOffPlaces places{root.filePath("missing").toStdString(),
                             root.filePath("not-a-directory").toStdString()};
  std::ostringstream errors;
  EXPECT_EQ(RunSecondLaunch({"/m/a.wav", "/m/b.wav"}, places, "/", errors), 1);
  const std::string message = errors.str();
  EXPECT_NE(message.find("\"/m/a.wav\""), std::string::npos) << message;
  EXPECT_NE(message.find("\"/m/b.wav\""), std::string::npos) << message;
}

} // namespace
