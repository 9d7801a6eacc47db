#pragma once

#include "platform/media_player.h"

#include <chrono>
#include <memory>

// MediaPlayer on GStreamer's playbin. One pipeline per opened media, so
// messages that arrive late die with the media they were posted for. Every
// call returns within its bound whatever the pipeline does: a pipeline that
// does not answer in time is given up, never waited on.
class GstMediaPlayer : public MediaPlayer {
public:
  // Error() codes besides 0.
  static constexpr int kErrorRefused = 1; // the command does not fit the mode
  static constexpr int kErrorFailed = 2;  // the media layer failed the command
  // How long Open waits for the media to get ready before it gives up.
  static constexpr std::chrono::milliseconds kOpenTimeout{4000};
  // How long a preroll may take before Open starts it once more.
  static constexpr std::chrono::milliseconds kStallRetry{1000};
  // How long Play, Pause, Stop and Close wait for the media layer.
  static constexpr std::chrono::milliseconds kCallTimeout{500};

  GstMediaPlayer();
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

private:
  // The player itself, kept with the code that speaks to GStreamer, so that
  // users of this class see none of the media layer's types.
  class Media;
  std::unique_ptr<Media> media_;
};
