/*
 * Paints a document's labels onto whatever device the QPainter holds. PaintScreen and PaintSheet
 * both lead to Paint, which works out the scale, the sheets and the cells and hands each label to
 * DrawLabel; that draws the logo, title, text, blocks and barcode, in this order. The words come
 * from the record template when the document has records, otherwise from its stored labels and the
 * layout. Painting also fills two tallies, of labels without a barcode and of labels with cut
 * blocks, so FailureMessage is complete only after the last sheet. PaintSheet requests the next
 * sheet's barcodes ahead, which suits painting the sheets in ascending order.
 */
#include "render/SheetPainter.h"

#include "barcode/BarcodeCache.h"
#include "labels/EtikorDoc.h"
#include "records/RecordLabels.h"
#include "render/BarcodePainter.h"
#include "render/BarcodePrefetch.h"
#include "render/FontFromLogFont.h"
#include "render/LabelTextPainter.h"
#include "render/LogoCache.h"
#include "render/SheetGeometry.h"
#include "settings/ColorRef.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Slots further out than this are off every device; their elements are not drawn.
constexpr std::int64_t kMaxSlotCoordinate = std::int64_t(1) << 28;

// Within this bound a slot's corner converts to int without loss, and it is half the limit
// TruncatePixel sets, which leaves room for an element's offset inside the label.
bool Reasonable(std::int64_t coordinate) { return coordinate > -kMaxSlotCoordinate && coordinate < kMaxSlotCoordinate; }

// Offsets, label sizes and gaps that are not finite (NaN, infinite) place no label.
bool PlacingLengthsFinite(const LayoutSettings& l)
{
    // The pitch checks alone would miss these: MmToPixels turns NaN into 0 and infinity into an
    // int limit, so a NaN offset would pass as no offset.
    for (const float length : {l.m_nOffx, l.m_nOffy, l.m_idCx, l.m_idCy, l.m_idOffCx, l.m_idOffCy}) {
        if (!std::isfinite(length))
            return false;
    }
    return true;
}

} // namespace

// A plain plan keeps the document's own page count; any other plan counts from the labels and the
// cells per sheet. The result is at least 1, so a document without labels still has one blank
// sheet.
std::int64_t SheetCount(const CEtikorDoc& doc, const SheetPlan& plan)
{
    if (plan.IsPlain())
        return std::max<std::int64_t>(1, doc.m_nPages);
    return std::max<std::int64_t>(1, plan.SheetsNeeded(doc.LabelCount(), doc.m_nPerPage));
}

// Sets up m_records or m_blockTexts, never both. With records and a refused template neither is
// filled, which BlockWords and LabelText take as empty text. Entry k of m_blockTexts belongs to
// block k of the layout, so both must keep the same order.
CSheetPainter::CSheetPainter(const CEtikorDoc& doc, const SheetLayout& layout, const SheetPlan& plan, PaintDots dots)
    : m_doc(doc), m_layout(layout), m_plan(plan), m_dots(dots), m_prefetch(std::make_unique<CBarcodePrefetch>())
{
    // A refused template paints its labels empty; the commands refuse it before painting.
    if (doc.Records())
        m_records = CRecordLabels::Make(doc.SharedRecords(), layout.records, layout.blocks);
    else
        for (const TextBlock& block : layout.blocks)
            m_blockTexts.emplace_back(block.text);
}

// Empty when neither tally has anything to tell, which the exporters take as nothing to report.
QString CSheetPainter::FailureMessage() const
{
    QStringList messages;
    for (const QString& message : {m_barcodeTally.Message(), m_blockTally.Message()}) {
        if (!message.isEmpty())
            messages.append(message);
    }
    return messages.join(u'\n');
}

// The label's text comes as a function, so it is fetched only for a block that needs it; a fixed
// block expands without it, and with records the template supplies the words itself.
QString CSheetPainter::BlockWords(std::size_t block, std::int64_t index,
                                  const std::function<const QString&()>& text) const
{
    if (m_records)
        return m_records->Block(block, index).value_or(QString());
    if (m_doc.Records() || block >= m_blockTexts.size())
        return {}; // a refused template paints its labels empty
    const CBlockText& words = m_blockTexts[block];
    return words.Fixed() ? words.Expand({}) : words.Expand(text());
}

void CSheetPainter::DrawBlocks(QPainter& painter, std::int64_t index, int x, int y, const SheetScale& scale,
                               const LabelArea& area, const std::function<const QString&()>& text) const
{
    // These are the families of the sheet's font, which Paint has set on the painter before any
    // label is drawn.
    const QStringList families = painter.font().families();
    for (std::size_t k = 0; k < m_layout.blocks.size(); ++k) {
        const TextBlock& block = m_layout.blocks[k];
        const std::optional<QRect> target = LabelTextRect(x, y, block.rect, scale);
        // As barcodes: a label on the device but outside the clip still counts.
        if (!target || !target->intersects(area.onDevice))
            continue;
        const QString words = BlockWords(k, index, text);
        if (words.isEmpty())
            continue;
        // Drawing reports whether the words fitted; outside the clip they are only measured, for
        // the tally.
        bool fits = true;
        if (target->intersects(area.visible))
            fits = DrawTextBlock(painter, *target, block, families, area.dpiY, words);
        else
            fits = TextBlockFits(painter, *target, block, families, area.dpiY, words);
        // Counted per block: a label with two cut blocks passes the same index twice.
        if (!fits)
            m_blockTally.Count(index);
    }
}

QString CSheetPainter::LabelText(std::int64_t index) const
{
    if (m_doc.Records())
        return m_records ? m_records->Text(index) : QString();
    return m_doc.m_labels.at(index);
}

// Barcode data given by the record template wins; without it the data is derived from the label's
// text as the barcode's source setting says.
QString CSheetPainter::BarcodeDataOf(std::int64_t index, const QString& text) const
{
    if (m_records) {
        if (std::optional<QString> data = m_records->Barcode(index))
            return *data;
    }
    return BarcodeData(text, m_layout.barcode.m_source);
}

// Defined here, where CBarcodePrefetch is a complete type, as deleting it through the unique_ptr
// requires.
CSheetPainter::~CSheetPainter() = default;

void CSheetPainter::PaintScreen(QPainter& painter, int scrollX, std::int64_t scrollY, int clientHeight,
                                double zoom) const
{
    Paint(painter, -scrollX, scrollY, clientHeight, true, zoom);
}

// The batch started by the previous call is taken first, then the next sheet's requests are
// started before this sheet is painted. For sheets 0, 1 and 2 in turn that is Take and Start for
// 1, Take and Start for 2, then Take alone, since no sheet follows.
void CSheetPainter::PaintSheet(QPainter& painter, std::int64_t sheetIndex) const
{
    if (m_layout.barcode.Shown()) {
        m_prefetch->Take();
        if (sheetIndex + 1 < SheetCount(m_doc, m_plan))
            m_prefetch->Start(BarcodeRequests(sheetIndex + 1));
    }
    Paint(painter, 0, sheetIndex, 0, false, 1.0);
}

// Lists the barcodes a sheet will need that are not in the cache yet. It picks cells, labels and
// data the way Paint and DrawLabel do, so a change there belongs here too; otherwise the requests
// no longer match what is drawn.
std::vector<BarcodeRequest> CSheetPainter::BarcodeRequests(std::int64_t sheetIndex) const
{
    const BarcodeSettings& barcode = m_layout.barcode;
    std::vector<BarcodeRequest> requests;
    const std::int64_t labelCount = m_doc.LabelCount();
    const std::int64_t usedCells = m_plan.UsedCells(labelCount);
    std::int64_t first = 0;
    // A sheet index whose first cell does not fit in 64 bits has no labels, so the list stays
    // empty.
    if (sheetIndex < 0 || __builtin_mul_overflow(sheetIndex, std::int64_t(m_doc.m_nPerPage), &first))
        return requests;
    // The cache belongs to the calling thread; it is the one DrawBarcode looks in only when both
    // run on the same thread.
    const CBarcodeCache& cache = CBarcodeCache::ForThread();
    std::int64_t previous = -1;
    for (std::int64_t cell = first; cell < first + m_doc.m_nPerPage && cell < usedCells; ++cell) {
        const std::optional<std::int64_t> label = m_plan.LabelAt(cell, labelCount);
        // Copies of a label in neighbouring cells make one request: cells holding 7, 7, 7, 8 ask
        // for 7 and 8 once each.
        if (!label || *label == previous)
            continue;
        previous = *label;
        BarcodeRequest request{BarcodeDataOf(*label, LabelText(*label)), barcode.m_type, barcode.m_level,
                               barcode.m_humanText};
        // The same length limit as in DrawBarcode, so nothing is requested that would be refused
        // there unseen.
        if (!request.data.isEmpty() && request.data.size() <= kMaxBarcodeData && !cache.Contains(request))
            requests.push_back(std::move(request));
    }
    return requests;
}

// position has two meanings: on the screen it is the vertical scroll offset in pixels, otherwise
// the index of the single sheet to paint, whose top then lies at the device's top. clientHeight is
// used only for the screen.
void CSheetPainter::Paint(QPainter& painter, int originX, std::int64_t position, int clientHeight, bool screen,
                          double zoom) const
{
    const QPaintDevice* device = painter.device();
    if (!device || device->logicalDpiX() <= 0 || device->logicalDpiY() <= 0 || !(zoom > 0))
        return;
    // Zoom raises the resolution instead of scaling the painter, so lengths are truncated at the
    // size shown: 96 dpi at zoom 1.5 is painted as 144 dpi.
    const double dpiX = device->logicalDpiX() * zoom;
    const double dpiY = device->logicalDpiY() * zoom;
    const SheetScale scale = SheetScale::ForDpi(dpiX, dpiY);
    const SheetMetrics metrics = SheetMetrics::FromLayout(m_layout.sheet, scale);
    // No label has a place of its own when a length is not finite or the
    // cells step by less than a pixel: they would all pile up on one spot.
    if (metrics.ColumnPitch() <= 0 || metrics.RowPitch() <= 0 || !PlacingLengthsFinite(m_layout.sheet))
        return;

    // Which sheets, and where the first one's top lies on the device.
    std::int64_t firstSheet = 0;
    std::int64_t sheetCount = 1;
    std::int64_t firstTop = 0;
    if (screen) {
        if (metrics.sheetHeight <= 0)
            return;
        const SheetRange range = ChooseScreenSheets(position, clientHeight, metrics.sheetHeight);
        firstSheet = range.first;
        sheetCount = range.count;
        // Zero or negative when scrolled down: at position 1500 with sheets 1000 high, sheet 1 is
        // first and its top lies at -500.
        firstTop = firstSheet * metrics.sheetHeight - position;
    } else {
        firstSheet = position;
    }

    const std::uint32_t cols = m_doc.m_nCols;
    const std::uint32_t rows = m_doc.m_nRows;
    const std::int64_t labelCount = m_doc.LabelCount();
    // The screen shows every label once from the first cell; start cell and copies apply only to
    // printed and exported sheets.
    const SheetPlan plan = screen ? SheetPlan() : m_plan;
    const std::int64_t usedCells = plan.UsedCells(labelCount);
    // Runs on over all sheets visited, one step per cell drawn or left empty. Its start relies on
    // m_nPerPage being rows × columns: with 3 × 8 cells, sheet 2 starts at cell 48.
    std::int64_t cell = 0;
    if (cols == 0 || rows == 0 || firstSheet < 0
        || __builtin_mul_overflow(firstSheet, std::int64_t(m_doc.m_nPerPage), &cell) || cell >= usedCells)
        return;

    const QFont font = FontFromLogFont(m_layout.sheet.m_logfont, dpiY);
    const QImage image = CLogoCache::Instance().Load(m_layout.sheet.m_strIDImg);

    // Elements wholly off the device are skipped: the sheet below the window
    // is visited too, and its thousands of labels would be drawn for nothing.
    // A label outside the clip but on the device is not drawn, but its
    // barcode still counts, so a partial repaint tells the same as a full one.
    LabelArea area;
    // Devices other than images, widgets and pixmaps keep this practically unbounded area, so on
    // them no element is skipped for its position.
    area.visible = QRect(QPoint(INT_MIN / 2, INT_MIN / 2), QPoint(INT_MAX / 2, INT_MAX / 2));
    area.onDevice = area.visible;
    const int type = device->devType();
    if ((type == QInternal::Image || type == QInternal::Widget || type == QInternal::Pixmap)
        && painter.transform().isInvertible()) {
        // Labels are placed in the painter's own coordinates, so the device's rectangle is mapped
        // back into them: under a shift of 100 to the right it starts at -100. A transform without
        // an inverse keeps the unbounded area.
        area.onDevice = painter.transform().inverted().mapRect(QRect(0, 0, device->width(), device->height()));
        area.visible = area.onDevice;
        // The clip is rounded outward, so an element touching only part of a pixel is still drawn.
        if (painter.hasClipping())
            area.visible &= painter.clipBoundingRect().toAlignedRect();
    }
    area.screen = screen;
    area.dpiY = dpiY;

    painter.save();
    if (m_dots == PaintDots::OneBit) {
        // Grey edges would only be thresholded away, unevenly.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    }
    painter.setFont(font);
    painter.setPen(ColorFromColorRef(m_layout.sheet.m_fontColor));
    for (std::int64_t s = 0; s < sheetCount; ++s) {
        const std::int64_t sheetTop = firstTop + s * metrics.sheetHeight;
        for (std::uint32_t j = 0; j < rows; ++j) {
            const std::int64_t y = sheetTop + metrics.yOffset + std::int64_t(j) * metrics.RowPitch();
            for (std::uint32_t k = 0; k < cols; ++k, ++cell) {
                const std::optional<std::int64_t> label = plan.LabelAt(cell, labelCount);
                if (!label) {
                    // Past the last used cell nothing more can follow, so all three loops end at
                    // once; the jump still passes the restore that matches the save above.
                    if (cell >= usedCells)
                        goto done;
                    continue; // left empty before the start
                }
                const std::int64_t x =
                    std::int64_t(originX) + metrics.xOffset + std::int64_t(k) * metrics.ColumnPitch();
                // A slot too far out is passed over, but its cell still counts, so the labels
                // after it keep their places.
                if (Reasonable(x) && Reasonable(y))
                    DrawLabel(painter, *label, int(x), int(y), image, scale, area);
            }
        }
    }
done:
    painter.restore();
}

// Gives the rectangles of occupied cells that do not lie wholly inside the area, row by row and at
// most limit of them. The area must be in pixels at the same dpi, measured from the sheet's
// top-left corner.
std::vector<QRect> CSheetPainter::CellsOutside(std::int64_t sheetIndex, int dpi, const QRectF& area,
                                               std::size_t limit) const
{
    std::vector<QRect> cells;
    if (dpi <= 0 || sheetIndex < 0 || !PlacingLengthsFinite(m_layout.sheet))
        return cells;
    const SheetMetrics metrics = SheetMetrics::FromLayout(m_layout.sheet, SheetScale::ForDpi(dpi, dpi));
    const std::uint32_t cols = m_doc.m_nCols;
    const std::uint32_t rows = m_doc.m_nRows;
    std::int64_t first = 0;
    if (metrics.ColumnPitch() <= 0 || metrics.RowPitch() <= 0 || cols == 0 || rows == 0
        || __builtin_mul_overflow(sheetIndex, std::int64_t(m_doc.m_nPerPage), &first))
        return cells;
    const std::int64_t labelCount = m_doc.LabelCount();
    // The same sums as in Paint with no scroll, so the rectangles are those PaintSheet uses on a
    // device of this resolution.
    const auto left = [&](std::uint32_t k) { return metrics.xOffset + std::int64_t(k) * metrics.ColumnPitch(); };
    const auto top = [&](std::uint32_t j) { return metrics.yOffset + std::int64_t(j) * metrics.RowPitch(); };
    // Touching the edge still counts as inside: from 12 with length 264 ends at 276, which fits an
    // area up to 276 but not one up to 275.
    const auto inside = [](std::int64_t from, int length, double low, double high) {
        return double(from) >= low && double(from) + length <= high;
    };
    // Whole rows or columns lie outside together, so only their cells are
    // visited: a sheet of a million cells has a few hundred on its edges.
    std::vector<std::uint32_t> columnsOutside;
    for (std::uint32_t k = 0; k < cols; ++k) {
        if (!inside(left(k), metrics.labelWidth, area.left(), area.right()))
            columnsOutside.push_back(k);
    }
    for (std::uint32_t j = 0; j < rows && cells.size() < limit; ++j) {
        const std::int64_t y = top(j);
        // When the row itself sticks out, all its cells do; otherwise only the cells in the
        // columns found above.
        const bool rowOutside = !inside(y, metrics.labelHeight, area.top(), area.bottom());
        const auto visit = [&](std::uint32_t k) {
            const std::int64_t cell = first + std::int64_t(j) * cols + k;
            const std::int64_t x = left(k);
            // The limit is tested here too, because the loop over the outside columns does not
            // test it. Cells the plan leaves empty are not reported.
            if (cells.size() < limit && m_plan.LabelAt(cell, labelCount) && Reasonable(x) && Reasonable(y))
                cells.emplace_back(int(x), int(y), metrics.labelWidth, metrics.labelHeight);
        };
        if (rowOutside) {
            for (std::uint32_t k = 0; k < cols && cells.size() < limit; ++k)
                visit(k);
        } else {
            for (const std::uint32_t k : columnsOutside)
                visit(k);
        }
    }
    return cells;
}

// Later elements cover earlier ones, so the order of the steps decides what stays visible.
// Everything but blocks and barcode is skipped outside the visible area; those two are followed as
// far as the device reaches, for their tallies.
void CSheetPainter::DrawLabel(QPainter& painter, std::int64_t index, int x, int y, const QImage& image,
                              const SheetScale& scale, const LabelArea& area) const
{
    const QRect& visible = area.visible;
    // A title from the records replaces the layout's even when it is empty, and then no title is
    // drawn.
    const std::optional<QString> recordTitle = m_records ? m_records->Title(index) : std::nullopt;
    const QString& title = recordTitle ? *recordTitle : m_layout.sheet.m_strIDTitle;
    const LabelRect& imageRect = m_layout.sheet.m_imageRect;
    const LabelRect& titleRect = m_layout.sheet.m_titleRect;
    const LabelRect& contextRect = m_layout.sheet.m_contextRect;

    // The logo first, stretched to fill its rectangle; an alpha channel blends.
    if (!image.isNull()) {
        if (const std::optional<QRect> target = LabelImageRect(x, y, imageRect, scale);
            target && target->width() > 0 && target->height() > 0 && target->intersects(visible))
            painter.drawImage(*target, image);
    }
    if (!title.isEmpty()) {
        if (const std::optional<QRect> target = LabelTextRect(x, y, titleRect, scale);
            target && target->intersects(visible))
            DrawLabelText(painter, *target, title);
    }
    // The label's text is fetched once, for its text and its barcode.
    QString text;
    // A flag of its own, because an empty text is a valid result and would otherwise be fetched
    // again for each use.
    bool fetched = false;
    const auto labelText = [&]() -> const QString& {
        if (!fetched)
            text = LabelText(index);
        fetched = true;
        return text;
    };
    if (const std::optional<QRect> target = LabelTextRect(x, y, contextRect, scale);
        target && target->intersects(visible)) {
        // This call fills text, which the drawing below then uses; the order matters.
        if (!labelText().isEmpty())
            DrawLabelText(painter, *target, text);
    }
    // The blocks over the label text, under the barcode, which must scan.
    if (!m_layout.blocks.empty())
        DrawBlocks(painter, index, x, y, scale, area, labelText);
    if (m_layout.barcode.Shown()) {
        if (const std::optional<QRect> target = LabelImageRect(x, y, m_layout.barcode.m_rect, scale);
            target && target->intersects(area.onDevice))
            DrawBarcode(painter, index, BarcodeDataOf(index, labelText()), *target, area);
    }
}

// Ends in one of three ways: the symbol is drawn, the label is counted as lacking its barcode, or
// it is left without one uncounted.
void CSheetPainter::DrawBarcode(QPainter& painter, std::int64_t index, const QString& data, const QRect& target,
                                const LabelArea& area) const
{
    const BarcodeSettings& settings = m_layout.barcode;
    BarcodeRequest request{data, settings.m_type, settings.m_level, settings.m_humanText};
    // Longer data fits no symbol; it is not worth a place in the cache.
    const BarcodeResult result = request.data.size() > kMaxBarcodeData
        ? BarcodeResult{nullptr, BarcodeRefusal::Unencodable}
        : CBarcodeCache::ForThread().Find(request);
    if (!result.symbol) {
        // Only data that cannot be encoded is counted; a label with no symbol for another reason
        // goes without a barcode and without a message.
        if (result.refusal == BarcodeRefusal::Unencodable)
            m_barcodeTally.Count(index);
        return;
    }
    // Printed or exported, a module below one device pixel cannot scan; the
    // screen shows it anyway, as a preview.
    if (!BarcodeFits(*result.symbol, settings.m_rect)
        || (!area.screen && BarcodeModulePixels(*result.symbol, target) < 1)) {
        // The first test uses the stored rectangle and so gives the same answer on every device;
        // the second uses the target's pixels, so a symbol may fail at a low resolution and pass
        // at a higher one.
        m_barcodeTally.Count(index);
        return;
    }
    // Reached outside the clip too, where the checks above have done their counting and nothing is
    // left to draw.
    if (target.intersects(area.visible))
        DrawBarcodeSymbol(painter, target, result.symbol,
                          m_dots == PaintDots::OneBit ? BarcodeModules::WholeDots : BarcodeModules::Usual);
}
