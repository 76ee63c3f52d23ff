#include "app/ToolbarIcons.h"

#include "app/Commands.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <iterator>

namespace {

// One palette for all images: a dark slate outline that still reads on dark
// tool bars because every shape it encloses is filled with a light or bright colour.
constexpr QRgb kInk = 0x34404C;
constexpr QRgb kPaper = 0xFFFFFF;
constexpr QRgb kPaperShade = 0xD5DDE6;
constexpr QRgb kLines = 0x8A9AAB;
constexpr QRgb kBlue = 0x2F7BD8;
constexpr QRgb kBlueDark = 0x1D5AA6;
constexpr QRgb kAmber = 0xF5BC42;
constexpr QRgb kAmberDark = 0xD08F1C;
constexpr QRgb kGreen = 0x2EA043;
constexpr QRgb kRed = 0xD9443A;
constexpr QRgb kSteel = 0x9AA6B2;
constexpr QRgb kWood = 0xB07A45;
constexpr QRgb kBlade = 0x6F7D8C;

// Every image is drawn on a 16-unit grid; strokes of one unit on half-unit
// coordinates land on whole pixels at 16 and 32 px.
constexpr qreal kGrid = 16.0;

void Outlined(QPainter& p, QRgb fill)
{
    p.setPen(QPen(QColor(kInk), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(QColor(fill));
}

// A sheet with its top right corner folded over.
void FoldedPage(QPainter& p, const QRectF& r, qreal fold)
{
    Outlined(p, kPaper);
    const QPointF points[] = {
        r.topLeft(), {r.right() - fold, r.top()}, {r.right(), r.top() + fold}, r.bottomRight(), r.bottomLeft()};
    p.drawPolygon(points, std::size(points));
    Outlined(p, kPaperShade);
    const QPointF corner[] = {
        {r.right() - fold, r.top()}, {r.right() - fold, r.top() + fold}, {r.right(), r.top() + fold}};
    p.drawPolygon(corner, std::size(corner));
}

// Lines of text, one unit high and one apart, from (left, top); whole-unit
// positions keep them sharp at 16 px. The last line is shorter, like a paragraph's.
void TextLines(QPainter& p, int left, int top, int width, int count)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(kLines));
    for (int i = 0; i < count; ++i)
        p.drawRect(QRectF(left, top + 2 * i, i == count - 1 ? width - 2 : width, 1));
}

} // namespace

namespace ToolbarIcons {

void DrawNew(QPainter& p)
{
    FoldedPage(p, {2.5, 1.5, 10, 13}, 4);
    // A green badge with a plus: something is about to be made.
    p.setPen(QPen(QColor(kPaper), 1.0));
    p.setBrush(QColor(kGreen));
    p.drawEllipse(QPointF(11.5, 11.5), 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(kPaper));
    p.drawRect(QRectF(9.5, 11, 4, 1));
    p.drawRect(QRectF(11, 9.5, 1, 4));
}

void DrawOpen(QPainter& p)
{
    // The back of the folder with its tab, then the front flap tilted open.
    Outlined(p, kAmberDark);
    QPainterPath back;
    back.moveTo(1.5, 13.5);
    back.lineTo(1.5, 2.5);
    back.lineTo(5.5, 2.5);
    back.lineTo(7.5, 4.5);
    back.lineTo(12.5, 4.5);
    back.lineTo(12.5, 13.5);
    back.closeSubpath();
    p.drawPath(back);
    Outlined(p, kPaper);
    p.drawRect(QRectF(3.5, 5.5, 8, 5));
    Outlined(p, kAmber);
    const QPointF front[] = {{4.5, 7.5}, {15.5, 7.5}, {12.5, 13.5}, {1.5, 13.5}};
    p.drawPolygon(front, std::size(front));
}

void DrawSave(QPainter& p)
{
    // The disk with its clipped corner, the metal shutter above and the label below.
    Outlined(p, kBlue);
    const QPointF body[] = {{1.5, 1.5}, {12.5, 1.5}, {14.5, 3.5}, {14.5, 14.5}, {1.5, 14.5}};
    p.drawPolygon(body, std::size(body));
    Outlined(p, kSteel);
    p.drawRect(QRectF(4.5, 1.5, 7, 4));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(kInk));
    p.drawRect(QRectF(9, 2, 1.5, 3));
    Outlined(p, kPaper);
    p.drawRect(QRectF(3.5, 8.5, 9, 6));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(kLines));
    p.drawRect(QRectF(5, 10, 6, 1));
    p.drawRect(QRectF(5, 12, 6, 1));
}

void DrawCut(QPainter& p)
{
    // Two blades crossing at the pivot, each ending in a ring.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(kBlade), 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5.5, 10), QPointF(11.5, 1.0));
    p.drawLine(QPointF(10.5, 10), QPointF(4.5, 1.0));
    // Rings on whole-unit centres whose outer edge falls on pixel edges.
    p.setPen(QPen(QColor(kRed), 1.5));
    p.drawEllipse(QPointF(4, 12), 2.25, 2.25);
    p.drawEllipse(QPointF(12, 12), 2.25, 2.25);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(kInk));
    p.drawEllipse(QPointF(8, 6.5), 1, 1);
}

void DrawCopy(QPainter& p)
{
    for (const QPoint corner : {QPoint(1, 1), QPoint(5, 4)}) {
        Outlined(p, kPaper);
        p.drawRect(QRectF(corner.x() + 0.5, corner.y() + 0.5, 9, 10));
        TextLines(p, corner.x() + 2, corner.y() + 3, 6, 3);
    }
}

void DrawPaste(QPainter& p)
{
    // A clipboard with its clip, and a sheet lying on it.
    Outlined(p, kWood);
    p.drawRoundedRect(QRectF(1.5, 2.5, 11, 12), 1, 1);
    Outlined(p, kSteel);
    p.drawRoundedRect(QRectF(4.5, 1.5, 5, 3), 1, 1);
    Outlined(p, kPaper);
    p.drawRect(QRectF(6.5, 6.5, 8, 8));
    TextLines(p, 8, 9, 5, 2);
}

void DrawPrint(QPainter& p)
{
    // Paper going in at the top, the body, and the printed sheet coming out.
    Outlined(p, kPaper);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    Outlined(p, kSteel);
    p.drawRoundedRect(QRectF(1.5, 5.5, 13, 6), 1, 1);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(kGreen));
    p.drawRect(QRectF(11, 7, 2, 1.5));
    Outlined(p, kPaper);
    p.drawRect(QRectF(4.5, 9.5, 7, 5));
    TextLines(p, 6, 11, 4, 2);
}

void DrawAbout(QPainter& p)
{
    p.setPen(QPen(QColor(kBlueDark), 1.0));
    p.setBrush(QColor(kBlue));
    p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
    // The question mark: a hook, a short stem, and a dot.
    QPainterPath hook;
    hook.moveTo(5.75, 6);
    hook.arcTo(QRectF(5.75, 3.5, 4.5, 4.5), 180, -230);
    hook.lineTo(8, 9.25);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(kPaper), 1.75, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.drawPath(hook);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(kPaper));
    p.drawEllipse(QPointF(8, 11.5), 1.1, 1.1);
}

// A sheet with two arrows pointing to its sides: the width fills the window.
void DrawFitWidth(QPainter& p)
{
    Outlined(p, kPaper);
    p.drawRect(QRectF(3.5, 1.5, 9, 13));
    p.setPen(QPen(QColor(kBlue), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(kBlue));
    const QPointF left[] = {{0.5, 8}, {3.5, 5.5}, {3.5, 10.5}};
    const QPointF right[] = {{15.5, 8}, {12.5, 5.5}, {12.5, 10.5}};
    p.drawPolygon(left, std::size(left));
    p.drawPolygon(right, std::size(right));
}

// A whole sheet inside a frame's four corners: the sheet fits the window.
void DrawFitPage(QPainter& p)
{
    Outlined(p, kPaper);
    p.drawRect(QRectF(4.5, 3.5, 7, 9));
    TextLines(p, 6, 5, 4, 3);
    p.setPen(QPen(QColor(kBlue), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    for (const QPointF& corner : {QPointF(1.5, 1.5), QPointF(14.5, 1.5), QPointF(1.5, 14.5), QPointF(14.5, 14.5)}) {
        const qreal dx = corner.x() < 8 ? 3 : -3;
        const qreal dy = corner.y() < 8 ? 3 : -3;
        p.drawLine(corner, corner + QPointF(dx, 0));
        p.drawLine(corner, corner + QPointF(0, dy));
    }
}

QIcon Render(Drawing draw)
{
    if (!draw)
        return {};
    // Drawn at each tool bar size, so none is a blurred scaling of another.
    QIcon icon;
    for (const int size : {16, 24, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / kGrid, size / kGrid);
        draw(p);
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon ForCommand(int command)
{
    const CommandRow* row = Commands::Find(command);
    return Render(row ? row->icon : nullptr);
}

} // namespace ToolbarIcons
