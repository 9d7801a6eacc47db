/*
 * Tells whether a picture moves: PlaysVideo reads a playbin's n-video count, and FileHoldsVideo
 * probes the file with a time-bounded discoverer.
 */
#include "media/detail/stream_kinds.h"

#include <gst/pbutils/pbutils.h>
#include <memory>

namespace {

// Deleter that drops one GObject reference, for the owning pointers below.
template <typename T> struct Unref {
  void operator()(T* object) const { g_object_unref(object); }
};

} // namespace

bool PlaysVideo(GstElement* playbin) {
  gint videos = 0;
  g_object_get(playbin, "n-video", &videos, nullptr);
  return videos > 0;
}

std::optional<bool> FileHoldsVideo(const std::string& path, std::chrono::milliseconds bound) {
  const std::unique_ptr<GstDiscoverer, Unref<GstDiscoverer>> discoverer(gst_discoverer_new(
      std::chrono::duration_cast<std::chrono::nanoseconds>(bound).count(), nullptr));
  if (!discoverer)
    return std::nullopt;
  gchar* uri = gst_filename_to_uri(path.c_str(), nullptr);
  if (uri == nullptr)
    return std::nullopt;
  const std::unique_ptr<GstDiscovererInfo, Unref<GstDiscovererInfo>> info(
      gst_discoverer_discover_uri(discoverer.get(), uri, nullptr));
  g_free(uri);
  // Any result but OK, such as a timeout or a failure, gives nothing rather than false.
  if (!info || gst_discoverer_info_get_result(info.get()) != GST_DISCOVERER_OK)
    return std::nullopt;
  bool moving = false;
  GList* videos = gst_discoverer_info_get_video_streams(info.get());
  // A single stream that is not an image is enough; a file whose only picture is a cover gives
  // false.
  for (GList* item = videos; item != nullptr; item = item->next)
    if (!gst_discoverer_video_info_is_image(GST_DISCOVERER_VIDEO_INFO(item->data)))
      moving = true;
  gst_discoverer_stream_info_list_free(videos);
  return moving;
}
