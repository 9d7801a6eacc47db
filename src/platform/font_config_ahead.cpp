#include "platform/font_config_ahead.h"

#include <fontconfig/fontconfig.h>

// A failed reading is not this thread's to report: the toolkit reads again,
// finds the same fault and falls back as it would have without us.
FontConfigAhead::FontConfigAhead() : reading_([] { FcInit(); }) {}

FontConfigAhead::~FontConfigAhead() {
  Wait();
}

void FontConfigAhead::Wait() {
  if (reading_.joinable())
    reading_.join();
}
