#pragma once

#include "barcode/BarcodeSymbol.h"
#include "labels/SheetPlan.h"
#include "render/BarcodePainter.h"
#include "render/BlockText.h"
#include "render/TextBlockPainter.h"
#include "settings/SheetLayout.h"

#include <QImage>
#include <QRect>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CBarcodePrefetch;
class CRecordLabels;
class CEtikorDoc;
class QPainter;
struct SheetScale;

// How finely a device shows what is painted. A one-bit device (a thermal
// printer's head) has no grey: nothing is smoothed, and a barcode's modules
// are whole device pixels so every bar prints the same width.
enum class PaintDots {
    Any,
    OneBit,
};

// The sheets a document prints or exports with a plan: its pages, and one
// blank sheet when there is nothing to place.
[[nodiscard]] std::int64_t SheetCount(const CEtikorDoc& doc, const SheetPlan& plan = {});

// Paints a document's sheets on any QPainter: the scrolling view, print
// preview, the printer and the exports all come here. It paints the layout
// it was given, never the profile, so whoever drives it decides when the
// settings are read; the device's logical resolution gives the scale. Draws only the labels (logo, title, text,
// barcode): no outlines, no background.
class CSheetPainter
{
public:
    // The plan places the labels on printed and exported sheets; the screen
    // always shows the document as it is.
    CSheetPainter(const CEtikorDoc& doc, const SheetLayout& layout, const SheetPlan& plan = {},
                  PaintDots dots = PaintDots::Any);
    ~CSheetPainter();

    // The screen: sheets one below the other from the top-left corner of
    // sheet 0, seen from a scroll position. Only the sheets reaching into
    // the client area (and the one below) are visited. A zoom paints at the
    // screen's resolution times the zoom, so text stays sharp; scroll
    // positions are in pixels of that resolution.
    void PaintScreen(QPainter& painter, int scrollX, std::int64_t scrollY, int clientHeight, double zoom = 1.0) const;

    // One sheet at the device origin, as printed on a page. The next
    // sheet's barcodes are made meanwhile on another thread.
    void PaintSheet(QPainter& painter, std::int64_t sheetIndex) const;

    // The cells of one printed sheet that carry a label and do not lie
    // wholly inside area, in pixels at dpi from the sheet's top-left corner,
    // as PaintSheet places them at that resolution: what a printer with that
    // printable area would cut. At most limit of them, in reading order.
    [[nodiscard]] std::vector<QRect> CellsOutside(std::int64_t sheetIndex, int dpi, const QRectF& area,
                                                  std::size_t limit = 4096) const;

    // The labels painted so far (by every paint of this painter) that went
    // without a barcode: data the kind cannot carry, or a symbol that does
    // not fit its rectangle. Message() is what the user is told after it.
    [[nodiscard]] const CBarcodeTally& BarcodeFailures() const { return m_barcodeTally; }
    // The labels painted so far whose text blocks were cut even at their smallest size.
    [[nodiscard]] const CTextBlockTally& TextBlockFailures() const { return m_blockTally; }
    // What the user is told after a paint or a job about both ("" when nothing failed).
    [[nodiscard]] QString FailureMessage() const;

    // A records document's labels under this layout's templates; nullptr
    // for label files, and for a template that was refused.
    [[nodiscard]] const CRecordLabels* RecordLabels() const { return m_records.get(); }

private:
    struct LabelArea
    {
        QRect visible;  // where drawing shows
        QRect onDevice; // the device, clip or not
        bool screen = false;
        double dpiY = 96; // the text blocks' points are of this resolution
    };

    // position: the vertical scroll position on screen, the sheet's index otherwise.
    void Paint(QPainter& painter, int originX, std::int64_t position, int clientHeight, bool screen, double zoom) const;
    void DrawLabel(QPainter& painter, std::int64_t index, int x, int y, const QImage& image, const SheetScale& scale,
                   const LabelArea& area) const;
    [[nodiscard]] std::vector<BarcodeRequest> BarcodeRequests(std::int64_t sheetIndex) const;
    void DrawBarcode(QPainter& painter, std::int64_t index, const QString& data, const QRect& target,
                     const LabelArea& area) const;
    // A label's text (from the label list, or made from its record) and its barcode's data.
    [[nodiscard]] QString LabelText(std::int64_t index) const;
    [[nodiscard]] QString BarcodeDataOf(std::int64_t index, const QString& text) const;
    // The words of block number block (from 0) on a label, given its text.
    [[nodiscard]] QString BlockWords(std::size_t block, std::int64_t index,
                                     const std::function<const QString&()>& text) const;
    void DrawBlocks(QPainter& painter, std::int64_t index, int x, int y, const SheetScale& scale, const LabelArea& area,
                    const std::function<const QString&()>& text) const;

    const CEtikorDoc& m_doc;
    SheetLayout m_layout;
    SheetPlan m_plan;
    PaintDots m_dots = PaintDots::Any;
    mutable CBarcodeTally m_barcodeTally;
    mutable CTextBlockTally m_blockTally;
    std::vector<CBlockText> m_blockTexts; // a label file's block words, compiled once
    std::unique_ptr<CBarcodePrefetch> m_prefetch;
    std::shared_ptr<const CRecordLabels> m_records;
};
