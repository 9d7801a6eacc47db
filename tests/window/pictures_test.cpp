#include "Help.h"
#include "support/form_fixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The image plug-ins and the SVG renderer that this process has mapped.
QStringList PictureLibraries() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly))
    return {QStringLiteral("/proc/self/maps cannot be read")};
  const QRegularExpression library(
      QStringLiteral("\\S*(imageformats/|iconengines/|libQt6Svg)\\S*"));
  QStringList found;
  for (const QRegularExpressionMatch& match :
       library.globalMatch(QString::fromUtf8(maps.readAll())))
    if (!found.contains(match.captured(0)))
      found << match.captured(0);
  return found;
}

// The window, its tray icons and the manual are drawn from PNGs that the
// toolkit reads itself. One picture read as any image (with its format left
// to be detected) maps every image plug-in installed, and an SVG maps the
// renderer, for the whole run.
TEST_F(FormTest, PicturesAreDrawnWithoutImagePluginsOrAnSvgRenderer) {
  form->FormCreate({});
  TForm2 manual(programDir.path());
  form->show();
  manual.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&manual));
  EXPECT_FALSE(form->windowIcon().isNull());
  const QStringList mapped = PictureLibraries();
  EXPECT_TRUE(mapped.isEmpty()) << mapped.join(u' ').toStdString();
}

} // namespace
