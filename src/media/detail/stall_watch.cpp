#include "media/detail/stall_watch.h"

#include <algorithm>

namespace {

// How often the watch looks while calls are waited for. A look that comes
// later than this (the process did not run) counts as this much.
constexpr std::chrono::milliseconds kLookInterval{250};

} // namespace

GstStallWatch::GstStallWatch(std::chrono::milliseconds bound, std::function<void()> stalled)
    : bound_(bound), stalled_(std::move(stalled)), counts_(std::make_shared<Counts>()) {
  timer_.setInterval(kLookInterval);
  QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
}

std::function<void()> GstStallWatch::Posted() {
  counts_->posted.fetch_add(1);
  if (!timer_.isActive()) {
    lastFinished_ = counts_->finished.load();
    lastLook_ = std::chrono::steady_clock::now();
    waited_ = {};
    timer_.start();
  }
  return [counts = counts_] { counts->finished.fetch_add(1); };
}

void GstStallWatch::Forget() {
  timer_.stop();
  counts_ = std::make_shared<Counts>();
}

void GstStallWatch::Look() {
  const unsigned finished = counts_->finished.load();
  const auto now = std::chrono::steady_clock::now();
  const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(now - lastLook_);
  lastLook_ = now;
  if (finished == counts_->posted.load()) {
    timer_.stop();
    return;
  }
  if (finished != lastFinished_) {
    // The call thread moves: a slow call is not a stuck one.
    lastFinished_ = finished;
    waited_ = {};
    return;
  }
  waited_ += std::min(since, kLookInterval);
  if (waited_ < bound_)
    return;
  Forget();
  stalled_();
}
