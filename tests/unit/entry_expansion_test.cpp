/*
 * Tests ExpandEntries. It replaces each folder, or folder or file URI, among playlist entries with
 * the paths it stands for. Every other entry passes through unchanged, and none of the cases shown
 * reports a problem.
 */
#include "rules/entry_expansion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using List = std::vector<QByteArray>;

class EntryExpansion : public ::testing::Test {
public:
  // Builds an album folder with audio files whose extensions differ in case, a picture and a text
  // file, a nested folder, a link back to the album and an empty folder.
  EntryExpansion() {
    for (const char* file : {"b.mp3", "a.WAV", "cover.jpg", "notes.txt", "sub/d.ogg", "sub/c.flac",
                             "sub/deeper/e.opus"}) {
      QDir().mkpath(QFileInfo(Path(file)).path());
      QFile(Path(file)).open(QIODevice::WriteOnly);
    }
    // A link back up: followed, it would never end.
    QFile::link(Path(""), Path("sub/loop"));
    QDir().mkpath(Path("empty"));
  }
  QString Path(const char* name) const { return dir.filePath(QStringLiteral("album/")) + name; }
  QByteArray Bytes(const char* name) const { return QFile::encodeName(Path(name)); }

  QTemporaryDir dir;
};

TEST_F(EntryExpansion, FoldersAndFileUrisTakeTheirPlaceAndEverythingElseStays) {
  // Audio files only, sorted by path and taken from every level below. Each appears once although
  // sub/loop leads back to the album.
  const List album{Bytes("a.WAV"), Bytes("b.mp3"), Bytes("sub/c.flac"), Bytes("sub/d.ogg"),
                   Bytes("sub/deeper/e.opus")};
  const struct {
    std::string label;
    List given;
    List taken;
  } cases[] = {
      {"a folder, sorted by path, in its place",
       {"first.wav", Bytes(""), "last.wav"},
       [&] {
         List all{"first.wav"};
         all.insert(all.end(), album.begin(), album.end());
         all.push_back("last.wav");
         return all;
       }()},
      {"a folder's URI",
       {QUrl::fromLocalFile(Path("sub")).toEncoded()},
       {Bytes("sub/c.flac"), Bytes("sub/d.ogg"), Bytes("sub/deeper/e.opus")}},
      {"a file's URI, percent-encoded", {"file:///m/a%20b%23.wav"}, {"/m/a b#.wav"}},
      {"an empty folder", {Bytes("empty")}, {}},
      {"files, missing or not, and relative names",
       {"/m/x.wav", "x.wav", ""},
       {"/m/x.wav", "x.wav", ""}},
      {"an address that is no local file",
       {"https://example.org/a.wav"},
       {"https://example.org/a.wav"}},
      {"a broken URI", {"file://%zz/a.wav"}, {"file://%zz/a.wav"}},
      {"a name with a zero byte", {QByteArray("/m/a\0b", 6)}, {QByteArray("/m/a\0b", 6)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const Expansion expansion = ExpandEntries(c.given);
    EXPECT_EQ(expansion.entries, c.taken);
    // Even entries passed through untouched, such as a broken URI or a zero byte, must leave
    // problems empty.
    EXPECT_TRUE(expansion.problems.isEmpty());
  }
}

} // namespace
