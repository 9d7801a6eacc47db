/*
 * Tests how a batch of playlist entries is split into entries to keep and entries to refuse, and
 * how refusals are described. It also tests the order in which TakeEntryBatch hands kept entries
 * to its take callback and refusal messages to its report callback.
 */
#include "rules/entry_batch.h"
#include "rules/entry_rules.h"
#include <QStringList>

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using Entries = std::vector<QByteArray>;

TEST(EntryBatch, RefusesWhatAPlaylistFileCannotKeepAndDropsEmptyEntriesSilently) {
  const QByteArray longest(kLongestEntry, 'a');
  const struct {
    const char* label;
    QByteArray entry;
    bool kept;
  } cases[] = {
      {"bare", "/m/a.wav", true},
      {"blank form", " /m/a b.wav", true},
      {"star form", "*/m/a.wav", true},
      {"line feed", "/m/a\nb.wav", false},
      {"carriage return", "/m/a\rb.wav", false},
      {"line end last", "/m/a.wav\r\n", false},
      {"zero byte", QByteArray("/m/a\0b.wav", 10), false},
      {"the longest", longest, true},
      {"one byte longer", longest + 'a', false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case sits between two plain entries and next to an empty one. The empty entry vanishes
    // from both lists, so the kept order and the single refusal can be checked.
    const EntryBatch batch = SortEntries({"/m/first.wav", c.entry, "", "/m/last.wav"});
    const Entries kept = c.kept ? Entries{"/m/first.wav", c.entry, "/m/last.wav"}
                                : Entries{"/m/first.wav", "/m/last.wav"};
    EXPECT_EQ(batch.kept, kept);
    EXPECT_EQ(batch.refused, c.kept ? Entries() : Entries(1, c.entry));
  }
}

TEST(EntryBatch, TheMessageSaysWhyAndNamesTheFirstTenReadably) {
  // Three bytes a character, so a cut in the wrong place would split one.
  const QByteArray longName = "/m/" + QString(2000, QChar(0x97F3)).toUtf8() + ".wav";
  Entries refused = {"/m/a\nb.wav", "/m/c\rd.wav", QByteArray("/m/e\0f.wav", 10), "/m/g\x01h.wav",
                     longName};
  for (int i = 0; i < 9; ++i)
    refused.push_back("/m/more" + QByteArray::number(i) + "\n.wav");

  const QString message = RefusedEntriesMessage(refused);
  const QStringList lines = message.split('\n');

  EXPECT_TRUE(lines[0].contains("line break")) << lines[0].toStdString();
  // Twelve lines: the reason, ten named entries (the five given, then more0 to more4) and a count
  // of the rest, 14 - 10 = 4.
  ASSERT_EQ(lines.size(), 12);
  // Control bytes appear as escapes, with 0x01 in hex.
  EXPECT_EQ(lines.mid(1, 4),
            (QStringList{"/m/a\\nb.wav", "/m/c\\rd.wav", "/m/e\\0f.wav", "/m/g\\x01h.wav"}));
  // The long name keeps its head and tail around an ellipsis and ends with its byte count, staying
  // under 80 characters.
  EXPECT_TRUE(lines[5].startsWith("/m/" + QString(19, QChar(0x97F3)) + "…"))
      << lines[5].toStdString();
  EXPECT_TRUE(lines[5].endsWith(QChar(0x97F3) + QString(".wav (%1 bytes)").arg(longName.size())));
  EXPECT_LT(lines[5].size(), 80);
  EXPECT_FALSE(message.contains(QChar::ReplacementCharacter)) << "a character was split";
  EXPECT_EQ(lines[10], "/m/more4\\n.wav");
  EXPECT_EQ(lines[11], "and 4 more");
}

TEST(EntryBatch, RefusedEntriesAreToldOnceAfterTheRestWereTakenEvenWhenTakingFails) {
  QStringList reported;
  const auto report = [&](const QString& message) { reported << message; };
  std::vector<Entries> taken;
  // Stays -1 until take runs; then it holds how many reports came before the take, so 0 proves the
  // take came first.
  qsizetype boxesBeforeTake = -1;
  const auto take = [&](Entries kept) {
    boxesBeforeTake = reported.size();
    taken.push_back(std::move(kept));
  };

  TakeEntryBatch({"/m/a.wav", "/m/\n", "/m/b.wav", "/m/\r"}, take, report);
  EXPECT_EQ(taken, (std::vector<Entries>{{"/m/a.wav", "/m/b.wav"}}));
  EXPECT_EQ(boxesBeforeTake, 0);
  ASSERT_EQ(reported.size(), 1);
  // All refusals come in one message, one per line at its end.
  EXPECT_TRUE(reported[0].endsWith("/m/\\n\n/m/\\r")) << reported[0].toStdString();

  reported.clear();
  TakeEntryBatch({"/m/a.wav", ""}, take, report);
  EXPECT_TRUE(reported.isEmpty()) << "no box without a refusal";
  taken.clear();
  TakeEntryBatch({"", "/m/\n"}, take, report);
  EXPECT_TRUE(taken.empty()) << "no take without an entry to keep";
  EXPECT_EQ(reported.size(), 1);

  reported.clear();
  EXPECT_THROW(TakeEntryBatch(
                   {"/m/a.wav", "/m/\n"},
                   [](Entries) { throw std::runtime_error("the player failed"); }, report),
               std::runtime_error);
  EXPECT_EQ(reported.size(), 1) << "the refusal is told before the failure goes on";
}

} // namespace
