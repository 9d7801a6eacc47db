#include "platform/legible_faces.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Whether the "m" that the font draws shows its strokes apart: along the row
// through its middle, ink and paper alternate at least five times.
bool StrokesApart(const QFont& font) {
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(10, 20, QStringLiteral("m"));
  painter.end();
  const int middle = 20 - QFontMetrics(font).xHeight() / 2;
  int changes = 0;
  bool ink = false;
  for (int x = 0; x < image.width(); ++x) {
    const bool here = qGray(image.pixel(x, middle)) < 128;
    changes += here != ink;
    ink = here;
  }
  return changes >= 5;
}

// Under a Japanese locale the menus and dialogs draw their Latin letters
// apart; elsewhere the desktop's own face is left as it is.
TEST(LegibleFaces, AJapaneseDesktopsMenusDrawTheirLettersApart) {
  const QFont desktops = QApplication::font();
  UseLegibleFaces(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(QApplication::font(), desktops);
  UseLegibleFaces(QLocale(QLocale::Japanese, QLocale::Japan));
  EXPECT_TRUE(StrokesApart(QApplication::font())) << QApplication::font().family().toStdString();
  QApplication::setFont(desktops);
}

} // namespace
