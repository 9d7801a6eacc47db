/*
 * Checks that text stays readable under a dark application palette and that the tray icons stand
 * out on dark and light panels, both measured with one contrast function. The first test swaps in
 * a dark palette, rebuilds the window, builds the manual window, then reads the colours each
 * widget actually ends up with and compares each text colour with its background. The second
 * paints each icon over a flat panel colour and counts how many of its opaque pixels differ enough
 * from the panel.
 */
#include "Help.h"
#include "support/form_fixture.h"
#include "tray/tray_icons.h"

#include <QApplication>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <cmath>

namespace {

// Contrast ratio of two colours as the accessibility guidelines define it.
double Contrast(const QColor& a, const QColor& b) {
  // Relative luminance is a weighted sum of the linearised channels, with green weighted most:
  // white gives 1.0 and black 0.0.
  const auto luminance = [](const QColor& colour) {
    const auto linear = [](double channel) {
      // Each 0..1 channel is expanded from its gamma-encoded value, with a straight-line part at
      // the dark end so that small values do not go through the power curve.
      return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
  };
  const double la = luminance(a);
  const double lb = luminance(b);
  // The 0.05 offset keeps the ratio finite for black, and max over min makes argument order
  // irrelevant. White on black gives (1 + 0.05) / (0 + 0.05) = 21, and equal colours give 1.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette DarkPalette() {
  QPalette dark;
  dark.setColor(QPalette::Window, QColor(53, 53, 53));
  dark.setColor(QPalette::WindowText, Qt::white);
  dark.setColor(QPalette::Base, QColor(35, 35, 35));
  dark.setColor(QPalette::Text, Qt::white);
  dark.setColor(QPalette::Button, QColor(53, 53, 53));
  dark.setColor(QPalette::ButtonText, Qt::white);
  dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
  dark.setColor(QPalette::HighlightedText, Qt::white);
  // In the Inactive group the selection turns grey with light grey text, so the selection of an
  // unfocused window is checked against these colours.
  dark.setColor(QPalette::Inactive, QPalette::Highlight, QColor(60, 60, 60));
  dark.setColor(QPalette::Inactive, QPalette::HighlightedText, QColor(200, 200, 200));
  return dark;
}

class DarkThemeTest : public FormTest {};

// The window's fixed colours keep their texts readable under a dark theme:
// the list's entries, its selection in an active and an inactive window, and
// the manual's text, each at least 4.5:1 in the colours the widgets use.
TEST_F(DarkThemeTest, TextOnFixedColoursStaysReadable) {
  const QPalette saved = QApplication::palette();
  // The guard puts the old palette back even when an assertion leaves the test early, so later
  // tests do not run under the dark theme.
  const auto restore = qScopeGuard([&] { QApplication::setPalette(saved); });
  QApplication::setPalette(DarkPalette());
  // The window is rebuilt after the palette changes so that it is created under the dark theme.
  Rebuild();
  TForm2 manual(programDir.path());
  // Polishing applies the style and palette now, so the palettes read below are the ones the
  // widgets paint with.
  manual.ensurePolished();
  FindIn<QPlainTextEdit>(manual, "Memo1")->ensurePolished();

  // The widget's own palette is read, not DarkPalette(), so any colours the window fixes for
  // itself are what gets measured.
  const QPalette list = ListView()->palette();
  const QPalette memo = FindIn<QPlainTextEdit>(manual, "Memo1")->palette();
  struct Pair {
    const char* what;
    QColor text, background;
  } const pairs[] = {
      {"list entry", list.color(QPalette::Active, QPalette::Text),
       list.color(QPalette::Active, QPalette::Base)},
      {"selected entry", list.color(QPalette::Active, QPalette::HighlightedText),
       list.color(QPalette::Active, QPalette::Highlight)},
      {"selected entry, window inactive", list.color(QPalette::Inactive, QPalette::HighlightedText),
       list.color(QPalette::Inactive, QPalette::Highlight)},
      {"selection against the list", list.color(QPalette::Inactive, QPalette::Highlight),
       list.color(QPalette::Inactive, QPalette::Base)},
      {"manual text", memo.color(QPalette::Text), memo.color(QPalette::Base)},
  };
  for (const Pair& pair : pairs)
    EXPECT_GE(Contrast(pair.text, pair.background), 4.5)
        << pair.what << ": " << pair.text.name().toStdString() << " on "
        << pair.background.name().toStdString();
  // The list keeps its fixed green base under any theme, so the list-entry pair above is text on
  // that green.
  EXPECT_EQ(list.color(QPalette::Base), QColor(11, 230, 44)) << "the list keeps its green";
}

// A tray icon reads on a panel when most of its shape stands out from it, on
// a dark panel and on a light one.
TEST(TrayIconOnPanels, EveryStateIconStandsOutOnDarkAndLightPanels) {
  // Icons are rendered at 22 pixels, a size a panel might use.
  constexpr int kSize = 22;
  for (const char* name : {"MAINICON", "ICON1", "icon2", "ICON3"}) {
    const QImage icon =
        LoadIconResource(name).pixmap(kSize).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(icon.isNull()) << name;
    // The two panels are a near-black and a near-white grey.
    for (const QColor panel : {QColor(0x20, 0x20, 0x20), QColor(0xe0, 0xe0, 0xe0)}) {
      QImage shown(icon.size(), QImage::Format_RGB32);
      shown.fill(panel);
      // drawImage blends the icon by its alpha over the filled panel, and the RGB32 target leaves
      // every pixel opaque.
      QPainter(&shown).drawImage(0, 0, icon);
      int shape = 0;
      int standsOut = 0;
      for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x) {
          // Pixels under half opacity are not counted as part of the icon's shape.
          if (qAlpha(icon.pixel(x, y)) < 128)
            continue;
          ++shape;
          standsOut += Contrast(shown.pixelColor(x, y), panel) >= 3.0;
        }
      // An icon with no opaque pixel would pass the percentage check as 0 of 0, so it fails here
      // first.
      ASSERT_GT(shape, 0) << name;
      // Integer form of 40 percent: with 200 shape pixels, at least 80 must reach a ratio of 3.0
      // against the panel.
      EXPECT_GE(standsOut * 100, shape * 40) << name << " on " << panel.name().toStdString() << ": "
                                             << standsOut << " of " << shape << " pixels stand out";
    }
  }
}

} // namespace
