/*
 * Checks the main window's fixed look against exact figures: band and control geometry, the
 * toolbar's row of buttons and spacers, the glyph pictures, colours and fonts, hints, menus and
 * the first position. Helpers turn menus into text lines and glyphs into comparable images. Each
 * layout test first shows the window and processes events so that geometry is final before it is
 * read.
 */
#include "support/form_fixture.h"

#include "platform/pictures.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QHelpEvent>
#include <QImage>
#include <QLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSpacerItem>
#include <QToolTip>
#include <ostream>
#include <string>

// Readable failures: gtest finds these printers by the types' namespace.
static void PrintTo(const QRect& rect, std::ostream* out) {
  *out << "(" << rect.x() << ", " << rect.y() << ") " << rect.width() << " x " << rect.height();
}
static void PrintTo(const QSize& size, std::ostream* out) {
  *out << size.width() << " x " << size.height();
}

namespace {

// The window's own 2-pixel border lies around the three bands.
constexpr int kBorder = 2;

class WindowLayoutTest : public FormTest {
protected:
  // Processing events lets the pending layout run, so geometries read afterwards are final.
  void ShowLaidOut() {
    form->show();
    QApplication::processEvents();
  }
  // A band's place in the client area, without the border.
  QRect InClientArea(const QWidget* band) const {
    // Geometry is relative to the window, whose bands start inside the border; a band at (2, 45)
    // is at (0, 43) here.
    return band->geometry().translated(-kBorder, -kBorder);
  }
};

// Turns a menu into one line per action: a separator as "-", otherwise the text, any shortcut in
// brackets and "(check)" for checkable items, e.g. "append music file [Ins]".
std::vector<std::string> Describe(const QMenu* menu) {
  std::vector<std::string> items;
  for (const QAction* action : menu->actions()) {
    if (action->isSeparator()) {
      items.push_back("-");
      continue;
    }
    std::string item = action->text().toStdString();
    if (!action->shortcut().isEmpty())
      item += " [" + action->shortcut().toString().toStdString() + "]";
    if (action->isCheckable())
      item += " (check)";
    items.push_back(item);
  }
  return items;
}

// The toolbar's pictures in index order: the glyphs are named by their index.
std::vector<QIcon> Glyphs() {
  // Each glyph is a directory under the resource folder, passed whole to PictureIcon; name order
  // gives the index that the toolbar table uses.
  const QDir glyphs(QStringLiteral(":/glyphs"));
  std::vector<QIcon> pictures;
  for (const QString& name : glyphs.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
    pictures.push_back(PictureIcon(glyphs.filePath(name)));
  return pictures;
}

bool SamePicture(const QIcon& a, const QIcon& b) {
  // Pictures count as the same only when their 16 by 16 renderings match pixel for pixel.
  return a.pixmap(16, 16).toImage() == b.pixmap(16, 16).toImage();
}

bool IsGrey(const QIcon& icon) {
  // Converting to ARGB32 gives every picture the same pixel layout; fully transparent pixels are
  // skipped, so an empty picture counts as grey.
  const QImage image = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      if (pixel.alpha() > 0 && (pixel.red() != pixel.green() || pixel.green() != pixel.blue()))
        return false;
    }
  return true;
}

TEST_F(WindowLayoutTest, BandsAndControlsSitWhereDescribedAndTheListTakesTheRest) {
  ShowLaidOut();
  // The three bands stack to the client height: 43 + 178 + 23 = 244.
  EXPECT_EQ(form->size(), QSize(527 + 2 * kBorder, 244 + 2 * kBorder));
  EXPECT_EQ(InClientArea(Widget<QFrame>("Panel1")), QRect(0, 0, 527, 43));
  EXPECT_EQ(InClientArea(Widget<QFrame>("Panel2")), QRect(0, 43, 527, 178));
  EXPECT_EQ(InClientArea(Widget<QFrame>("Panel3")), QRect(0, 221, 527, 23));

  // Positions are in each control's parent: the list sits in the middle band one pixel in, just
  // below the 29-pixel toolbar, at y 30.
  const struct {
    QWidget* widget;
    QRect inParent;
  } controls[] = {
      {Widget<QLabel>("Image1"), {1, 1, 525, 41}},
      {Widget<QFrame>("ToolBar1"), {1, 1, 525, 29}},
      {ListView(), {1, 30, 525, 147}},
      {Widget<QPlainTextEdit>("Memo1"), {8, 96, 1800, 25}},
      {Widget<QFrame>("Panel5"), {1, 1, 525, 21}},
      {Widget<QFrame>("Panel4"), {1, 1, 64, 19}},
      {Widget<QLabel>("StaticText1"), {3, 4, 58, 13}},
      {Widget<QProgressBar>("ProgressBar1"), {65, 1, 459, 19}},
  };
  for (const auto& control : controls)
    EXPECT_EQ(control.widget->geometry(), control.inParent)
        << control.widget->objectName().toStdString();
  // The memo keeps its geometry but stays hidden.
  EXPECT_FALSE(Widget<QPlainTextEdit>("Memo1")->isVisible());

  form->resize(800, 600);
  QApplication::processEvents();
  EXPECT_EQ(Widget<QFrame>("Panel1")->height(), 43);
  EXPECT_EQ(Widget<QFrame>("ToolBar1")->height(), 29);
  EXPECT_EQ(Widget<QFrame>("Panel3")->height(), 23);
  // Only the list grows: 800 - 4 - 2 = 794 wide for the border and one-pixel insets, and 600 - 4 -
  // 43 - 23 - 2 - 29 = 499 high.
  EXPECT_EQ(ListView()->size(), QSize(800 - 2 * kBorder - 2, 600 - 2 * kBorder - 43 - 23 - 2 - 29));
}

TEST_F(WindowLayoutTest, ToolbarHoldsItsButtonsAndGapsInOrder) {
  ShowLaidOut();
  // Gaps are spacers with their own widths; buttons are all 25 by 22 at y 2, and image is an index
  // into Glyphs.
  const struct Item {
    const char* name;
    int width;
    const char* hint; // nullptr for a gap
    int image;
    bool enabled;
    bool check;
  } items[] = {
      {"ToolButton5", 9, nullptr, 0, false, false},
      {"TB_New", 25, "new list", 20, true, false},
      {"ToolButton14", 8, nullptr, 0, false, false},
      {"TB_Load", 25, "load project file", 0, true, false},
      {"TB_Save", 25, "save project file", 14, false, false},
      {"ToolButton6", 16, nullptr, 0, false, false},
      {"ToolButton1", 25, "append media-file", 22, true, false},
      {"ToolButton2", 13, nullptr, 0, false, false},
      {"TB_Start", 25, "start", 4, false, false},
      {"TB_Pause", 25, "pause", 6, false, false},
      {"TB_Stop", 25, "stop", 8, false, false},
      {"ToolButton9", 8, nullptr, 0, false, false},
      {"TB_Prev", 25, "prev", 12, false, false},
      {"TB_Next", 25, "next", 10, false, false},
      {"ToolButton11", 16, nullptr, 0, false, false},
      {"TB_Random", 25, "random", 16, true, true},
      {"TB_AutoPlay", 25, "automatic play", 18, true, true},
      {"ToolButton3", 16, nullptr, 0, false, false},
      {"ninja", 25, "to hide mode", 24, true, false},
  };
  QLayout* row = Widget<QFrame>("ToolBar1")->layout();
  // x sums the widths of the items before each one: the 9-pixel gap puts TB_New at 9, the next gap
  // at 34 and TB_Load at 42.
  int x = 0;
  for (int i = 0; i < int(std::size(items)); ++i) {
    const Item& item = items[i];
    SCOPED_TRACE(item.name);
    QLayoutItem* placed = row->itemAt(i);
    ASSERT_NE(placed, nullptr);
    if (!item.hint) {
      EXPECT_NE(placed->spacerItem(), nullptr);
      EXPECT_EQ(placed->geometry().x(), x);
      EXPECT_EQ(placed->geometry().width(), item.width);
    } else {
      const auto* button = qobject_cast<QToolButton*>(placed->widget());
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->objectName(), item.name);
      EXPECT_EQ(button->geometry(), QRect(x, 2, 25, 22));
      EXPECT_EQ(button->toolTip(), item.hint);
      // at() makes a table index past the glyph count fail the test instead of reading out of
      // range.
      EXPECT_TRUE(SamePicture(button->icon(), Glyphs().at(size_t(item.image))));
      EXPECT_EQ(button->isEnabled(), item.enabled);
      EXPECT_EQ(button->isCheckable(), item.check);
      // No button starts checked, including the two checkable mode buttons.
      EXPECT_FALSE(button->isChecked());
      EXPECT_TRUE(button->text().isEmpty());
    }
    x += item.width;
  }
}

TEST_F(WindowLayoutTest, ImageListPairsColouredPicturesWithGreyTwins) {
  const std::vector<QIcon> pictures = Glyphs();
  ASSERT_EQ(pictures.size(), 27u);
  for (size_t i = 0; i < pictures.size(); ++i) {
    SCOPED_TRACE(i);
    const QIcon& picture = pictures[i];
    ASSERT_FALSE(picture.isNull());
    // Odd indexes below 24 and index 26 are grey, each the twin of the coloured picture just
    // before it; 24 stands alone in colour.
    const bool greyTwin = (i < 24 && i % 2 == 1) || i == 26;
    EXPECT_EQ(IsGrey(picture), greyTwin);
  }
}

TEST_F(WindowLayoutTest, ColoursFontsAndCaption) {
  EXPECT_EQ(form->windowTitle(), "Mellowdeck");
  EXPECT_FALSE(form->windowIcon().isNull());
  // The window takes the button colour as its background, while the banner and toolbar bands fill
  // their own.
  EXPECT_EQ(form->palette().color(QPalette::Window), form->palette().color(QPalette::Button));
  EXPECT_EQ(Widget<QFrame>("Panel1")->palette().color(QPalette::Window), QColor(255, 255, 255));
  EXPECT_EQ(Widget<QFrame>("ToolBar1")->palette().color(QPalette::Window), QColor(0, 128, 0));
  EXPECT_TRUE(Widget<QFrame>("Panel1")->autoFillBackground() &&
              Widget<QFrame>("ToolBar1")->autoFillBackground());
  EXPECT_EQ(ListView()->palette().color(QPalette::Base), QColor(11, 230, 44));
  EXPECT_EQ(ListView()->frameShape(), QFrame::NoFrame);

  EXPECT_EQ(QFontInfo(form->font()).family(), "IPAPGothic");
  EXPECT_EQ(QFontInfo(form->font()).pixelSize(), 12);
  const QFont listFont = ListView()->font();
  EXPECT_EQ(QFontInfo(listFont).pixelSize(), 12);
  const QFontMetrics list(listFont);
  // Fixed pitch, with room for the three stems of an "m", and Japanese shown.
  EXPECT_EQ(list.horizontalAdvance('m'), list.horizontalAdvance('i'));
  EXPECT_GE(list.horizontalAdvance('m'), 7);
  const QStringList faces = listFont.families();
  // Japanese needs to be covered by only one face in the list font's family list, which the
  // failure message prints.
  EXPECT_TRUE(std::any_of(faces.begin(), faces.end(), [](const QString& face) {
    return QFontDatabase::writingSystems(face).contains(QFontDatabase::Japanese);
  })) << faces.join(", ").toStdString();

  // Rows with Japanese and with descenders must each be at least as tall as the font's ascent plus
  // descent.
  SetList({" /m/a.wav", " /m/日本語.wav", " /m/gjpqy.wav"});
  ShowLaidOut();
  for (int row = 0; row < 3; ++row) {
    const QRect line = ListView()->visualRect(ListView()->model()->index(row, 0));
    EXPECT_GE(line.height(), list.ascent() + list.descent()) << "descenders cut off in row " << row;
  }
}

TEST_F(WindowLayoutTest, OnlyTheBannerShowsItsHint) {
  ShowLaidOut();
  const QString banner = Widget<QLabel>("Image1")->toolTip();
  EXPECT_TRUE(banner.startsWith("Mellowdeck version 4.0  ")) << banner.toStdString();
  // The hint carries more text after the two spaces that follow the version.
  EXPECT_GT(banner.size(), QString("Mellowdeck version 4.0  ").size());
  EXPECT_EQ(ListView()->statusTip(), "WClick->select  RClick->sub menu  TAB->Next  ESC->Stop");

  // Sends the tooltip request that hovering would, at the widget's centre, so the widget's own
  // tooltip handling decides.
  auto askForTip = [](QWidget* widget) {
    QHelpEvent ask(QEvent::ToolTip, widget->rect().center(),
                   widget->mapToGlobal(widget->rect().center()));
    QApplication::sendEvent(widget, &ask);
  };
  askForTip(ListView()->viewport());
  // The list keeps its hint as a status tip only, so hovering it shows no tooltip.
  EXPECT_FALSE(QToolTip::isVisible());
  askForTip(Widget<QLabel>("Image1"));
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), banner);
  // Hidden again so the tooltip does not stay up.
  QToolTip::hideText();
}

TEST_F(WindowLayoutTest, MenusListTheirItemsKeysAndChecks) {
  EXPECT_EQ(Describe(Widget<QMenu>("PopupMenu1")),
            (std::vector<std::string>{"append music file [Ins]", "remove music file [Del]",
                                      "remove all [Ctrl+Del]", "-", "copy filename", "-",
                                      "about and manual [F1]"}));
  EXPECT_EQ(Describe(Widget<QMenu>("PopupMenu2")),
            (std::vector<std::string>{"Open main windows", "-", "load list", "save list", "-",
                                      "start play", "stop play", "pause play (check)", "-",
                                      "random (check)", "-", "next file", "previous file", "-",
                                      "automatic replay (check)", "-", "exit"}));
  // The second menu's default action is the item that opens the main window.
  EXPECT_EQ(Widget<QMenu>("PopupMenu2")->defaultAction(), Action("Openmainwindows1"));
}

TEST_F(WindowLayoutTest, FirstShownInTheMiddleOfTheScreen) {
  ShowLaidOut();
  const QPoint middle = form->screen()->availableGeometry().center();
  // A distance of up to 1 pixel allows for rounding when centring.
  EXPECT_LE((form->geometry().center() - middle).manhattanLength(), 1);
}

} // namespace
