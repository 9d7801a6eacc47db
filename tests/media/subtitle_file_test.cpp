#include "fixture_files.h"
#include "media/detail/opening.h"
#include "media/gst_runtime.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gst/gst.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The file the playbin of a media shows as subtitles, by its name; empty for
// none.
std::string ShownSubtitles(const std::string& media) {
  const GstOpening opening = MakeOpening(media, false);
  gchar* uri = nullptr;
  g_object_get(opening.pipeline, "suburi", &uri, nullptr);
  std::string shown;
  if (uri != nullptr) {
    gchar* path = g_filename_from_uri(uri, nullptr, nullptr);
    shown = path != nullptr ? QFileInfo(QString::fromUtf8(path)).fileName().toStdString() : uri;
    g_free(path);
  }
  g_free(uri);
  TakeDown(opening.pipeline);
  return shown;
}

// The subtitles beside a video are the file with its name and the first
// suffix found in the order .srt, .ass, .ssa, .vtt, .sub; a sound is given
// none, whatever lies beside it.
TEST(SubtitleFileTest, TheFileBesideAVideoWithItsNameIsShown) {
  EnsureGstReady();
  const struct {
    const char* what;
    MediaFormat format;
    std::vector<const char*> beside;
    std::string shown;
  } cases[] = {
      {"srt", MediaFormat::Avi, {"clip.srt"}, "clip.srt"},
      {"ass", MediaFormat::Avi, {"clip.ass"}, "clip.ass"},
      {"ssa", MediaFormat::Avi, {"clip.ssa"}, "clip.ssa"},
      {"vtt", MediaFormat::Avi, {"clip.vtt"}, "clip.vtt"},
      {"sub", MediaFormat::Avi, {"clip.sub"}, "clip.sub"},
      {"srt before the others", MediaFormat::Avi, {"clip.sub", "clip.vtt", "clip.srt"}, "clip.srt"},
      {"ass before ssa", MediaFormat::Avi, {"clip.ssa", "clip.ass"}, "clip.ass"},
      {"vtt before sub", MediaFormat::Avi, {"clip.sub", "clip.vtt"}, "clip.vtt"},
      {"none", MediaFormat::Avi, {}, ""},
      {"only other names", MediaFormat::Avi, {"other.srt", "clip.avi.srt", "clip.txt"}, ""},
      {"a sound", MediaFormat::Wav, {"clip.srt"}, ""},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    QTemporaryDir dir;
    const QString media =
        dir.filePath(QStringLiteral("clip.") + QString::fromStdString(FormatName(test.format)));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(FixtureFile(test.format).path), media));
    for (const char* name : test.beside) {
      QFile file(dir.filePath(QString::fromUtf8(name)));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("1\n00:00:00,000 --> 00:00:01,000\nline\n\n");
    }
    EXPECT_EQ(ShownSubtitles(QFile::encodeName(media).toStdString()), test.shown);
  }
}

} // namespace
