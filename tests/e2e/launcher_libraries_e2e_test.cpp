#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The libraries of the C and C++ runtime, which every program of ours loads
// anyway (the loader's own name differs from one machine to the next).
const QRegularExpression kRuntime(
    QStringLiteral("^(libc|libm|libdl|libpthread|librt|libstdc\\+\\+|libgcc_s|libatomic)\\.so"
                   "(\\.[0-9]+)*$|^ld-.*\\.so(\\.[0-9]+)*$"));

// A second launch ends before the player module is loaded, so whatever the
// launcher itself needs is loaded on every launch. One use of a Qt or GLib
// symbol in a file the launcher links (a Qt header's version tag is enough)
// puts the toolkit there, and the program would still work, only slower.
TEST(LauncherLibraries, AreOnlyTheCAndCppRuntime) {
  QProcess readelf;
  // Its labels are translated in other locales.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
  readelf.setProcessEnvironment(environment);
  readelf.start(QStringLiteral("readelf"), {"--dynamic", "--wide", MDK_BINARY});
  ASSERT_TRUE(readelf.waitForStarted()) << "readelf (binutils) could not be started";
  ASSERT_TRUE(readelf.waitForFinished(30000)) << "readelf did not end";
  ASSERT_EQ(readelf.exitCode(), 0) << readelf.readAllStandardError().toStdString();
  const QString dynamic = QString::fromUtf8(readelf.readAllStandardOutput());

  QStringList needed;
  const QRegularExpression entry(QStringLiteral("\\(NEEDED\\)\\s+Shared library: \\[([^\\]]+)\\]"));
  for (const QRegularExpressionMatch& match : entry.globalMatch(dynamic))
    needed << match.captured(1);
  // Every program needs the C library: without it, the reading went wrong
  // and an empty list would pass for a clean one.
  ASSERT_TRUE(needed.contains(QStringLiteral("libc.so.6"))) << dynamic.toStdString();

  for (const QString& library : needed)
    EXPECT_TRUE(kRuntime.match(library).hasMatch())
        << MDK_BINARY " needs " << library.toStdString()
        << ", which every launch would load; it needs: " << needed.join(u' ').toStdString();
}

} // namespace
