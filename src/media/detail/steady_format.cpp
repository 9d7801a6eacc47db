#include "media/detail/steady_format.h"

namespace {

// The first format that reaches the capsfilter becomes its only one.
GstPadProbeReturn HoldFirstFormat(GstPad*, GstPadProbeInfo* info, gpointer capsfilter) {
  GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
  if (GST_EVENT_TYPE(event) != GST_EVENT_CAPS)
    return GST_PAD_PROBE_OK;
  GstCaps* caps = nullptr;
  gst_event_parse_caps(event, &caps);
  g_object_set(capsfilter, "caps", caps, nullptr);
  return GST_PAD_PROBE_REMOVE;
}

} // namespace

GstElement* MakeSteadyFormatFilter() {
  // The decoders hand on a frame at a time, some 26 ms of an MP3: joined
  // into blocks of 200 ms, the output and the sound server's client handle
  // a few blocks a second instead of dozens of frames, which halves the work
  // of playing. A seek drops the block begun; a new file and the end send it on.
  GstElement* bin =
      gst_parse_bin_from_description("audioconvert ! audioresample ! capsfilter name=steady"
                                     " ! audiobuffersplit output-buffer-duration=1/5",
                                     TRUE, nullptr);
  if (bin == nullptr)
    return nullptr;
  GstElement* capsfilter = gst_bin_get_by_name(GST_BIN(bin), "steady");
  GstPad* pad = gst_element_get_static_pad(capsfilter, "sink");
  gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, HoldFirstFormat, capsfilter, nullptr);
  gst_object_unref(pad);
  gst_object_unref(capsfilter);
  return bin;
}
