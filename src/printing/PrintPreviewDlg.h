#pragma once

#include "printing/PrintJob.h"
#include "printing/PrintPreviewView.h"
#include "settings/PrinterCalibration.h"

#include <QDialog>
#include <QImage>
#include <QList>

#include <optional>

class QAction;
class QLabel;
class QPrinter;
class QSpinBox;
class QToolBar;

// "打印预览": the pages of a job on the printer's paper (CPrintPreviewView),
// with a tool bar to go through them, zoom, show one, two or all pages, and
// print or close. It opens at once whatever the number of pages, fitting a
// whole page in a window of most of the screen. Its 打印 opens the print
// dialog on the printer and hands the printer on (PrintRequested) when the
// user accepts, then closes.
class CPrintPreviewDlg : public QDialog
{
    Q_OBJECT

public:
    using PreviewMode = CPrintPreviewView::PreviewMode;
    static inline const QString kPrintText = QStringLiteral(QT_TRANSLATE_NOOP("CPrintPreviewDlg", "打印"));
    static inline const QString kCloseText = QStringLiteral(QT_TRANSLATE_NOOP("CPrintPreviewDlg", "关闭"));

    explicit CPrintPreviewDlg(QPrinter& printer, QWidget* parent = nullptr);
    ~CPrintPreviewDlg() override;

    [[nodiscard]] QPrinter& Printer() { return m_printer; }

    // The pages shown (see CPrintPreviewView::SetPages); called again, the
    // preview follows at once.
    void SetPages(int count, PaintPage paint, std::optional<PrinterCalibration> calibration = std::nullopt);
    // Where the labels lie (see CPrintPreviewView::SetCellsOutside); the
    // status line says once when the printer will cut some of them.
    void SetCellsOutside(PageCellsOutside cells);
    // The status line's text, empty while it is hidden.
    [[nodiscard]] QString StatusText() const;
    // A row of its own below the tool bar, for choices the pages follow.
    void AddPanel(QWidget* panel);

    [[nodiscard]] int PageCount() const { return m_view->PageCount(); }
    [[nodiscard]] int CurrentPage() const { return m_view->CurrentPage(); }
    void SetCurrentPage(int page) { m_view->SetCurrentPage(page); }
    [[nodiscard]] double Zoom() const { return m_view->Zoom(); }
    void SetZoom(double zoom) { m_view->SetZoom(zoom); }
    [[nodiscard]] PreviewMode ViewMode() const { return m_view->ViewMode(); }
    void SetViewMode(PreviewMode mode);

    // The 打印 button.
    void Print();

    [[nodiscard]] CPrintPreviewView* View() const { return m_view; }
    [[nodiscard]] int DpiAt(double zoom) const { return m_view->DpiAt(zoom); }
    [[nodiscard]] QImage RenderPage(int page, double zoom) const { return m_view->RenderPage(page, zoom); }
    [[nodiscard]] int PaintedPages() const { return m_view->PaintedPages(); }
    [[nodiscard]] QList<int> PagesShown() const { return m_view->PagesShown(); }

Q_SIGNALS:
    // The user chose in the print dialog what to print on printer.
    void PrintRequested(QPrinter* printer);

private:
    void ShowPage(int page);
    void ShowZoom(double zoom);
    void ZoomBy(int direction);
    void ShowStatus();

    QPrinter& m_printer;
    CPrintPreviewView* m_view;
    QToolBar* m_panelBar;
    QLabel* m_status;
    QSpinBox* m_pageBox;
    QSpinBox* m_zoomBox;
    QAction* m_first;
    QAction* m_previous;
    QAction* m_next;
    QAction* m_last;
    QAction* m_fitWidth;
    QAction* m_fitPage;
    QAction* m_onePage;
    QAction* m_twoPages;
    QAction* m_allPages;
};
