#include "platform/pictures.h"

#include "platform/resources.h"

#include <QDir>
#include <QFileInfo>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <map>
#include <set>

namespace {

// The sizes of one picture, each read only when something first draws it:
// most are never drawn (the toolbar shows one size of one of each pair of
// glyphs), and reading all of them held the window back from the screen.
// The sizes read so far make a plain icon, so that the toolkit draws every
// mode (disabled, selected) from them as it would draw any other.
class PictureSizesEngine : public QIconEngine {
public:
  explicit PictureSizesEngine(std::map<int, QString> files) : files_(std::move(files)) {}

  QIconEngine* clone() const override { return new PictureSizesEngine(*this); }
  QString key() const override { return QStringLiteral("PictureSizesEngine"); }
  bool isNull() override { return files_.empty(); }

  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    if (files_.empty())
      return {};
    const int width = BestWidth(size);
    return QSize(width, width).boundedTo(size);
  }

  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    QList<QSize> sizes;
    for (const auto& [width, file] : files_)
      sizes << QSize(width, width);
    return sizes;
  }

  // The size asked for is in the device's pixels: the toolkit has scaled it.
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Read(size).pixmap(size, 1.0, mode, state);
  }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal scale = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1;
    Read(rect.size() * scale).paint(painter, rect, Qt::AlignCenter, mode, state);
  }

private:
  // As the toolkit chooses among the sizes of an icon: the smallest that is
  // not smaller than asked, else the largest.
  int BestWidth(const QSize& size) const {
    const auto fits = files_.lower_bound(qMax(size.width(), size.height()));
    return fits != files_.end() ? fits->first : files_.rbegin()->first;
  }

  const QIcon& Read(const QSize& size) {
    if (!files_.empty()) {
      const int width = BestWidth(size);
      if (read_.insert(width).second)
        decoded_.addPixmap(PicturePixmap(files_.at(width)));
    }
    return decoded_;
  }

  std::map<int, QString> files_;
  std::set<int> read_;
  QIcon decoded_;
};

} // namespace

QIcon PictureIcon(const QString& folder) {
  InitResources();
  // Each size is a file named by its width ("16.png").
  std::map<int, QString> files;
  const QDir sizes(folder);
  for (const QString& file : sizes.entryList(QDir::Files)) {
    bool isWidth = false;
    const int width = QFileInfo(file).baseName().toInt(&isWidth);
    if (isWidth && width > 0)
      files.emplace(width, sizes.filePath(file));
  }
  if (files.empty())
    return {};
  return QIcon(new PictureSizesEngine(std::move(files)));
}

QPixmap PicturePixmap(const QString& file) {
  InitResources();
  QImageReader reader(file, "png");
  // Even with its format named, a picture read with detection on is offered
  // to every image plug-in first.
  reader.setAutoDetectImageFormat(false);
  return QPixmap::fromImage(reader.read());
}
