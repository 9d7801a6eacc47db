// Linked into the programs of the ThreadSanitizer build, and only there.
//
// QProcess starts a program with clone(CLONE_VM | CLONE_VFORK): the child
// runs in the parent's memory, on the parent thread's sanitizer state, until
// it executes the program. The sanitizer of this compiler does not intercept
// clone, so what the child does there corrupts that state, and from then on
// the sanitizer misses every lock of the thread that started it: each test
// that starts a sound server or the program reported races on data that its
// main thread only touches under a mutex.
// Such a clone is made a fork() here, which the sanitizer does intercept: the
// child runs the same function on its own copy of the memory, as QProcess
// itself does where the system has no process descriptors.

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <dlfcn.h>
#include <sched.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern "C" int clone(int (*function)(void*), void* stack, int flags, void* argument, ...) {
  va_list rest;
  va_start(rest, argument);
  int* parentTid = va_arg(rest, int*);
  void* tls = va_arg(rest, void*);
  int* childTid = va_arg(rest, int*);
  va_end(rest);

  constexpr int kVfork = CLONE_VM | CLONE_VFORK;
  const bool vforkOnly = (flags & kVfork) == kVfork && (flags & CSIGNAL) == SIGCHLD &&
                         (flags & ~(kVfork | CLONE_PIDFD | CSIGNAL)) == 0;
  if (!vforkOnly) {
    using Clone = int (*)(int (*)(void*), void*, int, void*, ...);
    static const auto next = reinterpret_cast<Clone>(dlsym(RTLD_NEXT, "clone"));
    return next(function, stack, flags, argument, parentTid, tls, childTid);
  }
  const pid_t pid = fork();
  if (pid == 0)
    _exit(function(argument));
  if (pid > 0 && (flags & CLONE_PIDFD) != 0) {
    // The caller waits on the child through this descriptor, as clone would
    // have returned it.
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0) {
      const int error = errno;
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      errno = error;
      return -1;
    }
    *parentTid = pidfd;
  }
  return pid;
}
