#include "fixture_files.h"
#include "media/gst_media_player.h"
#include "media/gst_runtime.h"
#include "support/control/controller_fixture.h"
#include "support/environment_override.h"
#include "support/media_fixtures.h"
#include "support/skip_missing.h"
#include "support/sound_server.h"
#include "support/wait.h"

#include <QTemporaryDir>
#include <cstring>
#include <gst/gst.h>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr int kBoundMs = 15000;

// The sound server dies while continuous play goes on, and comes back: the
// files that follow play into the sink that drops everything meanwhile, and
// the sound returns with the next file that opens once the server is back.
class OutputReturnTest : public ControllerTest {
protected:
  void SetUp() override {
    if (!server.Problem().isEmpty())
      MDK_SKIP_MISSING() << server.Problem().toStdString();
    EnsureGstReady();
    // Only the sound server's own sink is chosen: a machine's sound card
    // would play what the test waits to hear from the server.
    GList* sinks = gst_element_factory_list_get_elements(
        GST_ELEMENT_FACTORY_TYPE_SINK | GST_ELEMENT_FACTORY_TYPE_MEDIA_AUDIO, GST_RANK_NONE);
    for (GList* item = sinks; item != nullptr; item = item->next) {
      auto* feature = GST_PLUGIN_FEATURE(item->data);
      if (std::strcmp(gst_plugin_feature_get_name(feature), "pulsesink") == 0)
        continue;
      demoted.emplace_back(GST_PLUGIN_FEATURE(gst_object_ref(feature)),
                           gst_plugin_feature_get_rank(feature));
      gst_plugin_feature_set_rank(feature, GST_RANK_NONE);
    }
    gst_plugin_feature_list_free(sinks);
    Rebuild(media, false);
  }
  void TearDown() override {
    control.reset();
    for (auto [feature, rank] : demoted) {
      gst_plugin_feature_set_rank(feature, rank);
      gst_object_unref(feature);
    }
  }

  SoundServer server;
  EnvironmentOverride pulse{"PULSE_SERVER", server.Address()};
  EnvironmentOverride automatic{"MELLOWDECK_AUDIO_SINK", ""};
  std::vector<std::pair<GstPluginFeature*, guint>> demoted;
  GstMediaPlayer media;
  int titles = 0;
};

// Long enough that each file is handed on to the next one while it plays.
std::string WriteTone(const QTemporaryDir& dir, int frequency) {
  const std::string path = dir.filePath(QStringLiteral("%1.wav").arg(frequency)).toStdString();
  GstElement* pipeline = gst_parse_launch(
      ("audiotestsrc num-buffers=100 samplesperbuffer=1024 freq=" + std::to_string(frequency) +
       " ! audio/x-raw,rate=44100 ! wavenc ! filesink location=" + path)
          .c_str(),
      nullptr);
  EXPECT_TRUE(pipeline != nullptr && PlayToTheEnd(pipeline, 10 * GST_SECOND));
  gst_object_unref(pipeline);
  return path;
}

TEST_F(OutputReturnTest, SoundReturnsByTheNextFileAfterTheServerCameBack) {
  const QTemporaryDir dir;
  std::vector<QByteArray> entries{"<autoplay>"};
  for (int frequency : {330, 440, 550, 660, 770})
    entries.push_back(' ' + QByteArray::fromStdString(WriteTone(dir, frequency)));
  SetList(entries, 1);
  control->SetContinuousPlay(true);
  QObject::connect(&control->State(), &PlayerState::Changed, [this](PlayerState::Change what) {
    if (what == PlayerState::Change::Title)
      ++titles;
  });
  control->Perform([this] { control->PlayStep(0); });
  ASSERT_TRUE(WaitFor([&] { return media.Position() > 200; }, kBoundMs));

  // The file that plays breaks off; the next one opens without the server
  // and plays into the sink that drops everything.
  server.Kill();
  const int before = titles;
  ASSERT_TRUE(WaitFor([&] { return titles > before; }, kBoundMs))
      << "continuous play did not go on without the server";
  ASSERT_TRUE(server.Start());
  server.StartRecording();
  const int back = titles;
  ASSERT_TRUE(WaitFor([&] { return titles >= back + 2; }, kBoundMs));
  ASSERT_TRUE(WaitFor([&] { return media.Position() > 500; }, kBoundMs));
  const std::vector<std::int16_t> heard = server.StopRecording();
  EXPECT_GE(LongestSilenceMs(heard), 0) << "nothing was heard after the server came back";
  EXPECT_EQ(Entries(), entries) << "no entry was marked failed";
}

} // namespace
