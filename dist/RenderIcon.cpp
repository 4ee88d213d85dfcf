// Draws the application icon's SVG into a PNG of each size the icon themes ask for:
//   varn_render_icon ICON.svg OUTPUT_FOLDER SIZE... writes OUTPUT_FOLDER/SIZExSIZE/varned.png.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

// Loads the SVG once, then for each size argument in turn draws it, antialiased, over the whole of
// a transparent square image and saves that as a PNG, creating the size's folder first. A size
// that does not read as a positive number (such as "abc", which reads as 0) ends the run with code
// 2, as does too few arguments; an unreadable SVG or a failed write ends it with code 1. Earlier
// sizes stay written, so "16 abc" leaves the 16x16 PNG and exits with 2.
int main(int argc, char* argv[]) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: varn_render_icon ICON.svg OUTPUT_FOLDER SIZE...\n");
    return 2;
  }
  QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
  if (!svg.isValid()) {
    std::fprintf(stderr, "varn_render_icon: %s is not an SVG that can be drawn\n", argv[1]);
    return 1;
  }
  const QString output = QString::fromLocal8Bit(argv[2]);
  for (int i = 3; i < argc; ++i) {
    const int size = QString::fromLocal8Bit(argv[i]).toInt();
    if (size <= 0) {
      std::fprintf(stderr, "varn_render_icon: %s is not a size\n", argv[i]);
      return 2;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter);
    painter.end();
    const QString folder = QStringLiteral("%1/%2x%2").arg(output).arg(size);
    const QString file = folder + QStringLiteral("/varned.png");
    if (!QDir().mkpath(folder) || !image.save(file, "PNG")) {
      std::fprintf(stderr, "varn_render_icon: cannot write %s\n", qPrintable(file));
      return 1;
    }
  }
  return 0;
}
