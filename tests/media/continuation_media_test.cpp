#include "fixture_files.h"
#include "media/gst_media_player.h"
#include "support/captured_log.h"
#include "support/control/controller_fixture.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

constexpr int kPlayBoundMs = 10000;

QByteArray NameOf(const std::string& path) {
  return QFileInfo(QString::fromStdString(path)).fileName().toLocal8Bit();
}

// The controller on the real media layer, across a switch without a gap: a
// short file is read whole while it opens, so its successor is handed on at
// once, and every edit of the list comes after that.
class ContinuationOnTheMediaEngine : public ControllerTest {
protected:
  ContinuationOnTheMediaEngine() {
    QLoggingCategory::setFilterRules(QStringLiteral("mellowdeck.media.debug=true"));
    Rebuild(media, false);
  }
  bool HandedOn(const std::string& path) const {
    return lines.Lines()
               .filter(QStringLiteral("going on without a gap with"))
               .filter(QString::fromStdString(path))
               .size() > 0;
  }

  CapturedLog lines;
  GstMediaPlayer media;
};

// The entry after the playing one removed once its file was handed on: the
// file that plays next and the name shown are the one the list leads to now,
// and the removed one is not what is shown while it plays.
TEST_F(ContinuationOnTheMediaEngine, WhatIsNamedIsWhatPlaysAfterAnEdit) {
  const std::string first = FixtureFile(MediaFormat::Wav).path;
  const std::string removed = FixtureFile(MediaFormat::Flac).path;
  const std::string after = FixtureFile(MediaFormat::OggVorbis).path;
  SetList({"<autoplay>", ' ' + QByteArray::fromStdString(first),
           ' ' + QByteArray::fromStdString(removed), ' ' + QByteArray::fromStdString(after)},
          1);
  control->SetContinuousPlay(true);
  control->Perform([this] { control->PlayStep(0); });
  ASSERT_TRUE(WaitFor([&] { return HandedOn(removed); }, kPlayBoundMs));

  control->Perform([this] { TheList().Delete(2); });
  QCoreApplication::processEvents();
  ASSERT_TRUE(
      WaitFor([&] { return control->State().CurrentTitle() != NameOf(first); }, kPlayBoundMs));
  EXPECT_EQ(control->State().CurrentTitle(), NameOf(after));
  EXPECT_EQ(NameOf(media.FileName()), NameOf(after)) << "what plays is what is named";
  EXPECT_EQ(control->State().Tray(), TrayState::Playing);
  control->Finish();
}

} // namespace
