#pragma once

#include <gst/gst.h>
#include <optional>
#include <string>

// The subtitles shown over a video: the file beside it with its name and the
// first of .srt, .ass, .ssa, .vtt and .sub that is there. Nothing for a file
// without a moving picture, whose playbin is not given text that it could
// only wait for, nor where no such file is there. The file's streams are read
// only when subtitles lie beside it, so that a sound costs no more to open.
std::optional<std::string> SubtitleFileFor(const std::string& path);

// Shows or hides the text over the picture, the file's own subtitles and
// those beside it alike; a playing media follows within a few frames.
void ShowSubtitles(GstElement* playbin, bool shown);
