#pragma once

#include "media/detail/media_reading.h"
#include "media/detail/open_ahead.h"
#include "media/detail/preroll.h"

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

// How the call thread's part of an open ended, and whom to tell. The call
// thread may finish long after the open was closed, or never: it tells only
// while the open is still wanted.
class GstOpenResult {
public:
  explicit GstOpenResult(std::function<void()> tell) : tell_(std::move(tell)) {}

  // On the call thread: the preroll ended (failure empty for success).
  // whileWanted runs first, under the same lock, only when the open is still
  // wanted.
  void Finish(std::exception_ptr failure, const std::function<void()>& whileWanted = {}) {
    const std::lock_guard lock(mutex_);
    done_ = true;
    failure_ = std::move(failure);
    if (!tell_)
      return;
    if (whileWanted)
      whileWanted();
    tell_();
  }
  // The open is not wanted any more: nothing is told from now on.
  void Detach() {
    const std::lock_guard lock(mutex_);
    tell_ = nullptr;
  }
  bool Done() const {
    const std::lock_guard lock(mutex_);
    return done_;
  }
  std::exception_ptr Failure() const {
    const std::lock_guard lock(mutex_);
    return failure_;
  }

private:
  mutable std::mutex mutex_;
  bool done_ = false;
  std::exception_ptr failure_;
  std::function<void()> tell_;
};

// An open whose preroll runs on the call thread while the program goes on:
// either a pipeline of its own, adopted at once, or the media opened ahead,
// adopted when the preroll ends.
struct GstPendingOpen {
  unsigned number = 0;
  std::string path;
  std::chrono::steady_clock::time_point started;
  // Whether the program hears of the end through OnOpened; an Open that waits
  // for it hears of it itself.
  bool told = false;
  std::shared_ptr<GstOpenResult> result;
  // The preroll of the pipeline of its own, for the blame when it overruns.
  std::optional<GstPreroll> preroll;
  // The media opened ahead and its first reading, when that is taken over.
  std::shared_ptr<GstAhead> ahead;
  std::shared_ptr<GstMediaReading> aheadReading;
};
