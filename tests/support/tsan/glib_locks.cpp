// Linked into the programs of the ThreadSanitizer build, and only there.
//
// GLib's mutex and condition are built on futexes, not on the POSIX calls
// that the sanitizer intercepts, so it sees no order between two threads
// that hand data over under a GStreamer object's lock: a pipeline's bus
// calling our handler, a queue passing a buffer to the next thread. Each
// hand-off would be reported as a race on the data handed over, with our
// code at both ends. The calls that other libraries make to these
// functions (GStreamer's object and queue locks) come here first, and tell
// the sanitizer what the lock orders: everything before an unlock happens
// before everything after the next lock. GLib's calls to them from inside
// itself do not come here and stay unseen.

#include <cstdint>
#include <dlfcn.h>
#include <sanitizer/tsan_interface.h>

namespace {

template <typename Function> Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

void g_mutex_lock(void* mutex) {
  static const auto next = Next<void (*)(void*)>("g_mutex_lock");
  next(mutex);
  __tsan_acquire(mutex);
}

int g_mutex_trylock(void* mutex) {
  static const auto next = Next<int (*)(void*)>("g_mutex_trylock");
  const int locked = next(mutex);
  if (locked)
    __tsan_acquire(mutex);
  return locked;
}

void g_mutex_unlock(void* mutex) {
  static const auto next = Next<void (*)(void*)>("g_mutex_unlock");
  __tsan_release(mutex);
  next(mutex);
}

// A wait lets the mutex go and takes it again.
void g_cond_wait(void* condition, void* mutex) {
  static const auto next = Next<void (*)(void*, void*)>("g_cond_wait");
  __tsan_release(mutex);
  next(condition, mutex);
  __tsan_acquire(mutex);
}

int g_cond_wait_until(void* condition, void* mutex, std::int64_t endTime) {
  static const auto next = Next<int (*)(void*, void*, std::int64_t)>("g_cond_wait_until");
  __tsan_release(mutex);
  const int signalled = next(condition, mutex, endTime);
  __tsan_acquire(mutex);
  return signalled;
}
}
