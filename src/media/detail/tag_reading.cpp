#include "media/detail/tag_reading.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

// A text longer than this is no title anybody reads, and a stream could send
// megabytes of it to every place that shows one.
constexpr std::size_t kLongestText = 1024;

// The first kLongestText bytes, backed off to the start of a character.
std::string Bounded(const char* text) {
  std::string bounded(text);
  if (bounded.size() <= kLongestText)
    return bounded;
  std::size_t end = kLongestText;
  while (end > 0 && (static_cast<unsigned char>(bounded[end]) & 0xC0) == 0x80)
    --end;
  bounded.resize(end);
  return bounded;
}

void MergeString(const GstTagList* list, const char* tag, std::string& field) {
  gchar* value = nullptr;
  if (gst_tag_list_get_string(list, tag, &value) && value != nullptr)
    field = Bounded(value);
  g_free(value);
}

// A picture larger than this is no cover a desktop shows, and keeping it
// would cost its size several times over (the tags, the file for the
// desktop's media controls).
constexpr gsize kLargestCover = 16 * 1024 * 1024;

// "image-type" holds the picture's role as an enum of the tag library; 3 is
// the front cover in it, as in ID3 and FLAC.
constexpr int kFrontCover = 3;

bool IsFrontCover(GstSample* sample) {
  const GstStructure* info = gst_sample_get_info(sample);
  const GValue* type = info != nullptr ? gst_structure_get_value(info, "image-type") : nullptr;
  return type != nullptr && G_VALUE_HOLDS_ENUM(type) && g_value_get_enum(type) == kFrontCover;
}

void MergeCover(const GstTagList* list, MediaTags& tags) {
  GstSample* chosen = nullptr;
  for (guint i = 0; i < gst_tag_list_get_tag_size(list, GST_TAG_IMAGE); ++i) {
    GstSample* sample = nullptr;
    if (!gst_tag_list_get_sample_index(list, GST_TAG_IMAGE, i, &sample))
      continue;
    if (chosen == nullptr || (IsFrontCover(sample) && !IsFrontCover(chosen)))
      std::swap(chosen, sample);
    if (sample != nullptr)
      gst_sample_unref(sample);
  }
  if (chosen == nullptr)
    return;
  GstBuffer* buffer = gst_sample_get_buffer(chosen);
  const GstCaps* caps = gst_sample_get_caps(chosen);
  GstMapInfo map;
  if (buffer != nullptr && gst_buffer_get_size(buffer) > kLargestCover) {
    tags.cover.reset();
    tags.coverType.clear();
  } else if (buffer != nullptr && caps != nullptr && gst_caps_get_size(caps) > 0 &&
             gst_buffer_map(buffer, &map, GST_MAP_READ)) {
    tags.cover =
        std::make_shared<const std::string>(reinterpret_cast<const char*>(map.data), map.size);
    tags.coverType = gst_structure_get_name(gst_caps_get_structure(caps, 0));
    gst_buffer_unmap(buffer, &map);
  }
  gst_sample_unref(chosen);
}

} // namespace

void MergeTags(const GstTagList* list, MediaTags& tags) {
  MergeString(list, GST_TAG_TITLE, tags.title);
  MergeString(list, GST_TAG_ARTIST, tags.artist);
  MergeString(list, GST_TAG_ALBUM, tags.album);
  MergeString(list, GST_TAG_ORGANIZATION, tags.station);
  guint track = 0;
  if (gst_tag_list_get_uint(list, GST_TAG_TRACK_NUMBER, &track))
    tags.trackNumber = track;
  MergeCover(list, tags);
}
