#include "media/detail/opening.h"

#include "media/detail/media_path.h"
#include "media/detail/midi_synth.h"
#include "media/detail/sinks.h"
#include "media/detail/steady_format.h"
#include "media/detail/subtitle_file.h"
#include "platform/mdk_error.h"
#include "platform/media_player.h"

#include <filesystem>
#include <malloc.h>
#include <optional>

namespace {

void OnElementSetup(GstElement*, GstElement* element, gpointer) {
  SetUpMidiSynth(element);
  SetUpAutomaticSoundSink(element);
}

GstElement* MakePlaybin(const std::string& path, const GstOutput& sound, const GstOutput& video) {
  GstElement* playbin = gst_element_factory_make("playbin", nullptr);
  if (playbin == nullptr)
    throw MdkError(CannotOpenMessage(path, "the media layer has no playbin element"));
  gst_object_ref_sink(playbin);
  if (sound.sink != nullptr)
    g_object_set(playbin, "audio-sink", sound.sink, nullptr);
  if (video.sink != nullptr)
    g_object_set(playbin, "video-sink", video.sink, nullptr);
  if (GstElement* filter = MakeSteadyFormatFilter())
    g_object_set(playbin, "audio-filter", filter, nullptr);
  if (IsStreamAddress(path)) {
    g_object_set(playbin, "uri", path.c_str(), nullptr);
  } else {
    gchar* uri = gst_filename_to_uri(path.c_str(), nullptr);
    g_object_set(playbin, "uri", uri, nullptr);
    g_free(uri);
  }
  // Han characters take the Japanese face that the program's window uses,
  // not whichever CJK face the desktop's fallback comes to first; the
  // desktop's fallback covers the other scripts.
  g_object_set(playbin, "subtitle-font-desc", "DejaVu Sans, IPAGothic 24", nullptr);
  // A stream has no folder to hold subtitles beside it.
  if (const std::optional<std::string> subtitles =
          IsStreamAddress(path) ? std::nullopt : SubtitleFileFor(path)) {
    gchar* subtitlesUri = gst_filename_to_uri(subtitles->c_str(), nullptr);
    g_object_set(playbin, "suburi", subtitlesUri, nullptr);
    g_free(subtitlesUri);
  }
  g_signal_connect(playbin, "element-setup", G_CALLBACK(OnElementSetup), nullptr);
  return playbin;
}

} // namespace

GstOpening MakeOpening(const std::string& path, bool windowed) {
  GstOpening opening;
  opening.sound = MakeOutput(GstOutputKind::Sound);
  try {
    opening.video = MakeOutput(GstOutputKind::Video);
    if (opening.video.sink == nullptr && windowed) {
      opening.window = std::make_unique<GstVideoWindow>();
      opening.video.sink = opening.window->Sink();
    }
  } catch (...) {
    if (opening.sound.sink != nullptr)
      gst_object_unref(gst_object_ref_sink(opening.sound.sink));
    throw;
  }
  opening.pipeline = MakePlaybin(path, opening.sound, opening.video);
  return opening;
}

QString WindowTitle(const std::string& path) {
  if (IsStreamAddress(path))
    return QString::fromStdString(path);
  return QString::fromLocal8Bit(std::filesystem::path(path).filename().string());
}

void TakeDown(GstElement* pipeline) {
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(pipeline);
  // What a media's decoders held goes back to the system, not only to the
  // allocator, so that a long evening of plays keeps the resident size flat.
  malloc_trim(0);
}
