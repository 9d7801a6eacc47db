/*
 * Tests how the window takes in batches of entries, whether handed over while it runs or given on
 * the command line. PlayerCalls drains the recorded calls and drops those beginning with Tray, so
 * the expected sequences list only player calls. Each bad name from BadNames is placed between two
 * good entries to check that it alone is left out and reported once, and that the kept list
 * survives a save and load with both entries.
 */
#include "platform/media_player.h"
#include "support/bad_entries.h"
#include "support/form_fixture.h"

namespace {

using List = std::vector<QByteArray>;

class EntryIntakeTest : public FormTest {
protected:
  std::vector<std::string> PlayerCalls() {
    std::vector<std::string> calls = TakeCalls();
    std::erase_if(calls, [](const std::string& call) { return call.starts_with("Tray"); });
    return calls;
  }
};

TEST_F(EntryIntakeTest, AHandedBatchIsAppendedInOrderAndOnlyItsLastIsOpened) {
  SetList({" /m/playing.wav"}, 0);
  form->PlayStep(0);
  TakeCalls();

  // The empty entry is dropped without a report, and the entry with a leading space is kept
  // exactly as given.
  form->TakeHandedFiles({"/m/a.wav", "", "/m/b.wav", " /m/c.wav"});

  EXPECT_EQ(Entries(), (List{" /m/playing.wav", "/m/a.wav", "/m/b.wav", " /m/c.wav"}));
  // Index 3 is the batch's last entry, which is the only one opened: the player stops, opens it
  // and plays.
  EXPECT_EQ(TheList().ItemIndex(), 3);
  EXPECT_EQ(player.mode, mpPlaying);
  EXPECT_EQ(PlayerCalls(), (std::vector<std::string>{"Stop", "Open /m/c.wav", "Play"}));
  EXPECT_TRUE(errors.isEmpty()) << "an empty entry is left out without a word";

  // This batch holds only an empty entry and a name with a line end, so the list stays at four
  // entries and one error is reported.
  form->TakeHandedFiles({"", "/m/d\n.wav"});
  EXPECT_EQ(Entries().size(), 4u);
  EXPECT_TRUE(PlayerCalls().empty()) << "a batch that brings nothing stops nothing";
  EXPECT_EQ(errors.size(), 1);
}

// A command line plays its first file, a hand-off its last; both keep every
// good file of the batch and name the bad one in one box.
TEST_F(EntryIntakeTest, TheCommandLineAndAHandOffRefuseWhatAPlaylistCannotKeep) {
  enum class Way { CommandLine, HandOff };
  for (const Way way : {Way::CommandLine, Way::HandOff}) {
    for (const BadName& bad : BadNames()) {
      SCOPED_TRACE(std::string(way == Way::CommandLine ? "command line, " : "hand-off, ") +
                   bad.label);
      // Each case starts from a freshly built window.
      Rebuild();
      errors.clear();
      const List batch = {"/m/a.wav", "/m/" + bad.name, "/m/b.wav"};

      if (way == Way::CommandLine)
        form->FormCreate(batch);
      else
        form->TakeHandedFiles(batch);

      EXPECT_EQ(Entries(), (List{"/m/a.wav", "/m/b.wav"}));
      // The command line plays the batch's first file and a hand-off its last.
      EXPECT_EQ(player.FileName(), way == Way::CommandLine ? "/m/a.wav" : "/m/b.wav");
      ExpectToldOnce(errors, bad);
      errors.clear();
      // Saving the list and loading it back must give exactly the two good entries without any new
      // error.
      EXPECT_EQ(CountAfterSaveAndLoad(*this, programDir.filePath("saved.flist")), 2u);
      EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    }
  }
}

} // namespace
