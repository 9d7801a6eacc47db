#include "media/detail/subtitle_file.h"

#include "media/detail/stream_kinds.h"
#include "platform/log_categories.h"

#include <array>
#include <chrono>
#include <filesystem>

namespace {

// In the order they are looked for: the first one there is shown.
constexpr std::array kSuffixes{".srt", ".ass", ".ssa", ".vtt", ".sub"};

// How long the streams of a file with subtitles beside it may take to read.
constexpr std::chrono::milliseconds kKindBound{1000};

std::optional<std::string> SubtitleFileBeside(const std::string& path) {
  std::filesystem::path candidate(path);
  for (const char* suffix : kSuffixes) {
    candidate.replace_extension(suffix);
    // One that cannot be looked at is one that is not there.
    std::error_code error;
    if (std::filesystem::is_regular_file(candidate, error))
      return candidate.string();
  }
  return std::nullopt;
}

} // namespace

std::optional<std::string> SubtitleFileFor(const std::string& path) {
  std::optional<std::string> beside = SubtitleFileBeside(path);
  if (!beside)
    return std::nullopt;
  if (const std::optional<bool> video = FileHoldsVideo(path, kKindBound); video != true) {
    qCDebug(MediaLog) << "the subtitles" << beside->c_str() << "are not shown:" << path.c_str()
                      << (video ? "holds no picture" : "was not read in time");
    return std::nullopt;
  }
  return beside;
}

void ShowSubtitles(GstElement* playbin, bool shown) {
  // The playbin's flags are a type of its own, not in its headers: the text
  // flag is found by its name.
  GParamSpec* flagsProperty = g_object_class_find_property(G_OBJECT_GET_CLASS(playbin), "flags");
  const GFlagsValue* text =
      g_flags_get_value_by_nick(G_PARAM_SPEC_FLAGS(flagsProperty)->flags_class, "text");
  guint flags = 0;
  g_object_get(playbin, "flags", &flags, nullptr);
  flags = shown ? flags | text->value : flags & ~text->value;
  g_object_set(playbin, "flags", flags, nullptr);
}
