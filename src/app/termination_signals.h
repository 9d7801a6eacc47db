#pragma once

#include <QSocketNotifier>
#include <functional>
#include <memory>

// SIGTERM, SIGINT and SIGHUP (a logout, kill, Ctrl+C, a closed terminal) end
// the first copy the way its exit command does, so that the player is stopped
// and closed and the tray icon goes, instead of the process dying where it
// stands.

// Installs the handler of the three signals. It only writes a byte to a pipe,
// so any thread may take a signal; one that arrives before the watch exists
// waits in the pipe. A signal inherited as ignored (nohup, a background job)
// stays ignored. Without a pipe the signals keep their default action.
void CatchTerminationSignals();

// Runs end on the thread that made it, in whichever event loop runs there (an
// error box's or a dialog's included), once for any number of signals.
class TerminationWatch {
public:
  explicit TerminationWatch(std::function<void()> end);

  // Whether end has run.
  bool Ending() const { return ending_; }

private:
  void Take();

  std::function<void()> end_;
  std::unique_ptr<QSocketNotifier> notifier_;
  bool ending_ = false;
};
