#pragma once

#include <chrono>
#include <condition_variable>
#include <gst/gst.h>
#include <mutex>
#include <optional>
#include <string>

// The file that follows the open media without a gap: said by the program,
// handed to the playbin by a streaming thread as the file before is read out,
// and told back to the program once it is heard. One lock for all of it.
class GstContinuation {
public:
  // A media opened ahead can be read whole, and ask what follows, before the
  // program has said it: the question waits until the program has spoken.
  void AwaitProgram();
  void ProgramSpoke();
  // The file to go on with, as the program names it and as its path; empty
  // for none. Only a local file follows without a gap: a stream's address is
  // taken for none.
  void Prepare(const std::string& name, const std::string& path);
  // Whether nothing is handed on out of the open media: a stream, whose end
  // is a break in the connection as often as an end, or a track of a CUE
  // sheet, which ends where the next track begins, not at its file's end.
  void HandOnNothingFrom(bool held);
  // Whether the open media plays into the sink that drops everything: then
  // nothing is handed on, and the next file opens afresh and looks for the
  // sound server again.
  void SoundDropped(bool dropped);
  // A new media: nothing of the one before is handed on.
  void Forget();
  // Takes back a file handed on and not yet told; true when there was one.
  bool TakeBack();
  // The program was told of the switch.
  void Told();

  // From the playbin's streaming thread as it asks for what follows: hands
  // the next file on where it may follow without a gap.
  void HandOn(GstElement* playbin);
  struct Switch {
    // The file that went on, as the program named it.
    std::string name;
    // The length of the file before, in nanoseconds, as it ended.
    gint64 endingLength;
  };
  // From a streaming thread at a stream's start: the switch, when the start
  // is the file handed on.
  std::optional<Switch> Started();

private:
  std::mutex mutex_;
  std::condition_variable programSpoke_;
  bool awaitingProgram_ = false;
  std::string next_;
  std::string nextName_;
  // The name of the file handed on, until its stream starts.
  std::string continuing_;
  // From the hand-on to the moment the program is told: a stop or a seek
  // then must not let the playbin go on into it by itself.
  bool switching_ = false;
  bool soundDropped_ = false;
  bool heldBack_ = false;
  gint64 endingLength_ = 0;
  // Counts what took a hand-on back: one that was on its way while the
  // streams were read does not happen.
  unsigned takenBack_ = 0;
};
