#include "app/termination_signals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace {

// Read by the handler, which may only touch what needs no lock.
std::atomic<int> wakeReadFd{-1};
std::atomic<int> wakeWriteFd{-1};
static_assert(std::atomic<int>::is_always_lock_free);

void OnTerminationSignal(int) {
  // The interrupted code may be about to read errno.
  const int savedErrno = errno;
  const char byte = 1;
  // A full pipe fails the write, but then it holds bytes that will be read:
  // the signal is not lost.
  [[maybe_unused]] const ssize_t written = write(wakeWriteFd.load(), &byte, 1);
  errno = savedErrno;
}

} // namespace

void CatchTerminationSignals() {
  if (wakeReadFd.load() >= 0)
    return;
  int fds[2];
  // Non-blocking, so that neither the handler nor the draining read can ever
  // hang; close-on-exec, so that no helper the media layer starts keeps it.
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0)
    return;
  wakeReadFd = fds[0];
  wakeWriteFd = fds[1];
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  // The toolkit's and the media layer's threads are not written to retry a
  // call that a signal interrupts.
  action.sa_flags = SA_RESTART;
  for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction inherited {};
    if (sigaction(number, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN)
      continue;
    sigaction(number, &action, nullptr);
  }
}

TerminationWatch::TerminationWatch(std::function<void()> end) : end_(std::move(end)) {
  if (wakeReadFd.load() < 0)
    return;
  notifier_ = std::make_unique<QSocketNotifier>(wakeReadFd.load(), QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                   [this] { Take(); });
}

void TerminationWatch::Take() {
  // Every byte waiting is read, so that repeated signals wake the loop once.
  char bytes[64];
  while (read(wakeReadFd.load(), bytes, sizeof bytes) > 0) {
  }
  // Set first: the end may run a loop of its own, in which a later signal
  // must find the program already ending.
  if (std::exchange(ending_, true))
    return;
  end_();
}
