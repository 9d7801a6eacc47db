#pragma once

#include <QObject>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

// Tells a media layer that has stopped answering from one that is only slow.
// The program's commands are posted to the media layer's call thread and not
// waited for; this watch gives the media up when the call thread finishes
// none of them for a while. It counts that while only as far as the event
// loop runs itself: a process that is stopped, swapped out or starved of the
// processor stands still for both, and a healthy media is not given up for it.
class GstStallWatch {
public:
  // stalled is called from the event loop, once per stall.
  GstStallWatch(std::chrono::milliseconds bound, std::function<void()> stalled);
  GstStallWatch(const GstStallWatch&) = delete;
  GstStallWatch& operator=(const GstStallWatch&) = delete;

  // A call is about to be posted; run what this gives on the call thread
  // once the call has finished.
  std::function<void()> Posted();
  // The calls waited for went with a call thread that was given up.
  void Forget();

private:
  struct Counts {
    std::atomic<unsigned> posted{0};
    std::atomic<unsigned> finished{0};
  };
  void Look();

  std::chrono::milliseconds bound_;
  std::function<void()> stalled_;
  std::shared_ptr<Counts> counts_;
  QTimer timer_;
  unsigned lastFinished_ = 0;
  std::chrono::steady_clock::time_point lastLook_;
  std::chrono::milliseconds waited_{0};
};
