// Draws the button, indicator, dialog and header pictures with QPainter and
// writes them as 8-bit RGBA PNG files, each at its size and at twice its size,
// into the folder given as argument; below it, in icons/hicolor, the
// application icon as PNG files of the usual sizes and as SVG, and in icons/
// the same icon as a Windows .ico file.

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSvgGenerator>

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

const QColor Outline(40, 40, 40, 200);

QPen RoundPen(const QColor& colour, qreal width) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A line drawn twice: a darker, wider rim below and the colour on top.
void RimmedLine(QPainter& p, const QPainterPath& path, const QColor& colour, qreal width) {
    p.strokePath(path, RoundPen(colour.darker(160), width + 2));
    p.strokePath(path, RoundPen(colour, width));
}

void DrawNew(QPainter& p) {
    QPainterPath plus;
    plus.moveTo(12, 4.5);
    plus.lineTo(12, 19.5);
    plus.moveTo(4.5, 12);
    plus.lineTo(19.5, 12);
    RimmedLine(p, plus, QColor(52, 168, 70), 4.5);
}

void DrawWarning(QPainter& p) {
    QPainterPath triangle;
    triangle.moveTo(12, 2.5);
    triangle.lineTo(22, 20.5);
    triangle.lineTo(2, 20.5);
    triangle.closeSubpath();
    QLinearGradient fill(0, 2, 0, 21);
    fill.setColorAt(0, QColor(255, 226, 80));
    fill.setColorAt(1, QColor(245, 180, 0));
    p.setPen(RoundPen(QColor(150, 100, 0), 1.6));
    p.setBrush(fill);
    p.drawPath(triangle);
    p.setPen(RoundPen(QColor(30, 30, 30), 2.6));
    p.drawLine(QPointF(12, 8.5), QPointF(12, 13.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 30));
    p.drawEllipse(QPointF(12, 17.2), 1.5, 1.5);
}

void DrawChecked(QPainter& p) {
    QRadialGradient fill(QPointF(9, 8), 14);
    fill.setColorAt(0, QColor(96, 200, 100));
    fill.setColorAt(1, QColor(34, 139, 54));
    p.setPen(QPen(QColor(20, 100, 35), 1.2));
    p.setBrush(fill);
    p.drawEllipse(QPointF(12, 12), 10.4, 10.4);
    QPainterPath tick;
    tick.moveTo(7, 12.5);
    tick.lineTo(10.5, 16);
    tick.lineTo(17, 8.5);
    p.strokePath(tick, RoundPen(Qt::white, 2.8));
}

void Sheet(QPainter& p, const QRectF& rect, const QColor& paper) {
    p.setPen(QPen(QColor(90, 100, 115), 1.2));
    p.setBrush(paper);
    p.drawRoundedRect(rect, 1.5, 1.5);
    p.setPen(QPen(QColor(150, 160, 175), 1.0));
    for (qreal y = rect.top() + 4; y < rect.bottom() - 2; y += 3) {
        p.drawLine(QPointF(rect.left() + 3, y), QPointF(rect.right() - 3, y));
    }
}

void DrawCopy(QPainter& p) {
    Sheet(p, QRectF(3.5, 2.5, 11, 14), QColor(214, 224, 238));
    Sheet(p, QRectF(9.5, 7.5, 11, 14), Qt::white);
}

void PadlockBody(QPainter& p) {
    QLinearGradient fill(0, 11, 0, 22);
    fill.setColorAt(0, QColor(250, 205, 70));
    fill.setColorAt(1, QColor(205, 145, 20));
    p.setPen(QPen(QColor(130, 85, 0), 1.2));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(4.5, 11, 15, 11), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 60, 0));
    p.drawEllipse(QPointF(12, 15.3), 1.7, 1.7);
    p.drawRect(QRectF(11.3, 15.5, 1.4, 3.5));
}

void DrawCrypt(QPainter& p) {
    QPainterPath shackle;
    shackle.moveTo(7.5, 11.5);
    shackle.lineTo(7.5, 7.5);
    shackle.arcTo(QRectF(7.5, 3, 9, 9), 180, -180);
    shackle.lineTo(16.5, 11.5);
    RimmedLine(p, shackle, QColor(170, 175, 185), 2.2);
    PadlockBody(p);
}

void DrawDecrypt(QPainter& p) {
    // The same shackle, lifted: its left leg has come out of the body.
    QPainterPath shackle;
    shackle.moveTo(16.5, 11.5);
    shackle.lineTo(16.5, 5.5);
    shackle.arcTo(QRectF(7.5, 1, 9, 9), 0, 180);
    shackle.lineTo(7.5, 6.5);
    RimmedLine(p, shackle, QColor(170, 175, 185), 2.2);
    PadlockBody(p);
}

// One arrow along a quarter of the circle, head at its end.
void CircularArrow(QPainter& p, qreal startAngle, const QColor& colour) {
    const QRectF circle(4, 4, 16, 16);
    const qreal span = 150;
    QPainterPath arc;
    arc.arcMoveTo(circle, startAngle);
    arc.arcTo(circle, startAngle, span);
    RimmedLine(p, arc, colour, 2.4);

    // Arrow head at the end point, pointing along the circle.
    const qreal end = qDegreesToRadians(startAngle + span);
    const QPointF tip(12 + 8 * std::cos(end), 12 - 8 * std::sin(end));
    const QPointF tangent(-std::sin(end), -std::cos(end)); // direction of travel
    const QPointF normal(std::cos(end), -std::sin(end));
    QPainterPath head;
    head.moveTo(tip + tangent * 4.5);
    head.lineTo(tip + normal * 4.2 - tangent * 1.0);
    head.lineTo(tip - normal * 4.2 - tangent * 1.0);
    head.closeSubpath();
    p.setPen(QPen(colour.darker(160), 1.0));
    p.setBrush(colour);
    p.drawPath(head);
}

void DrawRefresh(QPainter& p) {
    CircularArrow(p, 20, QColor(45, 125, 210));
    CircularArrow(p, 200, QColor(45, 125, 210));
}

void DrawOk(QPainter& p) {
    QPainterPath tick;
    tick.moveTo(4, 12.5);
    tick.lineTo(9.5, 18);
    tick.lineTo(20, 5.5);
    RimmedLine(p, tick, QColor(52, 168, 70), 3.6);
}

void DrawCancel(QPainter& p) {
    QPainterPath cross;
    cross.moveTo(5.5, 5.5);
    cross.lineTo(18.5, 18.5);
    cross.moveTo(18.5, 5.5);
    cross.lineTo(5.5, 18.5);
    RimmedLine(p, cross, QColor(215, 45, 40), 3.6);
}

// The password dialog's heading picture: a key.
void DrawKey(QPainter& p) {
    p.scale(2, 2);
    QPainterPath shaft;
    shaft.moveTo(11, 13);
    shaft.lineTo(21, 13);
    shaft.moveTo(18, 13);
    shaft.lineTo(18, 17);
    shaft.moveTo(20.5, 13);
    shaft.lineTo(20.5, 16);
    RimmedLine(p, shaft, QColor(225, 180, 40), 2.4);
    QRadialGradient fill(QPointF(6, 10), 8);
    fill.setColorAt(0, QColor(255, 220, 100));
    fill.setColorAt(1, QColor(210, 150, 20));
    p.setPen(QPen(QColor(130, 85, 0), 1.0));
    p.setBrush(fill);
    QPainterPath bow;
    bow.addEllipse(QPointF(7.5, 13), 5.5, 5.5);
    bow.addEllipse(QPointF(6, 13), 1.8, 1.8);
    p.drawPath(bow);
}

// A fish of the two-fish logo, nose along +x before mirroring; Scale sets its
// size (1 = 44 × 24 units) and OutlineWidth its rim, in the fish's own units.
struct TFishStyle {
    qreal Scale = 1.3;
    qreal OutlineWidth = 1.4;
    bool Gill = true;
};

void Fish(QPainter& p, const QPointF& centre, bool facingRight, const QColor& colour,
          const TFishStyle& style = {}) {
    p.save();
    p.translate(centre);
    p.scale(style.Scale, style.Scale);
    if (!facingRight) {
        p.scale(-1, 1);
    }
    QPainterPath body;
    body.moveTo(18, 0);
    body.cubicTo(8, -13, -10, -12, -16, 0);
    body.cubicTo(-10, 12, 8, 13, 18, 0);
    QPainterPath tail;
    tail.moveTo(-14, 0);
    tail.lineTo(-26, -10);
    tail.quadTo(-22, 0, -26, 10);
    tail.closeSubpath();
    QLinearGradient fill(0, -12, 0, 12);
    fill.setColorAt(0, colour.lighter(140));
    fill.setColorAt(1, colour.darker(130));
    p.setPen(QPen(colour.darker(180), style.OutlineWidth));
    p.setBrush(fill);
    p.drawPath(tail);
    p.drawPath(body);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(9, -3), 3, 3);
    p.setBrush(QColor(20, 20, 20));
    p.drawEllipse(QPointF(9.8, -3), 1.5, 1.5);
    if (style.Gill) {
        p.setPen(QPen(colour.darker(180), style.OutlineWidth * 6 / 7));
        p.drawArc(QRectF(-4, -8, 10, 16), -60 * 16, 120 * 16);
    }
    p.restore();
}

const QColor GreenFish = QColor(43, 57, 43).lighter(210);
const QColor BlueFish(70, 120, 170);

// Header logo: two fish swimming towards each other above the name.
void DrawLogo(QPainter& p) {
    Fish(p, QPointF(76, 26), true, GreenFish);
    Fish(p, QPointF(142, 26), false, BlueFish);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(28);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    p.setFont(font);
    p.setPen(QColor(43, 57, 43));
    p.drawText(QRectF(0, 48, 218, 38), Qt::AlignCenter, QStringLiteral("Zweifisch"));
}

// The application icon on a 256-unit canvas: the logo's two fish, one above the
// other and swimming past each other, on a rounded tile of water. Pixel is the
// size of one device pixel in canvas units, so that rims stay visible at 16 px
// and details too fine to show are left out.
constexpr int IconCanvas = 256;

void DrawAppIcon(QPainter& p, qreal pixel) {
    // The rim lies on whole pixels, so that it stays sharp at the small sizes.
    const qreal rim = std::max<qreal>(5, pixel);
    const qreal margin = std::max<qreal>(1, std::round(16 / pixel)) * pixel + rim / 2;
    const QRectF tile(margin, margin, IconCanvas - 2 * margin, IconCanvas - 2 * margin);
    QLinearGradient water(0, tile.top(), 0, tile.bottom());
    water.setColorAt(0, QColor(234, 245, 251));
    water.setColorAt(1, QColor(150, 196, 226));
    p.setPen(QPen(QColor(50, 90, 130), rim));
    p.setBrush(water);
    p.drawRoundedRect(tile, 44, 44);

    TFishStyle style;
    style.Scale = 4;
    style.OutlineWidth = std::max<qreal>(1.4, 0.8 * pixel / style.Scale);
    style.Gill = pixel <= IconCanvas / 48.0;
    Fish(p, QPointF(138, 90), true, GreenFish, style);
    Fish(p, QPointF(118, 168), false, BlueFish, style);
}

struct Picture {
    const char* name;
    int width;
    int height;
    std::function<void(QPainter&)> draw;
};

bool Save(const QImage& image, const QString& path) {
    if (!QDir().mkpath(QFileInfo(path).path()) || !image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// Draws Picture at Scale times its size: NAME.png at 1, NAME@2x.png at 2, the
// names Qt looks for on a screen of that pixel ratio.
bool DrawPicture(const QDir& folder, const Picture& picture, int scale) {
    QImage image(picture.width * scale, picture.height * scale, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.scale(scale, scale);
        picture.draw(painter);
    }
    const QString suffix = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
    return Save(image, folder.filePath(QString::fromLatin1(picture.name) + suffix + ".png"));
}

QImage AppIconImage(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal scale = qreal(size) / IconCanvas;
    painter.scale(scale, scale);
    DrawAppIcon(painter, 1 / scale);
    return image;
}

// The icon as a Windows .ico file at Path: one PNG-compressed picture per
// size, the sizes Explorer, the taskbar and the Start menu ask for. Qt's own
// .ico writer stores a single picture only.
bool SaveWindowsIcon(const QString& path) {
    const int sizes[] = {16, 20, 24, 32, 40, 48, 64, 256};
    QList<QByteArray> pngs;
    for (int size : sizes) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!AppIconImage(size).save(&buffer, "PNG")) {
            return false;
        }
        pngs.append(png);
    }
    QByteArray ico;
    QDataStream out(&ico, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // ICONDIR: reserved, type 1 (icon), count; then one 16-byte entry per
    // picture, then the pictures.
    out << quint16(0) << quint16(1) << quint16(pngs.size());
    quint32 offset = 6 + 16 * quint32(pngs.size());
    for (qsizetype i = 0; i < pngs.size(); ++i) {
        const int size = sizes[i];
        // Width and height 0 stand for 256.
        out << quint8(size % 256) << quint8(size % 256) << quint8(0) << quint8(0);
        out << quint16(1) << quint16(32) << quint32(pngs[i].size()) << offset;
        offset += quint32(pngs[i].size());
    }
    for (const QByteArray& png : pngs) {
        out.writeRawData(png.constData(), int(png.size()));
    }
    QFile file(path);
    if (!QDir().mkpath(QFileInfo(path).path()) || !file.open(QIODevice::WriteOnly) ||
        file.write(ico) != ico.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// The icon in the freedesktop hicolor layout below Folder: one PNG per size
// and the scalable SVG, all named after the application's id.
bool DrawAppIcons(const QDir& folder) {
    const QString name = QStringLiteral(ZWEIFISCH_APP_ID);
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        const QString path =
            folder.filePath(QStringLiteral("%1x%1/apps/%2.png").arg(size).arg(name));
        if (!Save(AppIconImage(size), path)) {
            return false;
        }
    }
    const QString svgPath = folder.filePath(QStringLiteral("scalable/apps/%1.svg").arg(name));
    QDir().mkpath(QFileInfo(svgPath).path());
    QSvgGenerator svg;
    svg.setFileName(svgPath);
    svg.setSize(QSize(IconCanvas, IconCanvas));
    svg.setViewBox(QRect(0, 0, IconCanvas, IconCanvas));
    svg.setTitle(QStringLiteral("Zweifisch"));
    svg.setDescription(QStringLiteral("Zwei Fische auf einer Kachel aus Wasser"));
    QPainter painter;
    if (!painter.begin(&svg)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(svgPath));
        return false;
    }
    DrawAppIcon(painter, 1);
    return painter.end();
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw-pictures OUTPUT-FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const Picture pictures[] = {
        {"NEW_24", 24, 24, DrawNew},         {"WARNING_24", 24, 24, DrawWarning},
        {"CHECKED_24", 24, 24, DrawChecked}, {"COPY_24", 24, 24, DrawCopy},
        {"CRYPT_24", 24, 24, DrawCrypt},     {"DECRYPT_24", 24, 24, DrawDecrypt},
        {"REFRESH_24", 24, 24, DrawRefresh}, {"OK_24", 24, 24, DrawOk},
        {"CANCEL_24", 24, 24, DrawCancel},   {"KEY_48", 48, 48, DrawKey},
        {"LOGO_HEADER", 218, 87, DrawLogo},
    };
    for (const Picture& picture : pictures) {
        for (int scale : {1, 2}) {
            if (!DrawPicture(folder, picture, scale)) {
                return 1;
            }
        }
    }
    const bool drawn = DrawAppIcons(QDir(folder.filePath(QStringLiteral("icons/hicolor")))) &&
                       SaveWindowsIcon(folder.filePath(QStringLiteral("icons/zweifisch.ico")));
    return drawn ? 0 : 1;
}
