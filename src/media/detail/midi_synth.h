#pragma once

#include <gst/gst.h>

// Gives a MIDI synthesiser that playback creates our sound font and gain, and
// a limiter on its output that keeps a busy file below full scale; any other
// element is left alone.
void SetUpMidiSynth(GstElement* element);
