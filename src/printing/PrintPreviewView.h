#pragma once

#include "printing/PrintJob.h"
#include "settings/PrinterCalibration.h"

#include "render/ZoomSteps.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QList>
#include <QRect>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QPrinter;

// The cells carrying a label on the page numbered from 1 that do not lie
// wholly inside area, in pixels at dpi from the paper's top-left corner.
using PageCellsOutside = std::function<std::vector<QRect>(int page, int dpi, const QRectF& area)>;

// The pages of a print preview on a grey desk, each a white sheet of the
// printer's paper with a shadow, in rows: one page, two side by side, or as
// many as fit across. Only the pages in view are painted, afresh at each
// zoom, through the job's own page function (PaintPrintPage) as the
// printer would paint them, scaled onto an image of the screen's pixels:
// the sheet's lengths are the printer's, text is as sharp as the screen
// allows, and nothing is recorded ahead, so any number of pages opens at
// once and the memory it takes depends on the window, not on the pages.
class CPrintPreviewView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    enum class PreviewMode { OnePage, TwoPages, AllPages };
    enum class ZoomMode { Custom, FitWidth, FitPage };
    static constexpr double kMinZoom = ZoomSteps::kMin;
    static constexpr double kMaxZoom = ZoomSteps::kMax;

    explicit CPrintPreviewView(const QPrinter& printer, QWidget* parent = nullptr);
    ~CPrintPreviewView() override;

    // The pages shown, from 1 to count, each painted by paint from the
    // corner of the printer's paper. Without a calibration given, the
    // printer's own applies, read at each paint as a job does.
    void SetPages(int count, PaintPage paint, std::optional<PrinterCalibration> calibration = std::nullopt);
    // Where the pages' labels lie: the cells the printer's printable area
    // cuts, once calibrated, are marked in red (on screen only).
    void SetCellsOutside(PageCellsOutside cells);
    // Whether a label of any page reaches beyond the printable area.
    [[nodiscard]] bool AnyCellOutside() const;

    [[nodiscard]] int PageCount() const { return m_count; }
    // The page last gone to, or the first of the row scrolled to.
    [[nodiscard]] int CurrentPage() const { return m_current; }
    // Scrolls the page's row to the top, as far as the pages below allow.
    void SetCurrentPage(int page);

    // 1 shows the paper at its real size on this screen.
    [[nodiscard]] double Zoom() const { return m_zoom; }
    // A zoom of the user's own, kept as the window changes size.
    void SetZoom(double zoom);
    [[nodiscard]] ZoomMode Zooming() const { return m_zoomMode; }
    // Fitting zooms follow the window's size.
    void SetZoomMode(ZoomMode mode);

    [[nodiscard]] PreviewMode ViewMode() const { return m_mode; }
    void SetViewMode(PreviewMode mode);

    // The pixels an inch of paper takes on screen at a zoom.
    [[nodiscard]] int DpiAt(double zoom) const;
    // A whole page as the view paints it at a zoom: white paper, the page on it.
    [[nodiscard]] QImage RenderPage(int page, double zoom) const;
    // Paints every page afresh, as the printer now is (another printer or
    // paper chosen in the print dialog).
    void Refresh();
    // How many times a page has been painted since the view was made.
    [[nodiscard]] int PaintedPages() const { return m_painted; }
    // The pages the last paint showed, in order.
    [[nodiscard]] QList<int> PagesShown() const { return m_shown; }

Q_SIGNALS:
    void CurrentPageChanged(int page);
    void ZoomChanged(double zoom);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // Where the pages stand at the present zoom, in the view's pixels.
    struct Grid
    {
        QSize page;
        int columns = 1;
        std::int64_t rows = 0;

        [[nodiscard]] int ColumnStep() const;
        [[nodiscard]] int RowStep() const;
        [[nodiscard]] int Width() const;
        [[nodiscard]] std::int64_t Height() const;
    };
    // A painted part of a page, kept while it stays in view.
    struct Part
    {
        int page = 0;
        int dpi = 0;
        QRect rect; // in the page's pixels at dpi
        QImage image;
    };

    [[nodiscard]] Grid Arrange() const;
    [[nodiscard]] double FitZoom(ZoomMode mode) const;
    void ApplyZoom(double zoom, ZoomMode mode);
    [[nodiscard]] PrinterCalibration Calibration() const;
    [[nodiscard]] QImage RenderPart(int page, int dpi, const QRect& part) const;
    // The cells of a page the printable area cuts, where they print, in
    // pixels at dpi from the paper's corner; at most limit of them.
    [[nodiscard]] std::vector<QRectF> CutCells(int page, int dpi, std::size_t limit) const;
    void MarkCutCells(QPainter& painter, int page, int printerDpi) const;
    void Relayout();
    // What lies at the top of the view, as the view last laid the pages
    // out: the first page of its row, how far down that row, and how far
    // across the pages. MoveTo puts it back there after a zoom or a resize,
    // whatever the new columns.
    struct Place
    {
        std::int64_t page = 0; // from 0
        double down = 0;       // a share of the row
        double across = 0;     // a share of the rows' width
    };
    [[nodiscard]] Place TopOfView() const;
    void MoveTo(const Place& place);
    // The current page from the scroll position, told when it changes.
    void UpdateCurrentPage();
    void UpdateScrollBars();

    const QPrinter& m_printer;
    int m_count = 0;
    PaintPage m_paint;
    PageCellsOutside m_cellsOutside;
    std::optional<PrinterCalibration> m_calibration;
    int m_current = 1;
    double m_zoom = 1;
    ZoomMode m_zoomMode = ZoomMode::FitPage;
    PreviewMode m_mode = PreviewMode::OnePage;
    // The content's top in view; 64-bit, as rows of many pages reach past
    // an int. The vertical scroll bar counts in steps of m_unit pixels.
    std::int64_t m_top = 0;
    int m_unit = 1;
    // The layout last put on screen, which a resize has not yet changed.
    int m_shownColumns = 1;
    int m_shownRowStep = 0; // 0: nothing laid out yet
    int m_shownWidth = 1;
    int m_wheelRemainder = 0; // eighths of a degree not yet a whole notch
    bool m_scrolling = false;
    std::vector<Part> m_parts;
    int m_painted = 0;
    QList<int> m_shown;
};
