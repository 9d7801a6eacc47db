#include "media/detail/continuation.h"

#include "media/detail/stream_kinds.h"
#include "media/gst_media_player.h"
#include "platform/log_categories.h"
#include "platform/media_player.h"

#include <utility>

namespace {

// How long the streams of the file that follows may take to read.
constexpr std::chrono::milliseconds kKindBound{1000};

} // namespace

void GstContinuation::AwaitProgram() {
  const std::lock_guard lock(mutex_);
  continuing_.clear();
  awaitingProgram_ = true;
}

void GstContinuation::ProgramSpoke() {
  {
    const std::lock_guard lock(mutex_);
    awaitingProgram_ = false;
  }
  programSpoke_.notify_all();
}

void GstContinuation::Prepare(const std::string& name, const std::string& path) {
  const std::lock_guard lock(mutex_);
  next_ = IsStreamAddress(path) ? std::string() : path;
  nextName_ = next_.empty() ? std::string() : name;
}

void GstContinuation::HandOnNothingFrom(bool held) {
  const std::lock_guard lock(mutex_);
  heldBack_ = held;
}

void GstContinuation::SoundDropped(bool dropped) {
  const std::lock_guard lock(mutex_);
  soundDropped_ = dropped;
}

void GstContinuation::Forget() {
  const std::lock_guard lock(mutex_);
  continuing_.clear();
  switching_ = false;
  ++takenBack_;
}

bool GstContinuation::TakeBack() {
  const std::lock_guard lock(mutex_);
  continuing_.clear();
  ++takenBack_;
  return std::exchange(switching_, false);
}

void GstContinuation::Told() {
  const std::lock_guard lock(mutex_);
  switching_ = false;
}

// The playbin asks for what follows once it has read the whole file, while
// the file's end still waits in the output; what is handed over here plays
// from the first sample after it.
void GstContinuation::HandOn(GstElement* playbin) {
  std::string next;
  unsigned takenBack = 0;
  {
    std::unique_lock lock(mutex_);
    programSpoke_.wait_for(lock, GstMediaPlayer::kOpenTimeout,
                           [this] { return !awaitingProgram_; });
    if (next_.empty() || heldBack_)
      return;
    if (soundDropped_) {
      qCDebug(MediaLog) << "no file is handed on to a sink that drops everything";
      return;
    }
    next = next_;
    takenBack = takenBack_;
  }
  // Only a sound follows a sound: the playbin's switch between files with
  // other streams can stall for good. The streams tell, not the names. They
  // are read without the lock, which the program takes to say what follows.
  if (PlaysVideo(playbin)) {
    qCDebug(MediaLog) << "no file is handed on after a picture:" << next.c_str();
    return;
  }
  if (const std::optional<bool> video = FileHoldsVideo(next, kKindBound); video != false) {
    qCDebug(MediaLog) << "no file is handed on to" << next.c_str()
                      << (video ? "which holds a picture" : "whose streams were not read in time");
    return;
  }
  gint64 length = 0;
  if (!gst_element_query_duration(playbin, GST_FORMAT_TIME, &length) || length < 0)
    length = 0;
  gchar* uri = gst_filename_to_uri(next.c_str(), nullptr);
  if (uri == nullptr)
    return;
  const std::lock_guard lock(mutex_);
  // Told of another file, or stopped, while the streams were read: what
  // follows starts anew.
  if (next_ == next && takenBack_ == takenBack) {
    endingLength_ = length;
    g_object_set(playbin, "uri", uri, nullptr);
    qCDebug(MediaLog) << "going on without a gap with" << next.c_str();
    next_.clear();
    continuing_ = std::exchange(nextName_, {});
    switching_ = true;
  }
  g_free(uri);
}

std::optional<GstContinuation::Switch> GstContinuation::Started() {
  const std::lock_guard lock(mutex_);
  if (continuing_.empty())
    return std::nullopt;
  return Switch{std::exchange(continuing_, {}), endingLength_};
}
