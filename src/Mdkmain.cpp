#include "Mdkmain.h"

#include "ui_Mdkmain.h"

#include "control/command_table.h"
#include "platform/pictures.h"
#include "platform/resources.h"
#include "platform/tray_shell.h"
#include "platform/widgets/error_box.h"
#include "platform/window_font.h"
#include "tray/tray_icons.h"
#include "window/key_press_origin.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMenu>
#include <QProxyStyle>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QTimer>
#include <QToolButton>
#include <tuple>

namespace {

// The classic navy of a selected list entry.
constexpr QColor kSelectionColour{0, 0, 128};

// The pictures are kept in folders named by their index ("04_start"), so the
// sorted listing is the list in index order.
void LoadImageList(std::array<QIcon, 27>& images) {
  const QDir glyphs(QStringLiteral(":/glyphs"));
  const QStringList names = glyphs.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  for (size_t i = 0; i < images.size() && int(i) < names.size(); ++i)
    images[i] = PictureIcon(glyphs.filePath(names[int(i)]));
}

// A Japanese fixed face gives Latin letters half of its 12 pixels, too few
// for an "m" to keep its counters; a Latin fixed face draws the paths, and the
// Japanese gothic face the characters it lacks. Both are chosen by name, with
// the system's fixed face for a machine that has neither.
QFont ListFont() {
  QFont font;
  font.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("IPAGothic"),
                    QFontDatabase::systemFont(QFontDatabase::FixedFont).family()});
  font.setFixedPitch(true);
  font.setStyleHint(QFont::TypeWriter);
  font.setPixelSize(kWindowFontPixels);
  return WithFacesOwnHinting(font);
}

// Menu items that can carry a check mark show nothing while unchecked, as a
// plain item does; their captions stay in line with the checked ones.
class CheckMarkOnlyStyle : public QProxyStyle {
public:
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element == CE_MenuItem && item && item->checkType != QStyleOptionMenuItem::NotCheckable &&
        !item->checked) {
      QStyleOptionMenuItem plain(*item);
      plain.checkType = QStyleOptionMenuItem::NotCheckable;
      QProxyStyle::drawControl(element, &plain, painter, widget);
      return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }
};

} // namespace

TForm1::TForm1(const FormPlatform& platform, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TForm1>()), tray_(platform.tray),
      dialogs_(platform.dialogs), controller_(platform.control, *this) {
  InitResources();
  setFont(WindowFont());
  ui_->setupUi(this);
  setWindowIcon(PictureIcon(QStringLiteral(":/icons/form")));
  ui_->Image1->setPixmap(PicturePixmap(QStringLiteral(":/banner/banner.png")));
  ui_->ListBox1->Show(controller_.List());
  SetUpLook();
  escapePressed_ = new KeyPressOrigin(*this, Qt::Key_Escape);
  AddFindField();
  NameControls();
  BuildMenus();
  BindCommands();
  BindPositionControls();
  BindKeys();
  // The program ends when this window closes (Closed), and only then: a
  // hidden main window must not let the closing of another window end it.
  QApplication::setQuitOnLastWindowClosed(false);
  // Files dropped anywhere on the window reach it: no part takes drops itself.
  setAcceptDrops(true);

  connect(&controller_, &PlayerController::DisplayChanged, this, &TForm1::ShowDisplay);
  connect(&controller_.State(), &PlayerState::Changed, this, [this](PlayerState::Change what) {
    if (what == PlayerState::Change::Modes)
      ShowChecks();
    else if (what == PlayerState::Change::Playing)
      ShowTrayState();
  });
}

TForm1::~TForm1() {
  FormDestroy();
}

void TForm1::SetUpLook() {
  QPalette look = palette();
  look.setColor(QPalette::Window, look.color(QPalette::Button));
  setPalette(look);
  // The list's green is a fixed colour, so what is drawn on it is fixed too:
  // a dark theme's light text would all but vanish on it. The selection keeps
  // its colours when the window is not the active one.
  QPalette listLook = ui_->ListBox1->palette();
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    listLook.setColor(group, QPalette::Text, Qt::black);
    listLook.setColor(group, QPalette::Highlight, kSelectionColour);
    listLook.setColor(group, QPalette::HighlightedText, Qt::white);
  }
  ui_->ListBox1->setPalette(listLook);
  ui_->ListBox1->setFont(ListFont());
  // A line as high as its font, so that no descender is cut off.
  ui_->ListBox1->SetItemHeight(QFontMetrics(ui_->ListBox1->font()).height());

  LoadImageList(ImageList1);
  for (QToolButton* button : ui_->ToolBar1->findChildren<QToolButton*>())
    button->setIcon(ImageList1.at(size_t(button->property("imageIndex").toInt())));

  if (const QScreen* shown = screen())
    setGeometry(
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), shown->availableGeometry()));
}

void TForm1::BuildMenus() {
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  PopupMenu1->addAction(ui_->appendmusicfile1);
  PopupMenu1->addAction(ui_->removemusicfile1);
  PopupMenu1->addAction(ui_->removeall1);
  PopupMenu1->addSeparator();
  PopupMenu1->addAction(ui_->copyto1);
  PopupMenu1->addSeparator();
  PopupMenu1->addAction(ui_->aboutandmanual1);

  PopupMenu2 = new QMenu(this);
  PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
  PopupMenu2->addAction(ui_->Openmainwindows1);
  PopupMenu2->setDefaultAction(ui_->Openmainwindows1);
  PopupMenu2->addSeparator();
  PopupMenu2->addActions({ui_->loadlist1, ui_->savelist1});
  PopupMenu2->addSeparator();
  PopupMenu2->addActions({ui_->startplay1, ui_->stopplay1, ui_->pauseplay1});
  PopupMenu2->addSeparator();
  PopupMenu2->addAction(ui_->random1);
  PopupMenu2->addSeparator();
  PopupMenu2->addActions({ui_->nextfile1, ui_->previousfile1});
  PopupMenu2->addSeparator();
  PopupMenu2->addAction(ui_->autorepeat1);
  PopupMenu2->addSeparator();
  PopupMenu2->addAction(ui_->exit1);
  auto* menuStyle = new CheckMarkOnlyStyle;
  menuStyle->setParent(this);
  PopupMenu2->setStyle(menuStyle);

  connect(PopupMenu1, &QMenu::aboutToShow, this,
          [this] { RunHandler([this] { PopupMenu1Popup(); }); });
  connect(ui_->ListBox1, &QWidget::customContextMenuRequested, this,
          [this](QPoint at) { PopupMenu1->popup(ui_->ListBox1->viewport()->mapToGlobal(at)); });
  // Every part of the window without a menu of its own passes the request up to here.
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this,
          [this](QPoint at) { PopupMenu2->popup(mapToGlobal(at)); });
  connect(ui_->Image1, &QWidget::customContextMenuRequested, this,
          [this](QPoint at) { PopupMenu2->popup(ui_->Image1->mapToGlobal(at)); });
}

// A checkable control has flipped itself when it was pressed; what it shows
// afterwards is the controller's, whether the command changed it or not.
void TForm1::RunHandler(const std::function<void()>& handler) {
  controller_.Perform(handler);
  ShowChecks();
}

void TForm1::BindCommands() {
  for (const CommandRow& row : CommandTable()) {
    const auto run = [this, action = row.action] {
      RunHandler([this, action] { (controller_.*action)(); });
    };
    if (QAction* item = Item(row))
      connect(item, &QAction::triggered, this, run);
    if (QAbstractButton* button = Button(row))
      connect(button, &QAbstractButton::clicked, this, run);
  }
  connect(ui_->ListBox1, &ListBox::UserSelected, this,
          [this] { RunHandler([this] { ListBox1Click(); }); });
  connect(ui_->ListBox1, &ListBox::UserDoubleClicked, this,
          [this] { RunHandler([this] { ListBox1DblClick(); }); });
  tray_.OnDoubleClick = [this] { RunHandler([this] { Openmainwindows1Click(); }); };
  tray_.OnContextRequest = [this](QPoint at) {
    RunHandler([this, at] { TrayContextRequest(at); });
  };
  tray_.OnWheel = [this](int notches) { TurnVolume(notches, QCursor::pos(), nullptr); };
  tray_.ShareMenu(PopupMenu2);
}

QAction* TForm1::Item(const CommandRow& row) const {
  return row.item.empty() ? nullptr
                          : findChild<QAction*>(QLatin1String(row.item.data(), row.item.size()));
}

QAbstractButton* TForm1::Button(const CommandRow& row) const {
  return row.button.empty()
             ? nullptr
             : findChild<QAbstractButton*>(QLatin1String(row.button.data(), row.button.size()));
}

void TForm1::keyReleaseEvent(QKeyEvent* event) {
  // Esc stops the player when it was pressed here; one that closed a dialog,
  // a menu or the manual has done its work.
  if (!event->isAutoRepeat() &&
      (event->key() != Qt::Key_Escape || escapePressed_->TakePressedHere()))
    RunHandler([this, event] { FormKeyUp(event->key()); });
  QWidget::keyReleaseEvent(event);
}

void TForm1::FormCreate(Expansion arguments) {
  Guarded([this] {
    AddTrayIcon();
    StateIcons = {LoadIconResource(QStringLiteral("ICON1")),
                  LoadIconResource(QStringLiteral("icon2")),
                  LoadIconResource(QStringLiteral("ICON3"))};
  });
  controller_.Start(std::move(arguments));
}

void TForm1::FormDestroy() {
  if (std::exchange(destroyed_, true))
    return;
  controller_.Finish();
  Guarded([this] {
    RemoveTrayIcon();
    StateIcons = {};
  });
}

void TForm1::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  emit Closed();
}

void TForm1::PopupMenu1Popup() {
  ui_->copyto1->setEnabled(controller_.CanCopy());
}
