#include "Help.h"
#include "platform/pictures.h"
#include "support/form_fixture.h"

#include <QFile>
#include <QImage>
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

QImage Rendered(int width, const char* folder = ":/icons/form") {
  return PicturePixmap(QStringLiteral("%1/%2.png").arg(QLatin1String(folder)).arg(width)).toImage();
}

// A picture's sizes are read as they are drawn; each request gets the size
// the toolkit would have chosen among them all.
TEST(PictureIconTest, EachRequestGetsTheSizeThatFitsIt) {
  const QIcon icon = PictureIcon(QStringLiteral(":/icons/form"));
  ASSERT_FALSE(icon.isNull());
  EXPECT_EQ(icon.availableSizes(),
            (QList<QSize>{{16, 16}, {22, 22}, {24, 24}, {32, 32}, {48, 48}, {64, 64}}));
  const struct {
    int asked;
    int read;
  } cases[] = {{16, 16}, {24, 24}, {32, 32}, {64, 64}, {200, 64}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    EXPECT_EQ(icon.actualSize(QSize(c.asked, c.asked)), QSize(c.read, c.read));
    EXPECT_EQ(icon.pixmap(c.asked).toImage().convertToFormat(QImage::Format_ARGB32),
              Rendered(c.read).convertToFormat(QImage::Format_ARGB32));
  }
  // Between two sizes, the larger one is drawn down to what was asked.
  EXPECT_EQ(icon.pixmap(20).size(), QSize(20, 20));
}

TEST(PictureIconTest, OtherModesAreDrawnFromTheSameSize) {
  const QIcon icon = PictureIcon(QStringLiteral(":/glyphs/04_start"));
  const QImage normal = icon.pixmap(16).toImage();
  const QImage disabled = icon.pixmap(QSize(16, 16), QIcon::Disabled).toImage();
  EXPECT_EQ(disabled.size(), QSize(16, 16));
  EXPECT_NE(disabled, normal);
}

TEST(PictureIconTest, AFolderWithoutPicturesIsAnEmptyIcon) {
  EXPECT_TRUE(PictureIcon(QStringLiteral(":/no/such/picture")).isNull());
}

} // namespace
