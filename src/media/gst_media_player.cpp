#include "media/gst_media_player.h"

#include "media/detail/call_thread.h"
#include "media/detail/continuation.h"
#include "media/detail/heard_tags.h"
#include "media/detail/media_path.h"
#include "media/detail/media_reading.h"
#include "media/detail/midi_synth.h"
#include "media/detail/notice_queue.h"
#include "media/detail/open_ahead.h"
#include "media/detail/opening.h"
#include "media/detail/pending_open.h"
#include "media/detail/preroll.h"
#include "media/detail/sinks.h"
#include "media/detail/span_seek.h"
#include "media/detail/stall_watch.h"
#include "media/detail/steady_format.h"
#include "media/detail/stream_kinds.h"
#include "media/detail/subtitle_file.h"
#include "media/detail/video_window.h"
#include "media/gst_runtime.h"
#include "platform/cue_sheet.h"
#include "platform/log_categories.h"
#include "platform/mdk_error.h"

#include <QCoreApplication>
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <functional>
#include <gst/gst.h>
#include <limits>
#include <malloc.h>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <utility>

namespace {

using MessagePtr = std::unique_ptr<GstMessage, decltype(&gst_message_unref)>;
using BusPtr = std::unique_ptr<GstBus, decltype(&gst_object_unref)>;
using Clock = std::chrono::steady_clock;

const char* const kNotOpen = "No media is open.";

// The preroll ends itself this long before Open stops waiting for it, so
// that its own, more precise message normally wins.
constexpr std::chrono::milliseconds kPrerollMargin{300};

// How long an open of the media may take: a stream waits on its server.
std::chrono::milliseconds OpenBoundFor(const std::string& path) {
  return IsStreamAddress(path) ? GstMediaPlayer::kStreamOpenTimeout : GstMediaPlayer::kOpenTimeout;
}

long long MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// The exception in flight, for a log line; called inside a handler only.
std::string Failure() {
  try {
    throw;
  } catch (const MdkOutputError& error) {
    return std::string("output failure: ") + error.what();
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "an unknown exception";
  }
}

} // namespace

class GstMediaPlayer::Media {
public:
  Media(std::chrono::milliseconds stallBound, std::function<void()> ended,
        std::function<void(const std::string&)> continued, std::function<void()> tagsChanged,
        std::function<void(const std::string&)> givenUp,
        std::function<void(std::exception_ptr)> opened)
      : ended_(std::move(ended)), continued_(std::move(continued)),
        tagsChanged_(std::move(tagsChanged)), givenUp_(std::move(givenUp)),
        opened_(std::move(opened)), stallBound_(stallBound) {
    openBound_.setSingleShot(true);
    QObject::connect(&openBound_, &QTimer::timeout, &openBound_, [this] { OpenStalled(); });
    trackEnd_.setSingleShot(true);
    QObject::connect(&trackEnd_, &QTimer::timeout, &trackEnd_, [this] { FollowTrackEnd(); });
  }
  ~Media() { Close(); }
  Media(const Media&) = delete;
  Media& operator=(const Media&) = delete;

  void SetFileName(const std::string& fileName) { fileName_ = fileName; }
  const std::string& FileName() const { return fileName_; }
  void OpenAhead(const std::string& fileName);
  // told: the end of the open is told through opened, not kept for Open.
  void BeginOpen(bool told);
  void Open();
  void Play();
  void Pause();
  void Stop();
  void Close();
  int Mode();
  std::int64_t Length();
  std::int64_t Position();
  int Error() const { return error_; }
  std::string TakeOutputNotice();
  void Seek(std::int64_t positionMs);
  double Volume() const { return volume_; }
  void SetVolume(double level);
  void PrepareNext(const std::string& fileName);
  MediaTags Tags() const;
  bool SubtitlesShown() const { return subtitlesShown_; }
  void SetSubtitlesShown(bool shown);
  int Buffering() {
    ReadBus();
    return buffering_ ? buffered_ : -1;
  }

private:
  // V in the video window, where the viewer is.
  std::function<void()> SubtitleKey() {
    return [this] { SetSubtitlesShown(!subtitlesShown_); };
  }
  enum class Requested { Stopped, Playing, Paused };

  void RequireOpen() const;
  void Adopt(GstOpening opening);
  void FinishOpen(const std::string& path, Clock::time_point started);
  void ConcludeOpen(unsigned number);
  void OpenStalled();
  void EndOpen(const GstPendingOpen& open, std::exception_ptr failure);
  std::shared_ptr<GstAhead> TakeAhead(const std::string& path);
  void DiscardAhead();
  void GiveUpAhead(const std::shared_ptr<GstAhead>& ahead);
  // Forgets a file handed on to the playbin; true when there was one.
  bool TakeBackHandedOn();
  // Opens the media afresh, as it was requested, so that the playbin no
  // longer holds a file handed on.
  void Reopen();
  void ReadBus();
  void FollowBuffering(GstMessage* message);
  void FollowTrackEnd();
  // Where the open media begins in its file: 0 but for a track of a sheet.
  std::int64_t StartMs() const { return track_ ? track_->startMs : 0; }
  // Where the pipeline's segment ends: -1, the file's end, but for a track
  // that nothing of its file follows.
  std::int64_t StopMs() const { return stopAtEnd_ ? track_->endMs : -1; }
  // Whether the track prepared to follow is the next of the same file.
  bool FollowsInFile() const {
    return track_ && nextTrack_ && nextTrack_->file == track_->file &&
           nextTrack_->startMs == track_->endMs;
  }
  // The only waits of the program's thread on the media layer: the opens and
  // the closes, each within its bound, each told for whoever measures them.
  bool Wait(const char* what, std::function<void()> call, std::chrono::milliseconds bound);
  void Command(std::function<bool(GstElement*)> change);
  void AskReading();
  void GiveUp();
  void GiveUpStalled();
  void NoteSilentOutputs();
  void Listen(GstElement* pipeline);
  void StopListening(GstElement* pipeline);
  void WatchForTheEnd();
  void StopWatching();
  void TellTagsChanged();
  static GstBusSyncReply OnMessage(GstBus* bus, GstMessage* message, gpointer media);
  static void OnAboutToFinish(GstElement* playbin, gpointer media);
  void TellInLoop(std::function<void()> tell);

  std::string fileName_;
  // The open media is a stream: it has no length and no place to seek to.
  bool stream_ = false;
  // The open media is a track of a CUE sheet: a span of its file, named and
  // ended by the sheet. The track said to follow it, when it is read.
  std::optional<CueTrack> track_;
  std::optional<CueTrack> nextTrack_;
  std::string nextTrackName_;
  // The track's end is the end of the pipeline's segment: the pipeline ends
  // there by itself, its sound heard out. Set at the open, where what
  // follows is known; a track followed by the next of its file plays on.
  bool stopAtEnd_ = false;
  QTimer trackEnd_;
  int error_ = 0;
  GstElement* pipeline_ = nullptr;
  GstOutput sound_;
  GstOutput video_;
  // The window a video plays in, when the program has a GUI and no video
  // sink is described in the environment; it goes with the media.
  std::unique_ptr<GstVideoWindow> window_;
  Requested requested_ = Requested::Stopped;
  bool atEnd_ = false;
  // After a failure while streaming the pipeline is taken down to READY and
  // the next Play starts the media again from its beginning.
  bool halted_ = false;
  // A stream that plays was paused until its buffer fills again, and how
  // full the buffer was last said to be.
  bool buffering_ = false;
  int buffered_ = 0;
  std::shared_ptr<GstMediaReading> reading_ = std::make_shared<GstMediaReading>();
  // Outputs found silent are told of once per run, not at every file.
  bool toldNoSound_ = false;
  bool toldNoVideo_ = false;
  std::string outputNotice_;
  // The level the user chose, as a mixer's slider shows it.
  double volume_ = 1.0;
  bool subtitlesShown_ = true;
  // Tells of an end, a switch or new tags in the event loop; queued calls die
  // with it.
  GstNoticeQueue endNotices_;
  std::function<void()> ended_;
  std::function<void(const std::string&)> continued_;
  std::function<void()> tagsChanged_;
  std::function<void(const std::string&)> givenUp_;
  std::function<void(std::exception_ptr)> opened_;
  // The open whose preroll runs, its number among the opens, and what it
  // is to do once ready; the bound of the wait for it.
  std::optional<GstPendingOpen> pendingOpen_;
  unsigned opens_ = 0;
  std::optional<std::int64_t> seekWhenOpen_;
  std::exception_ptr lastOpenFailure_;
  QTimer openBound_;
  // The bus is listened to from the open on, for the tags the outputs meet
  // while the media prerolls; the end is watched for once the open is done.
  std::atomic<bool> watching_{false};
  GstHeardTags tags_;
  GstContinuation continuation_;
  // Counts the media opened and closed: a notice of a switch that reaches
  // the event loop after its media was closed is not told.
  std::atomic<unsigned> generation_{0};
  std::shared_ptr<GstAhead> ahead_;
  // Takes closed pipelines down: freeing a MIDI synthesiser waits about
  // 100 ms for its sound font to unload, which the next Open must not sit
  // through.
  GstCallThread releaser_;
  GstCallThread calls_;
  std::chrono::milliseconds stallBound_;
  GstStallWatch stallWatch_{stallBound_, [this] { GiveUpStalled(); }};
};

void GstMediaPlayer::Media::OpenAhead(const std::string& fileName) {
  Close();
  // A stream is opened when it is asked for: opening it ahead would hold a
  // connection to a server that the program may never play.
  if (IsStreamAddress(fileName))
    return;
  auto ahead = std::make_shared<GstAhead>();
  std::optional<FileIdentity> identity;
  try {
    ahead->path = ResolveMediaPath(fileName);
    identity = IdentityOf(ahead->path);
  } catch (const MdkError&) {
    // Nothing is opened ahead; Open says what is wrong with the name.
    return;
  }
  if (!identity)
    return;
  ahead->identity = *identity;
  ahead->deadline = Clock::now() + kOpenTimeout - kPrerollMargin;
  tags_.Forget();
  { continuation_.AwaitProgram(); }
  ahead_ = ahead;
  calls_.Post([this, ahead] {
    try {
      EnsureGstReady();
      // The program's window shows the video once it is up.
      GstOpening opening = MakeOpening(ahead->path, true);
      const GstPreroll preroll{opening.pipeline, opening.sound, opening.video, ahead->path};
      {
        const std::lock_guard lock(ahead->mutex);
        ahead->opening = std::move(opening);
        if (ahead->givenUp)
          return;
        Listen(preroll.pipeline);
      }
      preroll.Run(ahead->deadline, kOpenTimeout);
    } catch (...) {
      const std::lock_guard lock(ahead->mutex);
      ahead->failure = std::current_exception();
    }
  });
}

// The preroll runs on the call thread and the program goes on: the commands
// given meanwhile are kept and carried out once the media is ready, and the
// end of the open is told in the event loop (ConcludeOpen), or found out by
// the bound (OpenStalled) when the call thread does not come back.
void GstMediaPlayer::Media::BeginOpen(bool told) {
  // Taken before Close, which would close it.
  std::shared_ptr<GstAhead> ahead = std::exchange(ahead_, nullptr);
  Close();
  ahead_ = std::move(ahead);
  error_ = kErrorFailed;
  GstPendingOpen open;
  open.number = ++opens_;
  open.started = Clock::now();
  open.told = told;
  std::optional<CueTrack> track;
  try {
    if (const std::optional<CueTrackName> cue = ParseCueTrackName(fileName_)) {
      track = ReadCueTrack(*cue);
      open.path = ResolveMediaPath(track->file);
    } else {
      open.path = ResolveMediaPath(fileName_);
    }
  } catch (...) {
    DiscardAhead();
    throw;
  }
  track_ = std::move(track);
  stopAtEnd_ = track_ && track_->endMs >= 0 && !FollowsInFile();
  trackEnd_.stop();
  requested_ = Requested::Stopped;
  atEnd_ = false;
  halted_ = false;
  buffering_ = false;
  stream_ = IsStreamAddress(open.path);
  continuation_.HandOnNothingFrom(stream_ || track_);
  const std::chrono::milliseconds bound = OpenBoundFor(open.path);
  reading_ = std::make_shared<GstMediaReading>();
  if (track_)
    reading_->SetSpan(track_->startMs, track_->endMs);
  const unsigned number = open.number;
  open.result = std::make_shared<GstOpenResult>(
      [this, number] { TellInLoop([this, number] { ConcludeOpen(number); }); });
  const std::shared_ptr<GstOpenResult> result = open.result;
  // The end is watched for from the preroll's end on, before the program has
  // heard of it: a short file may end before then.
  const auto watch = [this] { WatchForTheEnd(); };
  // What was opened ahead is at the file's start, not at a track's.
  if (track_)
    DiscardAhead();
  else
    open.ahead = TakeAhead(open.path);
  if (open.ahead) {
    // The program has said what follows by now.
    continuation_.ProgramSpoke();
    // Behind the preroll, on the same thread: the length is known once the
    // open is done.
    open.aheadReading = std::make_shared<GstMediaReading>();
    calls_.Post([ahead = open.ahead, reading = open.aheadReading, result, watch] {
      std::exception_ptr failure;
      {
        const std::lock_guard lock(ahead->mutex);
        if (ahead->opening.pipeline != nullptr && !ahead->failure)
          reading->ReadFrom(ahead->opening.pipeline, 0);
        failure = ahead->failure;
      }
      result->Finish(failure, failure ? std::function<void()>() : watch);
    });
  } else {
    // Only a media made here needs GStreamer in this thread. The one opened
    // ahead was made on the call thread, which got it ready: the first open
    // of the start takes it over without waiting for GStreamer to load.
    EnsureGstReady();
    tags_.Forget();
    GstOpening opening = MakeOpening(open.path, GstVideoWindow::Available());
    if (opening.window)
      opening.window->MakeWindow(WindowTitle(open.path), SubtitleKey());
    // A short file is read whole while it prerolls, and the playbin asks for
    // what follows right then: the next file is prepared before the open.
    continuation_.Forget();
    Listen(opening.pipeline);
    open.preroll = GstPreroll{opening.pipeline, opening.sound, opening.video, open.path};
    Adopt(std::move(opening));
    const Clock::time_point deadline = Clock::now() + bound - kPrerollMargin;
    calls_.Post([preroll = *open.preroll, deadline, bound, start = StartMs(), stop = StopMs(),
                 reading = reading_, result, watch] {
      std::exception_ptr failure;
      try {
        preroll.Run(deadline, bound);
        if (start > 0 || stop >= 0)
          preroll.StartAt(start, stop, deadline, bound);
        reading->ReadFrom(preroll.pipeline, 0);
      } catch (...) {
        failure = std::current_exception();
      }
      result->Finish(failure, failure ? std::function<void()>() : watch);
    });
  }
  pendingOpen_ = std::move(open);
  openBound_.start(bound);
  error_ = 0;
}

void GstMediaPlayer::Media::Open() {
  BeginOpen(false);
  const unsigned number = pendingOpen_->number;
  if (Wait(
          "the open", [] {}, OpenBoundFor(pendingOpen_->path)))
    ConcludeOpen(number);
  else
    OpenStalled();
  if (lastOpenFailure_)
    std::rethrow_exception(std::exchange(lastOpenFailure_, nullptr));
}

void GstMediaPlayer::Media::ConcludeOpen(unsigned number) {
  if (!pendingOpen_ || pendingOpen_->number != number)
    return;
  GstPendingOpen open = std::move(*pendingOpen_);
  pendingOpen_.reset();
  openBound_.stop();
  std::exception_ptr failure = open.result->Failure();
  if (open.ahead) {
    const std::lock_guard lock(open.ahead->mutex);
    Adopt(std::move(open.ahead->opening));
    reading_ = open.aheadReading;
    if (!failure && window_)
      window_->MakeWindow(WindowTitle(open.path), SubtitleKey());
  }
  if (failure) {
    try {
      std::rethrow_exception(failure);
    } catch (...) {
      qCDebug(MediaLog) << "preroll of" << open.path.c_str() << "failed -" << Failure().c_str();
    }
    Close();
    EndOpen(open, failure);
    return;
  }
  if (open.ahead)
    qCDebug(MediaLog) << "took over" << open.path.c_str() << "opened ahead";
  FinishOpen(open.path, open.started);
  // What the program asked for while the media got ready.
  const Requested wanted = std::exchange(requested_, Requested::Stopped);
  if (const std::optional<std::int64_t> seek = std::exchange(seekWhenOpen_, std::nullopt))
    Seek(*seek);
  if (wanted == Requested::Playing)
    Play();
  else
    requested_ = wanted;
  EndOpen(open, nullptr);
}

// The call thread did not come back from the preroll within the open's
// bound: the media goes with it.
void GstMediaPlayer::Media::OpenStalled() {
  if (!pendingOpen_)
    return;
  if (pendingOpen_->result->Done()) {
    ConcludeOpen(pendingOpen_->number);
    return;
  }
  GstPendingOpen open = std::move(*pendingOpen_);
  pendingOpen_.reset();
  openBound_.stop();
  seekWhenOpen_.reset();
  open.result->Detach();
  std::exception_ptr failure;
  if (open.ahead) {
    const std::lock_guard lock(open.ahead->mutex);
    try {
      // Read while the pipeline is still ours: once given up it may go any moment.
      const GstPreroll preroll{open.ahead->opening.pipeline, open.ahead->opening.sound,
                               open.ahead->opening.video, open.path};
      if (preroll.pipeline == nullptr)
        preroll.Fail("The media did not get ready within " + SecondsText(kOpenTimeout) +
                     " seconds");
      preroll.FailStalled(kOpenTimeout);
    } catch (...) {
      failure = std::current_exception();
    }
    GiveUpAhead(open.ahead);
  } else {
    try {
      open.preroll->FailStalled(OpenBoundFor(open.path));
    } catch (...) {
      failure = std::current_exception();
    }
    GiveUp();
  }
  qCDebug(MediaLog) << "preroll of" << open.path.c_str() << "did not answer within"
                    << OpenBoundFor(open.path).count() << "ms";
  EndOpen(open, failure);
}

void GstMediaPlayer::Media::EndOpen(const GstPendingOpen& open, std::exception_ptr failure) {
  if (!open.told) {
    lastOpenFailure_ = std::move(failure);
    return;
  }
  if (opened_)
    opened_(std::move(failure));
}

void GstMediaPlayer::Media::Adopt(GstOpening opening) {
  pipeline_ = opening.pipeline;
  sound_ = opening.sound;
  video_ = opening.video;
  window_ = std::move(opening.window);
}

void GstMediaPlayer::Media::FinishOpen(const std::string& path, Clock::time_point started) {
  error_ = 0;
  SetVolume(volume_);
  // A playbin shows text unless told otherwise.
  if (!subtitlesShown_)
    SetSubtitlesShown(false);
  WatchForTheEnd();
  qCDebug(MediaLog) << "opened" << path.c_str() << "in" << MillisecondsSince(started) << "ms";
  NoteSilentOutputs();
}

// The media opened ahead, when it is of the same file, unchanged since;
// otherwise it is closed and nothing returned.
std::shared_ptr<GstAhead> GstMediaPlayer::Media::TakeAhead(const std::string& path) {
  if (ahead_ == nullptr)
    return nullptr;
  if (ahead_->path != path || IdentityOf(path) != ahead_->identity) {
    qCDebug(MediaLog) << "the media opened ahead is not" << path.c_str() << "any more";
    DiscardAhead();
    return nullptr;
  }
  return std::exchange(ahead_, nullptr);
}

void GstMediaPlayer::Media::DiscardAhead() {
  const std::shared_ptr<GstAhead> ahead = std::exchange(ahead_, nullptr);
  if (ahead == nullptr)
    return;
  continuation_.ProgramSpoke();
  if (!Wait(
          "the media opened ahead", [] {}, kCallTimeout)) {
    const std::lock_guard lock(ahead->mutex);
    GiveUpAhead(ahead);
    return;
  }
  if (ahead->opening.pipeline == nullptr)
    return;
  Adopt(std::move(ahead->opening));
  Close();
}

// Called with the ahead's lock held. The media goes with the call thread that
// is stuck in it, and is taken down there whenever the stuck call returns.
void GstMediaPlayer::Media::GiveUpAhead(const std::shared_ptr<GstAhead>& ahead) {
  ahead->givenUp = true;
  if (ahead->opening.pipeline != nullptr)
    StopListening(ahead->opening.pipeline);
  calls_.Abandon([ahead] {
    if (ahead->opening.pipeline != nullptr)
      TakeDown(ahead->opening.pipeline);
  });
}

bool GstMediaPlayer::Media::TakeBackHandedOn() {
  if (!continuation_.TakeBack())
    return false;
  // A switch on its way to being told is not told.
  ++generation_;
  return true;
}

void GstMediaPlayer::Media::Reopen() {
  const Requested requested = requested_;
  Open();
  if (requested == Requested::Playing)
    Play();
  else
    requested_ = requested;
}

void GstMediaPlayer::Media::NoteSilentOutputs() {
  const bool soundDropped = FellBackToNothing(pipeline_, sound_);
  continuation_.SoundDropped(soundDropped);
  if (soundDropped)
    qCDebug(MediaLog) << "the sound of" << fileName_.c_str() << "is dropped";
  if (!toldNoSound_ && soundDropped) {
    qCDebug(MediaLog) << "the sound output fell back to a sink that drops everything";
    toldNoSound_ = true;
    outputNotice_ = "No sound output was found (no sound server or sound device answered), so "
                    "media play without sound.";
  }
  if (!toldNoVideo_ && FellBackToNothing(pipeline_, video_)) {
    qCDebug(MediaLog) << "the video output fell back to a sink that drops everything";
    toldNoVideo_ = true;
    outputNotice_ = "No video output was found (no display answered), so videos play without "
                    "a picture.";
  }
}

std::string GstMediaPlayer::Media::TakeOutputNotice() {
  return std::exchange(outputNotice_, {});
}

void GstMediaPlayer::Media::Close() {
  ++generation_;
  trackEnd_.stop();
  if (pendingOpen_) {
    pendingOpen_->result->Detach();
    // Whatever the call thread still does with it, the media opened ahead is
    // taken down as one that was never taken over.
    if (pendingOpen_->ahead)
      ahead_ = pendingOpen_->ahead;
    pendingOpen_.reset();
    openBound_.stop();
    seekWhenOpen_.reset();
  }
  continuation_.Forget();
  DiscardAhead();
  if (pipeline_ == nullptr)
    return;
  StopWatching();
  window_.reset();
  // READY stops the streaming threads; the slow rest is left to the releaser.
  GstElement* pipeline = pipeline_;
  if (Wait(
          "the close", [pipeline] { gst_element_set_state(pipeline, GST_STATE_READY); },
          kCallTimeout)) {
    releaser_.Post([pipeline] { TakeDown(pipeline); });
    pipeline_ = nullptr;
    sound_ = video_ = {};
  } else {
    GiveUp();
  }
}

// The pipeline goes with the call thread that is stuck in it, and is taken
// down there whenever the stuck call returns.
void GstMediaPlayer::Media::GiveUp() {
  qCDebug(MediaLog) << "the pipeline of" << fileName_.c_str() << "is left to its stuck call thread";
  StopWatching();
  window_.reset();
  GstElement* pipeline = pipeline_;
  calls_.Abandon([pipeline] { TakeDown(pipeline); });
  stallWatch_.Forget();
  pipeline_ = nullptr;
  sound_ = video_ = {};
}

// The end and a failure are seen on a streaming thread the moment they are
// posted, and told in the event loop; the messages stay on the bus for
// ReadBus, which is what acts on them.
GstBusSyncReply GstMediaPlayer::Media::OnMessage(GstBus*, GstMessage* message, gpointer media) {
  auto* self = static_cast<Media*>(media);
  const GstMessageType type = GST_MESSAGE_TYPE(message);
  if (type == GST_MESSAGE_TAG) {
    if (self->tags_.Take(message))
      self->TellInLoop([self] { self->TellTagsChanged(); });
    return GST_BUS_PASS;
  }
  if (!self->watching_)
    return GST_BUS_PASS;
  if (type == GST_MESSAGE_EOS || type == GST_MESSAGE_ERROR) {
    self->TellInLoop([self] {
      if (self->ended_)
        self->ended_();
    });
  } else if (type == GST_MESSAGE_STREAM_START) {
    if (const std::optional<GstContinuation::Switch> started = self->continuation_.Started()) {
      const gint64 endingLength = started->endingLength;
      self->tags_.SwitchBegins();
      // The start reaches the output with the last buffer of the file before
      // still to be heard: the file changes, for whoever shows it, when that
      // has played out. The output still counts in the file before here.
      gint64 position = 0;
      GstObject* source = GST_MESSAGE_SRC(message);
      if (!GST_IS_ELEMENT(source) ||
          !gst_element_query_position(GST_ELEMENT(source), GST_FORMAT_TIME, &position))
        position = endingLength;
      const int left = int(std::max<gint64>(endingLength - position, 0) / GST_MSECOND);
      const unsigned generation = self->generation_;
      self->TellInLoop([self, name = started->name, left, generation] {
        QTimer::singleShot(left, &self->endNotices_, [self, name, generation] {
          if (generation != self->generation_)
            return;
          self->continuation_.Told();
          self->fileName_ = name;
          // The length of the file before is not this one's.
          auto reading = std::make_shared<GstMediaReading>();
          reading->Runs(true, Clock::now());
          self->reading_ = std::move(reading);
          self->AskReading();
          self->tags_.SwitchHeard();
          if (self->continued_)
            self->continued_(name);
          self->TellTagsChanged();
        });
      });
    }
  }
  return GST_BUS_PASS;
}

void GstMediaPlayer::Media::TellTagsChanged() {
  if (tagsChanged_)
    tagsChanged_();
}

// A track of a sheet is what the sheet calls it, whatever its file says of
// the whole; the file's picture stays.
MediaTags GstMediaPlayer::Media::Tags() const {
  MediaTags tags = tags_.Heard();
  if (track_) {
    tags.title = track_->title;
    tags.artist = track_->performer;
    tags.album = track_->album;
    tags.trackNumber = unsigned(track_->number);
  }
  return tags;
}

void GstMediaPlayer::Media::TellInLoop(std::function<void()> tell) {
  endNotices_.Post(std::move(tell));
}

void GstMediaPlayer::Media::OnAboutToFinish(GstElement* playbin, gpointer media) {
  static_cast<Media*>(media)->continuation_.HandOn(playbin);
}

void GstMediaPlayer::Media::PrepareNext(const std::string& fileName) {
  nextTrack_.reset();
  nextTrackName_.clear();
  if (const std::optional<CueTrackName> cue = ParseCueTrackName(fileName)) {
    // The next track of the same file follows by playing on (FollowTrackEnd);
    // any other track opens afresh where it begins, as the playbin would
    // start it at its file's start.
    try {
      nextTrack_ = ReadCueTrack(*cue);
      nextTrackName_ = fileName;
    } catch (const MdkError&) {
      // Left to the ordinary step, which reports it as every failed open.
    }
    continuation_.Prepare(fileName, {});
    return;
  }
  std::string path;
  if (!fileName.empty()) {
    try {
      path = ResolveMediaPath(fileName);
    } catch (const MdkError&) {
      // A name that cannot be resolved is left to the ordinary step, which
      // reports it as it reports every failed open.
      path.clear();
    }
  }
  continuation_.Prepare(fileName, path);
}

// The bus and the playbin's question for what follows; StopListening ends both.
void GstMediaPlayer::Media::Listen(GstElement* pipeline) {
  g_signal_connect(pipeline, "about-to-finish", G_CALLBACK(&Media::OnAboutToFinish), this);
  const BusPtr bus(gst_element_get_bus(pipeline), gst_object_unref);
  gst_bus_set_sync_handler(bus.get(), &Media::OnMessage, this, nullptr);
}

void GstMediaPlayer::Media::WatchForTheEnd() {
  watching_ = true;
}

// Before the pipeline leaves: a handler running now finishes with this
// media alive, and its queued notice dies with endNotices_ at the latest.
void GstMediaPlayer::Media::StopWatching() {
  watching_ = false;
  StopListening(pipeline_);
}

void GstMediaPlayer::Media::StopListening(GstElement* pipeline) {
  const BusPtr bus(gst_element_get_bus(pipeline), gst_object_unref);
  gst_bus_set_sync_handler(bus.get(), nullptr, nullptr, nullptr);
  g_signal_handlers_disconnect_by_data(pipeline, this);
}

void GstMediaPlayer::Media::RequireOpen() const {
  if (pipeline_ == nullptr && !pendingOpen_)
    throw MdkError(kNotOpen);
}

bool GstMediaPlayer::Media::Wait(const char* what, std::function<void()> call,
                                 std::chrono::milliseconds bound) {
  const Clock::time_point started = Clock::now();
  const bool answered = calls_.Run(std::move(call), bound);
  qCDebug(MediaLog) << "the window waited" << MillisecondsSince(started) << "ms for" << what;
  return answered;
}

// Posted to the call thread, not waited for: the watch gives the media up
// when the call thread stops answering, and a command the pipeline refuses
// is found by the next look at the bus.
void GstMediaPlayer::Media::Command(std::function<bool(GstElement*)> change) {
  // Behind a preroll a command would only wait; the open carries out what
  // was last asked for once it is done.
  if (pendingOpen_)
    return;
  GstElement* pipeline = pipeline_;
  const std::shared_ptr<GstMediaReading> reading = reading_;
  calls_.Post([change = std::move(change), pipeline, reading, finished = stallWatch_.Posted()] {
    if (!change(pipeline))
      reading->refused = true;
    finished();
  });
}

// The media stopped answering: it goes, and the program hears why.
void GstMediaPlayer::Media::GiveUpStalled() {
  if (pipeline_ == nullptr)
    return;
  qCDebug(MediaLog) << "the media layer did not answer for" << stallBound_.count() << "ms";
  const std::string message = "The media layer did not answer for " + SecondsText(stallBound_) +
                              " seconds, so " + fileName_ + " was closed.";
  GiveUp();
  if (givenUp_)
    givenUp_(message);
}

// The program never runs a GStreamer loop of its own, so every call first
// takes in what the pipeline has reported since the last one.
void GstMediaPlayer::Media::ReadBus() {
  // While the media prerolls, its bus is the preroll's to read.
  if (pipeline_ == nullptr || pendingOpen_)
    return;
  const BusPtr bus(gst_element_get_bus(pipeline_), gst_object_unref);
  if (reading_->refused.exchange(false)) {
    qCDebug(MediaLog) << "the pipeline of" << fileName_.c_str() << "refused a command";
    halted_ = true;
    atEnd_ = false;
    requested_ = Requested::Stopped;
    reading_->Runs(false, Clock::now());
  }
  while (GstMessage* raw = gst_bus_pop(bus.get())) {
    const MessagePtr message(raw, gst_message_unref);
    switch (GST_MESSAGE_TYPE(raw)) {
    case GST_MESSAGE_EOS:
      atEnd_ = true;
      reading_->Runs(false, Clock::now());
      break;
    case GST_MESSAGE_ERROR: {
      // A failure while streaming ends the media early; the program sees it
      // as stopped and goes on as after a normal end, so the text is dropped.
      qCDebug(MediaLog) << "streaming of" << fileName_.c_str() << "failed in"
                        << GST_MESSAGE_SRC_NAME(raw) << "-" << ErrorText(raw).c_str();
      GstElement* pipeline = pipeline_;
      calls_.Post([pipeline] { gst_element_set_state(pipeline, GST_STATE_READY); });
      if (window_)
        window_->Retire();
      halted_ = true;
      atEnd_ = false;
      requested_ = Requested::Stopped;
      reading_->Runs(false, Clock::now());
      break;
    }
    case GST_MESSAGE_BUFFERING:
      FollowBuffering(raw);
      break;
    default:
      break;
    }
  }
}

namespace {

bool SetState(GstElement* pipeline, GstState state) {
  return gst_element_set_state(pipeline, state) != GST_STATE_CHANGE_FAILURE;
}

} // namespace

// A stream that runs short is paused until its buffer is full again, so that
// it goes on whole instead of in stutters; the user's own pause stays.
void GstMediaPlayer::Media::FollowBuffering(GstMessage* message) {
  gint percent = 100;
  gst_message_parse_buffering(message, &percent);
  if (requested_ != Requested::Playing || atEnd_)
    return;
  buffered_ = std::clamp(percent, 0, 100);
  if (percent < 100 && !buffering_) {
    qCDebug(MediaLog) << "buffering" << fileName_.c_str();
    buffering_ = true;
    reading_->Runs(false, Clock::now());
    Command([](GstElement* pipeline) { return SetState(pipeline, GST_STATE_PAUSED); });
  } else if (percent >= 100 && buffering_) {
    buffering_ = false;
    reading_->Runs(true, Clock::now());
    Command([](GstElement* pipeline) { return SetState(pipeline, GST_STATE_PLAYING); });
  }
}

void GstMediaPlayer::Media::Play() {
  RequireOpen();
  if (pendingOpen_) {
    requested_ = Requested::Playing;
    error_ = 0;
    return;
  }
  ReadBus();
  if (requested_ == Requested::Playing && !atEnd_) {
    error_ = 0;
    return;
  }
  const bool rewind = !halted_ && atEnd_;
  halted_ = false;
  buffering_ = false;
  atEnd_ = false;
  if (window_)
    window_->Play();
  if (rewind)
    reading_->Moved(0, Clock::now());
  reading_->Runs(true, Clock::now());
  Command([rewind, start = StartMs(), stop = StopMs()](GstElement* pipeline) {
    return (!rewind || SeekInFile(pipeline, start, stop)) && SetState(pipeline, GST_STATE_PLAYING);
  });
  requested_ = Requested::Playing;
  error_ = 0;
  FollowTrackEnd();
}

void GstMediaPlayer::Media::Pause() {
  RequireOpen();
  ReadBus();
  if (requested_ == Requested::Paused) {
    error_ = 0;
    return;
  }
  if (requested_ != Requested::Playing || atEnd_) {
    error_ = kErrorRefused;
    return;
  }
  reading_->Runs(false, Clock::now());
  buffering_ = false;
  Command([](GstElement* pipeline) { return SetState(pipeline, GST_STATE_PAUSED); });
  requested_ = Requested::Paused;
  error_ = 0;
}

void GstMediaPlayer::Media::Stop() {
  RequireOpen();
  ReadBus();
  if (TakeBackHandedOn()) {
    // The playbin holds the next file already, and would go on to it after
    // a rewind without a word: the media is opened afresh, at its start.
    qCDebug(MediaLog) << "a stop drops the file handed on; reopening" << fileName_.c_str();
    Open();
    return;
  }
  if (stream_) {
    // A stream has no start to go back to: it lets go of its server, and the
    // next Play asks for it afresh.
    Command([](GstElement* pipeline) { return SetState(pipeline, GST_STATE_READY); });
    halted_ = true;
  } else if (!halted_) {
    Command([start = StartMs(), stop = StopMs()](GstElement* pipeline) {
      return SetState(pipeline, GST_STATE_PAUSED) && SeekInFile(pipeline, start, stop);
    });
  }
  if (window_)
    window_->Retire();
  reading_->Runs(false, Clock::now());
  reading_->Moved(0, Clock::now());
  seekWhenOpen_.reset();
  atEnd_ = false;
  requested_ = Requested::Stopped;
  error_ = 0;
}

int GstMediaPlayer::Media::Mode() {
  if (pipeline_ == nullptr && !pendingOpen_)
    return mpNotReady;
  ReadBus();
  switch (requested_) {
  case Requested::Playing:
    return atEnd_ ? mpStopped : mpPlaying;
  case Requested::Paused:
    return mpPaused;
  case Requested::Stopped:
    break;
  }
  return mpStopped;
}

// Both are answered from the last reading and ask for a new one: the
// program never waits for a query, which waits for the playbin's lock (a
// switch to the next file that stalls inside the media layer holds it for
// good).
std::int64_t GstMediaPlayer::Media::Length() {
  RequireOpen();
  // A stream's server may name a size, which is no length of what it plays.
  if (stream_)
    return 0;
  AskReading();
  return reading_->Length();
}

std::int64_t GstMediaPlayer::Media::Position() {
  if (pipeline_ == nullptr)
    return 0;
  ReadBus();
  AskReading();
  return reading_->Position(Clock::now());
}

void GstMediaPlayer::Media::AskReading() {
  if (pendingOpen_ || reading_->asked.exchange(true))
    return;
  const std::shared_ptr<GstMediaReading> reading = reading_;
  const unsigned moves = reading->Moves();
  Command([reading, moves](GstElement* pipeline) {
    reading->ReadFrom(pipeline, moves);
    reading->asked = false;
    return true;
  });
}

void GstMediaPlayer::Media::Seek(std::int64_t positionMs) {
  RequireOpen();
  if (stream_) {
    error_ = kErrorRefused;
    return;
  }
  if (pendingOpen_) {
    seekWhenOpen_ = positionMs;
    error_ = 0;
    return;
  }
  ReadBus();
  if (TakeBackHandedOn()) {
    // Back from the last moments of a file whose successor the playbin
    // holds already: it would go on to that one instead.
    qCDebug(MediaLog) << "a seek drops the file handed on; reopening" << fileName_.c_str();
    Reopen();
  }
  // A length not read yet bounds nothing: the pipeline keeps a seek within
  // the media.
  const std::int64_t length = reading_->Length();
  const std::int64_t target = std::clamp<std::int64_t>(
      positionMs, 0, length > 0 ? length : std::numeric_limits<std::int64_t>::max());
  // A media at its end plays again from where it is sent, as after a stop.
  if (atEnd_ && requested_ == Requested::Playing) {
    atEnd_ = false;
    requested_ = Requested::Stopped;
    reading_->Runs(false, Clock::now());
  }
  reading_->Moved(target, Clock::now());
  Command([target = StartMs() + target, stop = StopMs()](GstElement* pipeline) {
    return SeekInFile(pipeline, target, stop);
  });
  error_ = 0;
  FollowTrackEnd();
}

// A track of a sheet that plays on into the next of its file has its end
// looked for as it nears, and checked at least every second, as the clock
// and the reading may part. There the media takes on the next track's name
// and span, without a gap. A track whose segment ends at its end needs no
// looking: the pipeline ends there itself. Where the program changed what
// follows while a track played on, the media stops at its end instead, as
// near it as the event loop comes.
void GstMediaPlayer::Media::FollowTrackEnd() {
  if (!track_ || track_->endMs < 0 || stopAtEnd_ || pendingOpen_ ||
      requested_ != Requested::Playing || atEnd_ || buffering_) {
    trackEnd_.stop();
    return;
  }
  AskReading();
  const std::int64_t left = reading_->Length() - reading_->Position(Clock::now());
  if (left > 0) {
    trackEnd_.start(int(std::min<std::int64_t>(left, 1000)));
    return;
  }
  if (FollowsInFile()) {
    fileName_ = std::exchange(nextTrackName_, {});
    track_ = std::exchange(nextTrack_, std::nullopt);
    reading_->SetSpan(track_->startMs, track_->endMs);
    FollowTrackEnd();
    TellInLoop([this, name = fileName_, generation = unsigned(generation_)] {
      if (generation != generation_)
        return;
      if (continued_)
        continued_(name);
      TellTagsChanged();
    });
    return;
  }
  atEnd_ = true;
  reading_->Runs(false, Clock::now());
  Command([](GstElement* pipeline) { return SetState(pipeline, GST_STATE_PAUSED); });
  TellInLoop([this, generation = unsigned(generation_)] {
    if (generation == generation_ && ended_)
      ended_();
  });
}

// The sink's volume is linear in amplitude; the level a user sets is the
// cube root of it, as desktop mixers' sliders are, so that equal steps of the
// wheel sound like equal steps.
void GstMediaPlayer::Media::SetVolume(double level) {
  volume_ = std::clamp(level, 0.0, 1.0);
  if (pipeline_ == nullptr)
    return;
  g_object_set(pipeline_, "volume", volume_ * volume_ * volume_, nullptr);
}

// A change of the playbin's flags rebuilds its outputs, which waits for its
// streaming threads: it is posted, like a command.
void GstMediaPlayer::Media::SetSubtitlesShown(bool shown) {
  subtitlesShown_ = shown;
  if (pipeline_ == nullptr)
    return;
  Command([shown](GstElement* pipeline) {
    ShowSubtitles(pipeline, shown);
    return true;
  });
}

// The media layer is first needed by Open: until then it may still be getting
// ready on the thread that the program's start gave it, while the window is
// built.
GstMediaPlayer::GstMediaPlayer(std::chrono::milliseconds stallBound)
    : media_(std::make_unique<Media>(
          stallBound,
          [this] {
            if (OnEnded)
              OnEnded();
          },
          [this](const std::string& fileName) {
            if (OnContinued)
              OnContinued(fileName);
          },
          [this] {
            if (OnTagsChanged)
              OnTagsChanged();
          },
          [this](const std::string& message) {
            if (OnGivenUp)
              OnGivenUp(message);
          },
          [this](std::exception_ptr failure) {
            if (OnOpened)
              OnOpened(std::move(failure));
          })) {}

GstMediaPlayer::~GstMediaPlayer() = default;

void GstMediaPlayer::SetFileName(const std::string& fileName) {
  media_->SetFileName(fileName);
}

std::string GstMediaPlayer::FileName() const {
  return media_->FileName();
}

void GstMediaPlayer::OpenAhead(const std::string& fileName) {
  media_->OpenAhead(fileName);
}

void GstMediaPlayer::BeginOpen() {
  media_->BeginOpen(true);
}

void GstMediaPlayer::Open() {
  media_->Open();
}

void GstMediaPlayer::Play() {
  media_->Play();
}

void GstMediaPlayer::Pause() {
  media_->Pause();
}

void GstMediaPlayer::Stop() {
  media_->Stop();
}

void GstMediaPlayer::Close() {
  media_->Close();
}

int GstMediaPlayer::Mode() {
  return media_->Mode();
}

std::int64_t GstMediaPlayer::Length() {
  return media_->Length();
}

std::int64_t GstMediaPlayer::Position() {
  return media_->Position();
}

int GstMediaPlayer::Error() const {
  return media_->Error();
}

std::string GstMediaPlayer::TakeOutputNotice() {
  return media_->TakeOutputNotice();
}

void GstMediaPlayer::Seek(std::int64_t positionMs) {
  media_->Seek(positionMs);
}

double GstMediaPlayer::Volume() const {
  return media_->Volume();
}

void GstMediaPlayer::SetVolume(double level) {
  media_->SetVolume(level);
}

void GstMediaPlayer::PrepareNext(const std::string& fileName) {
  media_->PrepareNext(fileName);
}

MediaTags GstMediaPlayer::Tags() const {
  return media_->Tags();
}

int GstMediaPlayer::Buffering() {
  return media_->Buffering();
}

bool GstMediaPlayer::SubtitlesShown() const {
  return media_->SubtitlesShown();
}

void GstMediaPlayer::SetSubtitlesShown(bool shown) {
  media_->SetSubtitlesShown(shown);
}
