#include "render/BarcodePainter.h"

#include "barcode/BarcodeSymbol.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Linear symbols: what lies below the bars (guard bar ends, digits), in modules.
double TailHeight(const BarcodeSymbol& symbol) { return std::max(0.0, symbol.size.height() - symbol.barHeight); }

// Device pixels per module: whole pixels, the symbol shrunk to the pixel
// grid, unless that would take away more than a quarter of it (1.8 pixels
// to 1 on a screen) or make modules narrower than kMinModuleMm; then the
// symbol keeps its size and its modules vary by a pixel.
double ModulePixels(double available, double minimumPixels)
{
    const double whole = std::floor(available);
    return whole >= 1 && whole >= 0.75 * available && whole >= minimumPixels ? whole : available;
}

double MinimumModulePixels(const QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    return device ? kMinModuleMm * device->logicalDpiX() / 25.4 : 0;
}

// A two-dimensional symbol's modules, the painter set up to fill them: in
// modules through one transform, so a PDF holds each rectangle in a few
// digits, a third of its size in device units.
void DrawMatrixModules(QPainter& painter, const QPointF& corner, const BarcodeSymbol& symbol, double unit)
{
    painter.save();
    painter.translate(corner);
    painter.scale(unit, unit);
    painter.drawRects(symbol.bars.data(), int(symbol.bars.size()));
    painter.restore();
}

// Whether an image of the symbol drawn at a whole-pixel corner gives the
// very pixels of drawing it there: a pixel device, moved by whole pixels.
bool PixelExact(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    const QTransform& transform = painter.transform();
    return engine && engine->type() == QPaintEngine::Raster && transform.type() <= QTransform::TxTranslate
        && transform.dx() == std::floor(transform.dx()) && transform.dy() == std::floor(transform.dy());
}

// A QR or Data Matrix symbol of a hundred and more rectangles is drawn on
// the screen again at every repaint; on pixel devices it is drawn once into
// an image (white quiet zone, black modules, clear around) and copied
// after. Kept per thread for the most recent symbols and module sizes.
// Each image holds on to its symbol, so the address it is found by stays its own.
const QImage& MatrixImage(const std::shared_ptr<const BarcodeSymbol>& held, double unit)
{
    struct Kept
    {
        std::shared_ptr<const BarcodeSymbol> symbol;
        double unit;
        QImage image;
    };
    thread_local QHash<const BarcodeSymbol*, Kept> kept;
    const BarcodeSymbol& symbol = *held;
    if (const auto found = kept.constFind(&symbol); found != kept.cend() && found->unit == unit)
        return found->image;
    if (kept.size() >= 512)
        kept.clear();
    const QSizeF size = symbol.size * unit;
    QImage image(int(std::ceil(size.width())) + 1, int(std::ceil(size.height())) + 1,
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::NoPen);
        painter.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
        painter.setBrush(Qt::black);
        DrawMatrixModules(painter, QPointF(0, 0), symbol, unit);
    }
    return kept.insert(&symbol, {held, unit, std::move(image)})->image;
}

QFont DigitsFont(double pixelSize)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    return font;
}

} // namespace

QString BarcodeData(const QString& label, BarcodeSource source)
{
    // Lines end at CR or LF (CR LF is one end, with an empty line between
    // none): the first line runs to the first of either, the last from the
    // last of either. Only that part is looked at, however long the label.
    const auto lineEnd = [](QChar c) { return c == u'\r' || c == u'\n'; };
    switch (source) {
    case BarcodeSource::Label:
        return label;
    case BarcodeSource::First: {
        const auto end = std::find_if(label.cbegin(), label.cend(), lineEnd);
        return label.first(end - label.cbegin());
    }
    case BarcodeSource::Last: {
        const auto start = std::find_if(label.crbegin(), label.crend(), lineEnd);
        return label.last(start - label.crbegin());
    }
    }
    return label;
}

bool BarcodeFits(const BarcodeSymbol& symbol, const LabelRect& rectMm)
{
    if (!(rectMm.width > 0) || !(rectMm.height > 0) || symbol.size.isEmpty())
        return false;
    if (symbol.matrix) {
        const double module = std::min(rectMm.width / symbol.size.width(), rectMm.height / symbol.size.height());
        return module >= kMinModuleMm;
    }
    const double module = rectMm.width / symbol.size.width();
    return module >= kMinModuleMm && rectMm.height - TailHeight(symbol) * module >= kMinBarHeightMm;
}

double BarcodeModulePixels(const BarcodeSymbol& symbol, const QRect& target)
{
    if (symbol.size.isEmpty())
        return 0;
    if (symbol.matrix)
        return std::min(target.width() / symbol.size.width(), target.height() / symbol.size.height());
    return target.width() / symbol.size.width();
}

void DrawBarcodeSymbol(QPainter& painter, const QRect& target, const std::shared_ptr<const BarcodeSymbol>& held,
                       BarcodeModules modules)
{
    if (!held)
        return;
    const BarcodeSymbol& symbol = *held;
    if (target.isEmpty() || symbol.size.isEmpty())
        return;
    double unitX = 0;
    double unitY = 0;
    double barsHeight = 0; // linear: device pixels the bars span
    const double minimum = MinimumModulePixels(painter);
    const auto moduleSize = [&](double available) {
        if (modules == BarcodeModules::WholeDots)
            return std::max(1.0, std::floor(available));
        return ModulePixels(available, minimum);
    };
    if (symbol.matrix) {
        unitX = unitY = moduleSize(BarcodeModulePixels(symbol, target));
    } else {
        unitX = moduleSize(BarcodeModulePixels(symbol, target));
        barsHeight = target.height() - TailHeight(symbol) * unitX;
        if (barsHeight < 1 || symbol.barHeight <= 0)
            return;
        unitY = barsHeight / symbol.barHeight;
    }
    const double width = symbol.size.width() * unitX;
    const double height = symbol.matrix ? symbol.size.height() * unitY : target.height();
    // Whole-pixel corners, so whole-pixel modules stay on the pixel grid.
    const double left = target.left() + std::floor((target.width() - width) / 2);
    const double top = target.top() + std::floor((target.height() - height) / 2);

    // Linear symbols stretch their bars; what is below them keeps the module scale.
    const auto mapY = [&](double y) {
        if (symbol.matrix || y <= symbol.barHeight)
            return top + y * unitY;
        return top + barsHeight + (y - symbol.barHeight) * unitX;
    };

    if (symbol.matrix && PixelExact(painter)) {
        painter.drawImage(QPointF(left, top), MatrixImage(held, unitX));
        return;
    }

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    // The quiet zones must be light whatever lies beneath (a logo, a colour).
    painter.fillRect(QRectF(left, top, width, height), Qt::white);
    painter.setBrush(Qt::black);
    if (symbol.matrix) {
        DrawMatrixModules(painter, QPointF(left, top), symbol, unitX);
    } else {
        std::vector<QRectF> bars;
        bars.reserve(symbol.bars.size());
        for (const QRectF& bar : symbol.bars) {
            const double y0 = mapY(bar.top());
            bars.emplace_back(left + bar.left() * unitX, y0, bar.width() * unitX, mapY(bar.bottom()) - y0);
        }
        painter.drawRects(bars.data(), int(bars.size()));
    }

    if (!symbol.texts.empty()) {
        painter.setPen(Qt::black);
        double fontSize = -1;
        QFontMetricsF metrics(painter.font(), painter.device());
        for (const BarcodeSymbol::Text& text : symbol.texts) {
            if (text.size != fontSize) { // UPC-A's outer digits are smaller
                fontSize = text.size;
                painter.setFont(DigitsFont(fontSize * unitX));
                metrics = QFontMetricsF(painter.font(), painter.device());
            }
            const double advance = metrics.horizontalAdvance(text.text);
            double x = left + text.baseline.x() * unitX;
            if (text.align == BarcodeSymbol::Align::Centre)
                x -= advance / 2;
            else if (text.align == BarcodeSymbol::Align::Right)
                x -= advance;
            painter.drawText(QPointF(x, mapY(text.baseline.y())), text.text);
        }
    }
    painter.restore();
}

void CBarcodeTally::Count(std::int64_t labelIndex)
{
    if (labelIndex == m_last)
        return;
    m_last = labelIndex;
    if (m_first < 0)
        m_first = labelIndex;
    ++m_failed;
}

QString CBarcodeTally::Message() const
{
    if (m_failed == 0)
        return {};
    return QCoreApplication::translate(
               "BarcodePainter",
               "%1 个标签的内容做不成条码或条码放不进条码框，这些标签不带条码；第一个是第 %2 个标签。")
        .arg(m_failed)
        .arg(m_first + 1);
}
