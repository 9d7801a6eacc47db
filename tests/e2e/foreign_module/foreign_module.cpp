// A library that is not the player but exports the player's entry. The
// launcher must refuse it before the loader runs its constructor, which
// leaves the marker file named in the environment as proof that it ran.
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

void LeaveMarker() {
  if (const char* marker = std::getenv("MDK_FOREIGN_MODULE_MARKER"))
    close(open(marker, O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
}

__attribute__((constructor)) void OnLoad() {
  LeaveMarker();
}

} // namespace

extern "C" __attribute__((visibility("default"))) int MellowdeckFirstCopy() {
  LeaveMarker();
  return 0;
}
