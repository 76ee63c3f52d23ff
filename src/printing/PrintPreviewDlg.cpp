/*
 * Puts a tool bar, two spin boxes and a status line around one preview view and keeps them in step
 * with it. Buttons and boxes send commands to the view; its page and zoom signals come back to
 * ShowPage and ShowZoom, which write the boxes with their signals blocked so the change does not
 * circle back. The view, the print dialog and this window share one printer by reference, so a
 * choice made in the print dialog also changes what the preview computes. Printing itself is left
 * to whoever receives PrintRequested.
 */
#include "printing/PrintPreviewDlg.h"

#include "core/Translation.h"
#include "dialogs/UserDialogs.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Of most of the screen, as a page of labels is read best large.
constexpr double kScreenShare = 0.8;

} // namespace

// Keeps the printer by reference, so the printer must outlive the dialog. The view's signals are
// connected after the actions are made, because ShowPage and ShowZoom use those pointers.
CPrintPreviewDlg::CPrintPreviewDlg(QPrinter& printer, QWidget* parent)
    : QDialog(parent), m_printer(printer), m_view(new CPrintPreviewView(printer, this)), m_panelBar(new QToolBar(this)),
      m_status(new QLabel(this)), m_pageBox(new QSpinBox(this)), m_zoomBox(new QSpinBox(this))
{
    setWindowTitle(tr("打印预览"));
    auto* toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);

    m_first = toolBar->addAction(tr("首页"), this, [this] { m_view->SetCurrentPage(1); });
    m_previous = toolBar->addAction(tr("上一页"), this, [this] { m_view->SetCurrentPage(m_view->CurrentPage() - 1); });
    m_pageBox->setObjectName(QStringLiteral("page"));
    m_pageBox->setPrefix(tr("第 "));
    // Typing 12 goes to page 12 when the entry is finished, not to page 1 on the way.
    m_pageBox->setKeyboardTracking(false);
    m_pageBox->setAccelerated(true);
    toolBar->addWidget(m_pageBox);
    m_next = toolBar->addAction(tr("下一页"), this, [this] { m_view->SetCurrentPage(m_view->CurrentPage() + 1); });
    m_last = toolBar->addAction(tr("末页"), this, [this] { m_view->SetCurrentPage(m_view->PageCount()); });
    m_previous->setShortcut(QKeySequence::MoveToPreviousPage);
    m_next->setShortcut(QKeySequence::MoveToNextPage);
    // As in the document view: Ctrl+Home and Ctrl+End for the first and last.
    m_first->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Home));
    m_last->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_End));
    toolBar->addSeparator();

    QAction* zoomOut = toolBar->addAction(tr("缩小"), this, [this] { ZoomBy(-1); });
    zoomOut->setShortcut(QKeySequence::ZoomOut);
    m_zoomBox->setObjectName(QStringLiteral("zoom"));
    m_zoomBox->setRange(int(CPrintPreviewView::kMinZoom * 100), int(CPrintPreviewView::kMaxZoom * 100));
    m_zoomBox->setSuffix(QStringLiteral(" %"));
    m_zoomBox->setKeyboardTracking(false);
    toolBar->addWidget(m_zoomBox);
    QAction* zoomIn = toolBar->addAction(tr("放大"), this, [this] { ZoomBy(1); });
    // On many keyboards plus needs Shift, so Ctrl with the unshifted equals key zooms in too.
    zoomIn->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    auto* actualSize = new QAction(this);
    actualSize->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    connect(actualSize, &QAction::triggered, this, [this] { m_view->SetZoom(1.0); });
    // It has no button; adding it to the dialog is what makes its shortcut work.
    addAction(actualSize);
    auto* fitting = new QActionGroup(this);
    // Lets both buttons be unchecked, as they are at a custom zoom.
    fitting->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    // A second click on the fitting button keeps it fitting, and checked.
    m_fitWidth = toolBar->addAction(tr("适合宽度"), this, [this] {
        m_view->SetZoomMode(CPrintPreviewView::ZoomMode::FitWidth);
        // The click has already unchecked the button, and the view sends no ZoomChanged when
        // neither zoom nor mode changes, so the check is put back here.
        ShowZoom(m_view->Zoom());
    });
    m_fitPage = toolBar->addAction(tr("适合整页"), this, [this] {
        m_view->SetZoomMode(CPrintPreviewView::ZoomMode::FitPage);
        ShowZoom(m_view->Zoom());
    });
    for (QAction* fit : {m_fitWidth, m_fitPage}) {
        fit->setCheckable(true);
        fitting->addAction(fit);
    }
    m_fitPage->setChecked(true);
    toolBar->addSeparator();

    auto* modes = new QActionGroup(this);
    m_onePage = toolBar->addAction(tr("单页"), this, [this] { SetViewMode(PreviewMode::OnePage); });
    m_twoPages = toolBar->addAction(tr("双页"), this, [this] { SetViewMode(PreviewMode::TwoPages); });
    m_allPages = toolBar->addAction(tr("全部页面"), this, [this] { SetViewMode(PreviewMode::AllPages); });
    for (QAction* mode : {m_onePage, m_twoPages, m_allPages}) {
        mode->setCheckable(true);
        modes->addAction(mode);
    }
    // setChecked does not emit triggered, so this marks the button without calling SetViewMode.
    m_onePage->setChecked(true);
    toolBar->addSeparator();

    QAction* print =
        toolBar->addAction(Translation::Of("CPrintPreviewDlg", kPrintText), this, &CPrintPreviewDlg::Print);
    print->setShortcut(QKeySequence::Print);
    toolBar->addAction(Translation::Of("CPrintPreviewDlg", kCloseText), this, &QDialog::reject);

    m_panelBar->setVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(m_panelBar);
    layout->addWidget(m_view, 1);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setWordWrap(true);
    m_status->setContentsMargins(8, 4, 8, 4);
    m_status->setVisible(false);
    layout->addWidget(m_status);

    connect(m_pageBox, &QSpinBox::valueChanged, m_view, &CPrintPreviewView::SetCurrentPage);
    connect(m_view, &CPrintPreviewView::CurrentPageChanged, this, &CPrintPreviewDlg::ShowPage);
    connect(m_zoomBox, &QSpinBox::valueChanged, this, [this](int percent) {
        // A fitted zoom of 0.734 shows as 73; a value of 73 is then ignored, while 74 sets 0.74
        // and ends the fitting.
        if (percent != qRound(m_view->Zoom() * 100))
            m_view->SetZoom(percent / 100.0);
    });
    connect(m_view, &CPrintPreviewView::ZoomChanged, this, &CPrintPreviewDlg::ShowZoom);

    if (const QScreen* shown = screen())
        resize((QSizeF(shown->availableGeometry().size()) * kScreenShare).toSize());
    ShowPage(1);
    ShowZoom(m_view->Zoom());
    // Otherwise a spin box could take the keys meant for scrolling the pages.
    m_view->setFocus();
}

CPrintPreviewDlg::~CPrintPreviewDlg() = default;

void CPrintPreviewDlg::SetPages(int count, PaintPage paint, std::optional<PrinterCalibration> calibration)
{
    m_view->SetPages(count, std::move(paint), calibration);
    // The view signals a page change only if the current page had to be clamped. Going from 10
    // pages to 3 while on page 2 sends nothing, yet the range, the suffix and the buttons need the
    // new count.
    ShowPage(m_view->CurrentPage());
    ShowStatus();
}

void CPrintPreviewDlg::SetCellsOutside(PageCellsOutside cells)
{
    m_view->SetCellsOutside(std::move(cells));
    ShowStatus();
}

// Asks isHidden rather than isVisible, which would be false for a shown label as long as the
// dialog itself is not on screen.
QString CPrintPreviewDlg::StatusText() const { return m_status->isHidden() ? QString() : m_status->text(); }

// Depends on the printer, calibration, page count and cells, so it is called again after each of
// these may have changed.
void CPrintPreviewDlg::ShowStatus()
{
    const bool cut = m_view->AnyCellOutside();
    m_status->setText(cut ? tr("有标签超出打印机“%1”的可打印区域，超出的部分打印不出来（预览中以红框标出）。"
                               "请在“设置 > 纸张与标签设置”中调整偏移或标签尺寸。")
                                .arg(PrinterLabel(m_printer))
                          : QString());
    m_status->setVisible(cut);
}

void CPrintPreviewDlg::AddPanel(QWidget* panel)
{
    m_panelBar->addWidget(panel);
    m_panelBar->setVisible(true);
}

// Also called from code, so it checks the matching button itself; the group unchecks the other
// two.
void CPrintPreviewDlg::SetViewMode(PreviewMode mode)
{
    m_view->SetViewMode(mode);
    (mode == PreviewMode::OnePage        ? m_onePage
         : mode == PreviewMode::TwoPages ? m_twoPages
                                         : m_allPages)
        ->setChecked(true);
}

void CPrintPreviewDlg::Print()
{
    QPrintDialog dialog(&m_printer, this);
    // With no pages the dialog still gets the valid range 1 to 1.
    const int pages = std::max(1, m_view->PageCount());
    dialog.setMinMax(1, pages);
    dialog.setFromTo(1, pages);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    // Qt's dialog sets the printer as the user picks one, and a cancel does
    // not undo it: the pages shown would mix two printers' calibration.
    const QString name = m_printer.printerName();
    const QPrinter::OutputFormat format = m_printer.outputFormat();
    const QString file = m_printer.outputFileName();
    const QPageLayout layout = m_printer.pageLayout();
    if (UserDialogs::RunPrintDialog(dialog) != QDialog::Accepted) {
        m_printer.setOutputFormat(format);
        m_printer.setPrinterName(name);
        m_printer.setOutputFileName(file);
        // Restored after the printer name, as choosing a printer can change the page layout to one
        // it supports.
        m_printer.setPageLayout(layout);
        // Painted parts are cached by page, resolution and rectangle, not by printer, so they must
        // be dropped explicitly.
        m_view->Refresh();
        ShowStatus();
        return;
    }
    // Sent before accept, so a directly connected slot finishes while the preview is still open.
    Q_EMIT PrintRequested(&m_printer);
    accept();
}

void CPrintPreviewDlg::ShowPage(int page)
{
    const int count = m_view->PageCount();
    {
        // Shrinking the range can clamp the old value, and the resulting valueChanged would send
        // the view to that page.
        const QSignalBlocker blocker(m_pageBox);
        // Set before the value: with the range still 1 to 1, page 5 would be clamped to 1.
        m_pageBox->setRange(1, std::max(1, count));
        m_pageBox->setSuffix(tr(" / %1 页").arg(count));
        m_pageBox->setValue(page);
    }
    m_first->setEnabled(page > 1);
    m_previous->setEnabled(page > 1);
    m_next->setEnabled(page < count);
    m_last->setEnabled(page < count);
}

void CPrintPreviewDlg::ShowZoom(double zoom)
{
    {
        const QSignalBlocker blocker(m_zoomBox);
        m_zoomBox->setValue(qRound(zoom * 100));
    }
    // The mode is read from the view, not worked out from the zoom, since a custom zoom may equal
    // a fitted one.
    const CPrintPreviewView::ZoomMode mode = m_view->Zooming();
    m_fitWidth->setChecked(mode == CPrintPreviewView::ZoomMode::FitWidth);
    m_fitPage->setChecked(mode == CPrintPreviewView::ZoomMode::FitPage);
}

// Goes through SetZoom, so a step ends any fitting and stays within the view's limits.
void CPrintPreviewDlg::ZoomBy(int direction) { m_view->SetZoom(ZoomSteps::Next(m_view->Zoom(), direction)); }
