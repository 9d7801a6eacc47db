#pragma once

#include "platform/media_player.h"

#include <chrono>
#include <memory>

// MediaPlayer on GStreamer's playbin. One pipeline per opened media, so
// messages that arrive late die with the media they were posted for. Only
// Open and Close wait for the pipeline, each within its bound; BeginOpen and
// the other commands are posted to the media layer's call thread, and queries
// answered from what it last read. A pipeline that stops answering is given
// up.
class GstMediaPlayer : public MediaPlayer {
public:
  // Error() codes besides 0.
  static constexpr int kErrorRefused = 1; // the command does not fit the mode
  static constexpr int kErrorFailed = 2;  // the media layer failed the command
  // How long Open waits for the media to get ready before it gives up.
  static constexpr std::chrono::milliseconds kOpenTimeout{4000};
  // The same for a stream: a server far away may take its time to answer
  // and to send enough to start on.
  static constexpr std::chrono::milliseconds kStreamOpenTimeout{15000};
  // How long a preroll may take before Open starts it once more.
  static constexpr std::chrono::milliseconds kStallRetry{1000};
  // How long Close waits for the media layer before it leaves the media to
  // the call thread.
  static constexpr std::chrono::milliseconds kCallTimeout{500};
  // How long the media layer may answer none of the commands posted to it,
  // counted while the program itself runs, before the media is given up.
  static constexpr std::chrono::milliseconds kStallBound{3000};

  // stallBound is kStallBound but where a test needs a stall sooner.
  explicit GstMediaPlayer(std::chrono::milliseconds stallBound = kStallBound);
  ~GstMediaPlayer() override;
  GstMediaPlayer(const GstMediaPlayer&) = delete;
  GstMediaPlayer& operator=(const GstMediaPlayer&) = delete;

  void SetFileName(const std::string& fileName) override;
  std::string FileName() const override;
  // Closes what is open and starts opening the file on the media layer's own
  // thread, so that it can preroll while the program starts. The next Open takes that media over
  // when it is of the same file, unchanged since; any other call of Open or
  // Close closes it. Its failure is Open's to report.
  void OpenAhead(const std::string& fileName);
  void BeginOpen() override;
  void Open() override;
  void Play() override;
  void Pause() override;
  void Stop() override;
  void Close() override;
  int Mode() override;
  std::int64_t Length() override;
  std::int64_t Position() override;
  int Error() const override;
  std::string TakeOutputNotice() override;
  void Seek(std::int64_t positionMs) override;
  double Volume() const override;
  void SetVolume(double level) override;
  void PrepareNext(const std::string& fileName) override;
  MediaTags Tags() const override;
  int Buffering() override;
  bool SubtitlesShown() const override;
  void SetSubtitlesShown(bool shown) override;

private:
  // The player itself, kept with the code that speaks to GStreamer, so that
  // users of this class see none of the media layer's types.
  class Media;
  std::unique_ptr<Media> media_;
};
