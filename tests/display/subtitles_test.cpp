#include "display_server.h"
#include "media/gst_media_player.h"
#include "media/gst_runtime.h"
#include "support/media_fixtures.h"
#include "support/skip_missing.h"
#include "support/wait.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// The picture of the clips: dark, so that white text stands out, and long
// enough to toggle the text while it plays.
constexpr int kClipWidth = 320;
constexpr int kClipHeight = 240;
constexpr int kClipFrames = 150;
// A pixel this bright is the text's: the dark picture never comes near.
constexpr int kLitGray = 160;

// Subtitles over a video, looked at where they show: in the video window on
// an X server with a window manager, whose pixels the test reads back.
TEST(Subtitles, ShowOverTheVideoAndGoWhenTurnedOff) {
  const DisplayServer server(DisplayServer::Kind::X11, DisplayServer::Manager::Window);
  if (!server.Problem().isEmpty())
    MDK_SKIP_MISSING() << server.Problem().toStdString();
  const DisplayTestRun run = RunTestsOnDisplay(server, QStringLiteral("SubtitlesOnDisplay.*"));
  if (!run.problem.isEmpty())
    MDK_SKIP_MISSING() << run.problem.toStdString();
  EXPECT_TRUE(run.passed) << run.output.toStdString();
}

// The bright pixels in the lower third of a window, where subtitles sit.
struct LitText {
  int count = 0;
  QRect box;
};

LitText LitIn(QWindow* window) {
  const QImage picture = window->screen()->grabWindow(window->winId()).toImage();
  LitText lit;
  for (int y = picture.height() * 2 / 3; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (qGray(picture.pixel(x, y)) >= kLitGray) {
        ++lit.count;
        lit.box |= QRect(x, y, 1, 1);
      }
  return lit;
}

// Run by Subtitles, in a process whose Qt runs on the X server.
class SubtitlesOnDisplay : public ::testing::Test {
protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
      GTEST_SKIP() << "runs on an X server of its own, started by Subtitles";
    qunsetenv("MELLOWDECK_VIDEO_SINK");
    EnsureGstReady();
  }

  // A dark clip with a subtitle file beside it that shows the line from its
  // start to past its end. The subtitles' kind is told from their first 129
  // bytes, so later lines make up that length.
  std::string ClipWithSubtitles(const QString& name, const QByteArray& line) {
    const QString clip = dir_.filePath(name + QStringLiteral(".avi"));
    GstElement* pipeline = gst_parse_launch(
        QStringLiteral("videotestsrc pattern=black num-buffers=%1 ! "
                       "video/x-raw,width=%2,height=%3,framerate=10/1 ! jpegenc ! avimux ! "
                       "filesink location=\"%4\"")
            .arg(kClipFrames)
            .arg(kClipWidth)
            .arg(kClipHeight)
            .arg(clip)
            .toUtf8()
            .constData(),
        nullptr);
    EXPECT_TRUE(pipeline != nullptr && PlayToTheEnd(pipeline, 30 * GST_SECOND));
    if (pipeline != nullptr)
      gst_object_unref(pipeline);
    QFile subtitles(dir_.filePath(name + QStringLiteral(".srt")));
    EXPECT_TRUE(subtitles.open(QIODevice::WriteOnly));
    subtitles.write("1\n00:00:00,000 --> 00:10:00,000\n" + line + "\n\n");
    for (int cue = 2; cue < 6; ++cue)
      subtitles.write(
          QStringLiteral("%1\n00:20:0%1,000 --> 00:20:0%1,500\nline %1\n\n").arg(cue).toUtf8());
    return QFile::encodeName(clip).toStdString();
  }

  // Plays the clip and returns the window it came up in, once the server
  // shows it.
  QWindow* Play(GstMediaPlayer& player, const std::string& clip) {
    player.SetFileName(clip);
    EXPECT_NO_THROW(player.Open());
    player.Play();
    const QString title = QFileInfo(QFile::decodeName(clip.c_str())).fileName();
    QWindow* shown = nullptr;
    WaitFor(
        [&] {
          for (QWindow* window : QGuiApplication::topLevelWindows())
            if (window->isVisible() && window->isExposed() && window->title() == title)
              shown = window;
          return shown != nullptr;
        },
        10000);
    return shown;
  }

  QTemporaryDir dir_;
};

// The line beside the clip shows over its picture; turned off, it goes at
// once, stays off for the next clip, and comes back when turned on. A
// Japanese line is drawn in a face that has its characters: 一 and ー are
// each one level stroke, so the line is a thin bar, where a face without them
// would draw boxes with the characters' codes as tall as the text.
TEST_F(SubtitlesOnDisplay, ShowGoAndComeBackInAnyScript) {
  const std::string clip = ClipWithSubtitles(QStringLiteral("clip"), "SUBTITLES ON");
  const std::string japanese =
      ClipWithSubtitles(QStringLiteral("夜の歌"), QStringLiteral("一ー一ー").toUtf8());
  GstMediaPlayer player;

  QWindow* window = Play(player, clip);
  ASSERT_NE(window, nullptr) << "no window came up for the video";
  EXPECT_TRUE(WaitFor([&] { return LitIn(window).count > 50; }, 10000))
      << "the subtitle never showed";
  QTest::keyClick(window, Qt::Key_V);
  EXPECT_FALSE(player.SubtitlesShown()) << "V in the video window turns them off";
  EXPECT_TRUE(WaitFor([&] { return LitIn(window).count == 0; }, 10000))
      << "the subtitle stayed when turned off";

  window = Play(player, japanese);
  ASSERT_NE(window, nullptr) << "no window came up for the second video";
  ASSERT_TRUE(WaitFor([&] { return player.Position() > 1500; }, 10000));
  EXPECT_EQ(LitIn(window).count, 0) << "turned off, the subtitles of the next clip showed";

  player.SetSubtitlesShown(true);
  LitText lit;
  EXPECT_TRUE(WaitFor(
      [&] {
        lit = LitIn(window);
        return lit.count > 20;
      },
      10000))
      << "the Japanese line never showed";
  EXPECT_GT(lit.box.width(), 10 * lit.box.height())
      << "the Japanese line is " << lit.box.width() << " by " << lit.box.height()
      << " pixels: drawn as boxes, not as its characters";
}

} // namespace
