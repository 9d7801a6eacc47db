// Renders SVG pictures as PNGs of the sizes given, at build time: the
// program then draws its pictures without an SVG renderer, and the icon
// theme's fixed-size folders get the pictures that menus and docks prefer.
//
//   mdk_render_pictures SVG PNG WIDTH[xHEIGHT] [SVG PNG WIDTH[xHEIGHT]]...
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

namespace {

// "16" is 16 by 16; "575x76" is 575 wide and 76 high.
QSize ParseSize(const QString& text) {
  const QStringList parts = text.split(u'x');
  bool widthIsNumber = false;
  bool heightIsNumber = false;
  const int width = parts.value(0).toInt(&widthIsNumber);
  const int height = parts.size() == 2 ? parts[1].toInt(&heightIsNumber) : width;
  if (!widthIsNumber || (parts.size() == 2 && !heightIsNumber) || parts.size() > 2)
    return {};
  return {width, height};
}

bool Render(const QString& svg, const QString& png, QSize size) {
  QSvgRenderer renderer(svg);
  if (!renderer.isValid()) {
    std::fprintf(stderr, "mdk_render_pictures: %s is not a readable SVG picture\n",
                 qPrintable(svg));
    return false;
  }
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter);
  painter.end();
  if (!image.save(png, "PNG")) {
    std::fprintf(stderr, "mdk_render_pictures: could not write %s\n", qPrintable(png));
    return false;
  }
  return true;
}

} // namespace

int main(int argc, char** argv) {
  // The banner's lettering needs the fonts, and so a GUI, but no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList arguments = QCoreApplication::arguments().mid(1);
  if (arguments.isEmpty() || arguments.size() % 3 != 0) {
    std::fprintf(stderr, "usage: mdk_render_pictures SVG PNG WIDTH[xHEIGHT]... "
                         "(sizes in pixels, above 0)\n");
    return 2;
  }
  for (qsizetype i = 0; i < arguments.size(); i += 3) {
    const QSize size = ParseSize(arguments[i + 2]);
    if (size.isEmpty()) {
      std::fprintf(stderr, "mdk_render_pictures: %s is not a size in pixels\n",
                   qPrintable(arguments[i + 2]));
      return 2;
    }
    if (!Render(arguments[i], arguments[i + 1], size))
      return 1;
  }
  return 0;
}
