/*
 * Runs the build's cmake script check_layer_includes.cmake as a child process on a single source
 * file in a temporary tree. SetUp creates empty headers for the window, the controller layer and
 * the media-controls layer. Passes writes the given include lines into src/mpris/checked.cpp, runs
 * the script with the mdk_mpris layer's settings and reports whether it exited normally with code
 * 0. Includes of headers in the allowed folders and of system headers must pass; including the
 * top-level window header, in either quote form, or ui_Mdkmain.h must fail with a message that
 * names the layer.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The build's check that no layer includes a header of a layer above it, run
// as the build runs it, on one source file in a tree shaped like ours.
class LayerCheck : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(root.isValid());
    // The headers are created empty; the check looks only at their place in the tree.
    for (const char* header :
         {"Mdkmain.h", "control/player_controller.h", "mpris/mpris_player.h"}) {
      const QString path = root.filePath(QStringLiteral("src/") + header);
      QDir().mkpath(QFileInfo(path).absolutePath());
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
  }

  // Whether the check lets a source of the media controls' layer through.
  bool Passes(const QByteArray& includes, QString* output = nullptr) {
    const QString source = root.filePath(QStringLiteral("src/mpris/checked.cpp"));
    QFile file(source);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(includes);
    file.close();
    QProcess cmake;
    // ALLOWED matches an include path relative to src that is one of four lower layers followed by
    // a single file name, so control/player_controller.h passes and the top-level Mdkmain.h does
    // not. STAMP names a file inside the temporary tree.
    cmake.start(QStringLiteral("cmake"),
                {QStringLiteral("-DLAYER=mdk_mpris"),
                 QStringLiteral("-DALLOWED=^(platform|rules|control|mpris)/[^/]+$"),
                 QStringLiteral("-DSTAMP=") + root.filePath(QStringLiteral("stamp")),
                 QStringLiteral("-DSOURCE_ROOT=") + root.filePath(QStringLiteral("src")),
                 QStringLiteral("-DSOURCES=") + source, QStringLiteral("-P"),
                 QStringLiteral(MDK_SOURCE_DIR "/cmake/check_layer_includes.cmake")});
    // Waits up to 30 seconds for cmake to finish.
    EXPECT_TRUE(cmake.waitForFinished(30000));
    if (output)
      *output = QString::fromLocal8Bit(cmake.readAllStandardError());
    // A crash or a timeout counts as a failure, just like a nonzero exit code.
    return cmake.exitStatus() == QProcess::NormalExit && cmake.exitCode() == 0;
  }

  QTemporaryDir root;
};

// The refused cases cover both quote forms, extra spaces around # and include, and a trailing
// comment.
TEST_F(LayerCheck, RefusesAnUpwardIncludeInEitherForm) {
  const struct {
    const char* include;
    bool passes;
  } cases[] = {
      {"#include \"control/player_controller.h\"\n", true},
      {"#include <control/player_controller.h>\n", true},
      {"#include <QString>\n#include <vector>\n", true},
      {"#include \"Mdkmain.h\"\n", false},
      {"#include <Mdkmain.h>\n", false},
      {"  #  include   <Mdkmain.h>  // the window\n", false},
      {"#include <ui_Mdkmain.h>\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.include);
    QString output;
    EXPECT_EQ(Passes(c.include, &output), c.passes) << output.toStdString();
    if (!c.passes) {
      // A refusal must also say which layer was crossed, not merely fail.
      EXPECT_TRUE(output.contains(QStringLiteral("above the mdk_mpris layer")))
          << output.toStdString();
    }
  }
}

} // namespace
