/*
 * Checks ExpandEntries, which puts the entries of each playlist, folder or CUE sheet named in a
 * list in that entry's place, and reports what it cannot read in problems. Each test writes its
 * lists into the fixture's temporary folder, and At replaces "@" with that folder in both the list
 * texts and the expected entries. Plain entries around the expanded one check that order is kept
 * and nothing is lost. Further tests cover unreadable lists, lists that include themselves, the
 * nesting limit kDeepestList, and the bound kMostExpandedEntries.
 */
#include "rules/entry_expansion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

using List = std::vector<QByteArray>;
using Files = std::vector<std::pair<const char*, QByteArray>>;

// Lists of other players (and the player's own) in a folder of their own;
// "@" in a list's text and in the entries expected stands for that folder.
class PlaylistExpansion : public ::testing::Test {
public:
  // Makes an album folder holding two empty media files and one image. The folder case expects
  // only the two media files, 1.mp3 before 2.wav, so the image must be left out.
  PlaylistExpansion() : folder(QFile::encodeName(dir.path())) {
    for (const char* file : {"album/2.wav", "album/1.mp3", "album/cover.jpg"}) {
      // QFile::open does not create missing folders, so the parent folder is made first.
      QDir().mkpath(QFileInfo(dir.filePath(QString::fromLatin1(file))).path());
      QFile(dir.filePath(QString::fromLatin1(file))).open(QIODevice::WriteOnly);
    }
  }

  // The text is taken by value, so replacing every '@' with the folder's bytes changes only the
  // copy that is returned.
  QByteArray At(QByteArray text) const { return text.replace('@', folder); }

  // An ASSERT failure here ends only Write, not the calling test. The QFile closes when it goes
  // out of scope, so the bytes are on disk before ExpandEntries reads them.
  void Write(const char* name, const QByteArray& text) const {
    QFile file(dir.filePath(QString::fromUtf8(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(At(text));
  }

  QTemporaryDir dir;
  // The folder path in the file system's encoding, since entries are byte strings and are compared
  // as such.
  QByteArray folder;
};

TEST_F(PlaylistExpansion, EachFormatIsItsEntriesInPlace) {
  // The first file of each case is the one the entry names; any other files are lists that it
  // includes. The PLS case expects numeric order (1, 2, 10) despite its upper-case extension and
  // lower-case key. The 8-bit M3U case expects its bytes kept as they are.
  const struct {
    std::string label;
    Files files;
    List expected;
  } cases[] = {
      {"M3U: its comments are no entries",
       {{"l.m3u", "#EXTM3U\n#EXTINF:123,Artist - Title\n/m/a.mp3\n\n  # note\n/m/b.ogg\n"}},
       {"/m/a.mp3", "/m/b.ogg"}},
      {"M3U8 with CR LF and a byte order mark",
       {{"l.m3u8", "\xEF\xBB\xBF#EXTM3U\r\n/m/\xE6\x97\xA5.mp3\r\n/m/b.mp3\r\n"}},
       {"/m/\xE6\x97\xA5.mp3", "/m/b.mp3"}},
      {"M3U in an 8-bit encoding keeps the bytes its files are named with",
       {{"l.m3u", "caf\xE9.mp3\n/m/\xC0.wav\n"}},
       {"@/caf\xE9.mp3", "/m/\xC0.wav"}},
      {"relative names with backslashes, against the list's folder",
       {{"sub/l.m3u", "Disc 1\\01.mp3\n.\\02.mp3\n..\\up.mp3\n"}},
       {"@/sub/Disc 1/01.mp3", "@/sub/02.mp3", "@/up.mp3"}},
      {"file URIs percent-decoded, addresses kept",
       {{"l.m3u", "file:///m/a%20b%23.mp3\nFILE://localhost/m/c.mp3\nfile:/m/d.mp3\n"
                  "http://radio.example/stream?x=1\nhttps://example.org/a%20b.mp3\n"
                  "file://server/share/e.mp3\n"}},
       {"/m/a b#.mp3", "/m/c.mp3", "/m/d.mp3", "http://radio.example/stream?x=1",
        "https://example.org/a%20b.mp3", "//server/share/e.mp3"}},
      {"PLS in the order of its numbers, its titles left out",
       {{"l.PLS", "[playlist]\nFile2=/m/two.mp3\nTitle2=Two\nfile1=/m/one.mp3\nFile10=ten.mp3\n"
                  "Length1=-1\nNumberOfEntries=3\nVersion=2\n"}},
       {"/m/one.mp3", "/m/two.mp3", "@/ten.mp3"}},
      {"XSPF: the first location of each track, relative ones against its folder",
       {{"l.xspf", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<playlist version=\"1\" xmlns=\"http://xspf.org/ns/0/\"><trackList>"
                   "<track><title>A</title><location>sub/a%20b.mp3</location>"
                   "<location>/m/other.mp3</location></track>"
                   "<track><location>file:///m/caf%C3%A9.mp3</location></track>"
                   "<track><title>no location</title></track>"
                   "<track><location> http://example.org/s.ogg </location></track>"
                   "</trackList></playlist>"}},
       {"@/sub/a b.mp3", "/m/caf\xC3\xA9.mp3", "http://example.org/s.ogg"}},
      {"a folder in a list is its media files",
       {{"l.m3u", "/m/first.mp3\nalbum\n/m/last.mp3\n"}},
       {"/m/first.mp3", "@/album/1.mp3", "@/album/2.wav", "/m/last.mp3"}},
      {"a list in a list, of another format, and a missing one stays an entry",
       {{"l.m3u", "/m/a.mp3\ninner.pls\ngone.m3u\n"}, {"inner.pls", "File1=/m/b.mp3\n"}},
       {"/m/a.mp3", "/m/b.mp3", "@/gone.m3u"}},
      {"a CUE sheet: an entry for each track, named by the sheet and titled from it",
       {{"album.cue", "PERFORMER \"Perf\"\nTITLE \"Album\"\nFILE \"album/2.wav\" WAVE\n"
                      "  TRACK 01 AUDIO\n    TITLE \"One\"\n    INDEX 01 00:00:00\n"
                      "  TRACK 02 AUDIO\n    TITLE \"Two\"\n    PERFORMER \"Guest\"\n"
                      "    INDEX 01 00:02:00\n  TRACK 03 AUDIO\n    INDEX 01 00:03:00\n"}},
       {"@/album.cue#01 Perf - One", "@/album.cue#02 Guest - Two", "@/album.cue#03 Perf"}},
      {"the player's own list: its entries in their forms, its modes left out",
       {{"own.FLIST", "<random>\r\n/m/a.wav\r\n <x>\r\n*/m/b.wav\r\n<failed>\r\n"}},
       {" /m/a.wav", " <x>", " */m/b.wav", "<failed>"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    for (const auto& [name, text] : c.files) {
      // Cases such as "sub/l.m3u" need their subfolder made before Write can create the file.
      QDir().mkpath(QFileInfo(dir.filePath(QString::fromUtf8(name))).path());
      Write(name, text);
    }
    List expected;
    for (const QByteArray& entry : c.expected)
      expected.push_back(At(entry));
    // The list's path follows "/m/before.wav", so the expected entries need that same entry at
    // their front (inserted below).
    const Expansion expansion = ExpandEntries({"/m/before.wav", At("@/") + c.files[0].first});
    expected.insert(expected.begin(), "/m/before.wav");
    EXPECT_EQ(expansion.entries, expected);
    // Joining the problems into the failure message shows what was reported whenever a case
    // reports anything.
    EXPECT_TRUE(expansion.problems.isEmpty()) << expansion.problems.join('\n').toStdString();
    // Removing each case's files keeps a later case from finding an earlier case's lists. This
    // matters for "gone.m3u", which must be missing for its case.
    for (const auto& [name, text] : c.files)
      QFile::remove(dir.filePath(QString::fromUtf8(name)));
  }
}

// A list that cannot be read stays the entry it was, and the user is told
// why; a list inside itself is read once. Either way the rest stays.
TEST_F(PlaylistExpansion, ABadListLosesNothingAndIsTold) {
  // The binary texts are built with an explicit length (19 and 25 bytes) because they hold NUL
  // bytes, which would otherwise end the array early. The literal is split after "\x7F" so that
  // "E" is not read as another hex digit. told is a fragment that the one problem must contain.
  const struct {
    std::string label;
    Files files;
    List expected; // after "/m/before.wav", before "/m/after.wav"
    const char* told;
  } cases[] = {
      {"binary bytes under a list's name",
       {{"bad.m3u", QByteArray("\x7F"
                               "ELF\x02\x01\x01\0\0\0/m/a.mp3\n",
                               19)}},
       {"@/bad.m3u"},
       "@/bad.m3u is no playlist: it is not text."},
      {"an M3U8 that is not UTF-8",
       {{"bad.m3u8", "/m/caf\xE9.mp3\n"}},
       {"@/bad.m3u8"},
       "it is not text in UTF-8"},
      {"an XSPF that is no XML",
       {{"bad.xspf", "<playlist><trackList><track><location>/m/a.mp3</location></track>"}},
       {"@/bad.xspf"},
       "@/bad.xspf is no XSPF playlist"},
      {"binary bytes under a CUE sheet's name",
       {{"bad.cue", QByteArray("\x7F"
                               "ELF\x02\x01\x01\0\0\0TRACK 01 AUDIO\n",
                               25)}},
       {"@/bad.cue"},
       "@/bad.cue is no CUE sheet"},
      {"a CUE sheet without a track",
       {{"empty.cue", "TITLE \"Nothing\"\nFILE \"a.wav\" WAVE\n"}},
       {"@/empty.cue"},
       "@/empty.cue is no CUE sheet"},
      {"a list that holds itself",
       {{"self.m3u", "/m/a.mp3\nself.m3u\n/m/b.mp3\n"}},
       {"/m/a.mp3", "/m/b.mp3"},
       "@/self.m3u includes itself"},
      {"a circle of two lists",
       {{"one.m3u", "/m/1.mp3\ntwo.xspf\n"},
        {"two.xspf", "<playlist><trackList><track><location>one.m3u</location></track>"
                     "<track><location>/m/2.mp3</location></track></trackList></playlist>"}},
       {"/m/1.mp3", "/m/2.mp3"},
       "@/one.m3u includes itself"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    for (const auto& [name, text] : c.files)
      Write(name, text);
    List expected{"/m/before.wav"};
    for (const QByteArray& entry : c.expected)
      expected.push_back(At(entry));
    // "/m/after.wav" checks that a bad list drops nothing after it either.
    expected.push_back("/m/after.wav");

    const Expansion expansion =
        ExpandEntries({"/m/before.wav", At("@/") + c.files[0].first, "/m/after.wav"});

    EXPECT_EQ(expansion.entries, expected);
    // Exactly one problem is required before problems[0] is read.
    ASSERT_EQ(expansion.problems.size(), 1) << expansion.problems.join('\n').toStdString();
    // told may contain "@", so it goes through At before being compared, as UTF-8 text, with the
    // reported QString.
    EXPECT_TRUE(expansion.problems[0].contains(QString::fromUtf8(At(c.told))))
        << expansion.problems[0].toStdString();
  }
}

TEST_F(PlaylistExpansion, AListThatCannotBeOpenedStaysAndIsTold) {
  // A named pipe with a list's extension and no writer; the test expects it kept as an entry, with
  // one problem naming its path.
  const QString pipe = dir.filePath(QStringLiteral("pipe.m3u"));
  // mkfifo returns 0 on success; it is POSIX, from sys/stat.h.
  ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  const Expansion expansion = ExpandEntries({QFile::encodeName(pipe), "/m/a.wav"});
  EXPECT_EQ(expansion.entries, (List{QFile::encodeName(pipe), "/m/a.wav"}));
  ASSERT_EQ(expansion.problems.size(), 1);
  EXPECT_TRUE(expansion.problems[0].contains(pipe)) << expansion.problems[0].toStdString();
}

// Lists inside lists end at kDeepestList, however they are named.
TEST_F(PlaylistExpansion, ListsInsideListsEndAtTheirDepth) {
  // Lists 0 to kDeepestList + 1 each name their own media file and then the next list. The names
  // all differ, so no list includes itself, and the lists past the limit exist, so the stop comes
  // from depth and not from a missing file.
  for (int i = 0; i <= kDeepestList + 1; ++i)
    Write(QStringLiteral("%1.m3u").arg(i).toUtf8().constData(),
          QStringLiteral("/m/%1.mp3\n%2.m3u\n").arg(i).arg(i + 1).toUtf8());
  const Expansion expansion = ExpandEntries({At("@/0.m3u")});
  List expected;
  // Only the media files of lists 0 to kDeepestList - 1 are expected; nothing of the deeper lists,
  // not even their names, and one problem is told.
  for (int i = 0; i < kDeepestList; ++i)
    expected.push_back(QStringLiteral("/m/%1.mp3").arg(i).toUtf8());
  EXPECT_EQ(expansion.entries, expected);
  EXPECT_EQ(expansion.problems.size(), 1);
}

// A generated list of a million lines is cut at the bound, the files before
// it kept, and the user told.
TEST_F(PlaylistExpansion, AHugeListIsCutAtTheBoundAndTold) {
  // Each line is "/m/<i>.mp3"; a million of them is far above the bound.
  QByteArray text;
  for (int i = 0; i < 1000000; ++i)
    text += "/m/" + QByteArray::number(i) + ".mp3\n";
  Write("huge.m3u", text);
  const Expansion expansion = ExpandEntries({"/m/first.wav", At("@/huge.m3u"), "/m/last.wav"});
  // The bound counts "/m/first.wav" too, so the list gives kMostExpandedEntries - 1 entries and
  // "/m/last.wav" is cut. With a bound of 10, for example, the entries would be first.wav and
  // /m/0.mp3 to /m/8.mp3.
  ASSERT_EQ(expansion.entries.size(), size_t(kMostExpandedEntries));
  EXPECT_EQ(expansion.entries[0], "/m/first.wav");
  EXPECT_EQ(expansion.entries[1], "/m/0.mp3");
  EXPECT_EQ(expansion.entries.back(),
            "/m/" + QByteArray::number(kMostExpandedEntries - 2) + ".mp3");
  ASSERT_EQ(expansion.problems.size(), 1);
  EXPECT_TRUE(expansion.problems[0].contains(QString::fromUtf8(At("@/huge.m3u"))));
}

} // namespace
