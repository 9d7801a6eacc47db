#pragma once

#include <gst/gst.h>

// The playbin's audio filter that keeps the sound's format as the first file
// of a playback set it: a file that follows in another rate or layout is
// converted to it, so that the output goes on without opening its stream
// anew, which a sound server makes heard as a gap. It hands the sound on in
// blocks of 200 ms. Floating, for the playbin.
GstElement* MakeSteadyFormatFilter();
