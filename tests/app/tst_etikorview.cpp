#include "app/EtikorView.h"
#include "labels/EtikorDoc.h"
#include "printing/PrintController.h"
#include "render/ScreenAids.h"
#include "render/SheetExport.h"
#include "render/SheetGeometry.h"
#include "settings/LayoutSettings.h"
#include "settings/TextBlocks.h"

#include "RenderedPages.h"
#include "TempProfile.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPrinter>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

namespace {

// How far a notch or an arrow key moves: the desktop's lines a notch in the
// view's font (three lines as Qt and most desktops set it), the same on the
// screen at any zoom, and at most half the window.
qint64 ScreenStep(const CEtikorView& view)
{
    return std::min<qint64>(QApplication::wheelScrollLines() * view.fontMetrics().lineSpacing(),
                            view.viewport()->height() / 2);
}

void TurnWheel(CEtikorView& view, QPoint angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPoint at(50, 50);
    QWheelEvent event(at, view.viewport()->mapToGlobal(at), QPoint(), angle, Qt::NoButton, modifiers, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(view.viewport(), &event);
}

} // namespace

class TestEtikorView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void extentFollowsSheets();
    void hugeDocumentStaysReachable();
    void paintsSlotsAtScreenResolution();
    void contextMenu();
    void zoomScalesAroundAnchor_data();
    void zoomScalesAroundAnchor();
    void zoomPaintsAtScaledResolution_data();
    void zoomPaintsAtScaledResolution();
    void fitWidthAndPage();
    void fitWidthLeavesRoomForScrollBar();
    void zoomKeepsThePlaceFarDown();
    void pagingOnHugeDocument_data();
    void pagingOnHugeDocument();
    void wheelStepsOnScreen();
    void stepsAlikeAtAnyZoom_data();
    void stepsAlikeAtAnyZoom();
    void screenAidsOnlyOnScreen();
    void labelsCoverCellOutlines();
    void stockSheetOutlinesRealLabels();
    void hintWhenTextRectEmpty();

private:
    std::unique_ptr<CTempProfile> m_profile;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CEtikorDoc> m_doc;
    std::unique_ptr<CEtikorView> m_view;
    void Import(int labels);
    // A red logo filling 20 mm squares 1 mm inside each label.
    void UseRedLogo();
};

void TestEtikorView::init()
{
    m_profile = std::make_unique<CTempProfile>();
    m_dir = std::make_unique<QTemporaryDir>();
    m_doc = std::make_unique<CEtikorDoc>();
    m_view = std::make_unique<CEtikorView>(m_doc.get());
    m_view->resize(400, 300);
}

void TestEtikorView::cleanup()
{
    m_view.reset();
    m_doc.reset();
    m_dir.reset();
    m_profile.reset();
}

void TestEtikorView::Import(int labels)
{
    QByteArray bytes;
    for (int i = 0; i < labels; ++i)
        bytes += "L" + QByteArray::number(i) + ",";
    const QString path = m_dir->filePath(QStringLiteral("v.etk"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QVERIFY(m_doc->ImportLabelFile(path).ok());
}

void TestEtikorView::UseRedLogo()
{
    QImage logo(4, 4, QImage::Format_RGB32);
    logo.fill(Qt::red);
    LayoutSettings settings;
    settings.m_strIDImg = m_dir->filePath(QStringLiteral("logo.png"));
    QVERIFY(logo.save(settings.m_strIDImg));
    settings.m_imageRect = LabelRect{1, 1, 20, 20};
    SaveLayoutSettings(settings);
}

void TestEtikorView::extentFollowsSheets()
{
    const int dpi = m_view->viewport()->logicalDpiY();
    QCOMPARE(m_view->viewport()->logicalDpiX(), dpi);
    const float scale = 25.4f / float(dpi);
    // A step is about three text lines, and a page is the window less a step.
    const qint64 step = ScreenStep(*m_view);
    QVERIFY(step > 2 * m_view->fontMetrics().lineSpacing() && step < m_view->viewport()->height() / 2);
    QCOMPARE(m_view->LineStep(), step);
    QCOMPARE(m_view->PageStep(), m_view->viewport()->height() - step);
    QCOMPARE(qint64(m_view->verticalScrollBar()->pageStep()), m_view->PageStep());
    QCOMPARE(qint64(m_view->verticalScrollBar()->singleStep()), step);

    // A new document counts one sheet until its first import.
    QCOMPARE(m_view->ScrollExtentHeight(), qint64(float(1) * 215.0f / scale));
    QCOMPARE(m_view->ScrollExtentWidth(), int(157.0f / scale));

    Import(40); // three sheets
    const qint64 extent = qint64(float(3) * 215.0f / scale);
    QCOMPARE(m_view->ScrollExtentHeight(), extent);
    QScrollBar* bar = m_view->verticalScrollBar();
    QCOMPARE(qint64(bar->maximum()), extent - m_view->viewport()->height());

    // A taller paper shows at the next paint, without a new import.
    LayoutSettings settings;
    settings.m_pageCy = 300;
    SaveLayoutSettings(settings);
    m_view->OnPrepareDC();
    QCOMPARE(m_view->ScrollExtentHeight(), qint64(float(3) * 300.0f / scale));
}

void TestEtikorView::hugeDocumentStaysReachable()
{
    m_doc->m_nPages = 5000000;
    m_view->OnPrepareDC();
    const qint64 range = m_view->ScrollExtentHeight() - m_view->viewport()->height();
    QVERIFY(range > qint64(INT_MAX));
    QScrollBar* bar = m_view->verticalScrollBar();
    QCOMPARE(bar->maximum(), CEtikorView::kMaxScrollBarRange);

    bar->setValue(bar->maximum());
    QCOMPARE(m_view->ScrollPositionY(), range); // the last sheet can be reached
    bar->setValue(bar->maximum() / 2);
    QVERIFY(qAbs(m_view->ScrollPositionY() - range / 2) < range / 1000000);
}

void TestEtikorView::paintsSlotsAtScreenResolution()
{
    UseRedLogo();
    Import(2);

    const QImage shot = m_view->viewport()->grab().toImage();
    const float scale = 25.4f / float(m_view->viewport()->logicalDpiX());
    const int pitch = int(2.0f / scale) + int(77.0f / scale);
    const int inset = int(1.0 / double(scale));
    QCOMPARE(shot.pixel(inset, inset) | 0xFF000000u, qRgb(255, 0, 0));
    QCOMPARE(shot.pixel(pitch + inset, inset) | 0xFF000000u, qRgb(255, 0, 0));
    QCOMPARE(shot.pixel(inset - 1, inset) | 0xFF000000u, qRgb(255, 255, 255));
    QCOMPARE(shot.pixel(inset, pitch / 2 + 2 * inset) | 0xFF000000u, qRgb(255, 255, 255));
}

void TestEtikorView::contextMenu()
{
    QMenu* menu = m_view->ContextMenu();
    QCOMPARE(menu->title(), QStringLiteral("编辑"));
    const QList<QAction*> actions = menu->actions();
    QCOMPARE(actions.size(), 3);
    const QStringList texts{QStringLiteral("剪切(&T)\tCtrl+X"), QStringLiteral("复制(&C)\tCtrl+C"),
                            QStringLiteral("粘贴(&P)\tCtrl+V")};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(actions[i]->text(), texts[i]);
        QVERIFY(!actions[i]->isEnabled());
    }
}

namespace {

// Pixels of a stored length at a zoomed screen, as the sheets are painted.
int Pixels(float mm, int dpi, double zoom)
{
    return MmToPixels(mm, SheetScale::ForDpi(dpi * zoom, dpi * zoom).mmPerPixelX);
}

bool IsRed(QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60; }

} // namespace

void TestEtikorView::zoomScalesAroundAnchor_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QPoint>("anchor");
    QTest::addColumn<double>("expected");
    QTest::newRow("200% at a point") << 2.0 << QPoint(100, 50) << 2.0;
    QTest::newRow("50% at the corner") << 0.5 << QPoint(0, 0) << 0.5;
    QTest::newRow("800% at the far corner") << 8.0 << QPoint(300, 200) << 8.0;
    QTest::newRow("beyond 800%") << 20.0 << QPoint(10, 10) << 8.0;
    QTest::newRow("below 10%") << 0.01 << QPoint(10, 10) << 0.1;
}

void TestEtikorView::zoomScalesAroundAnchor()
{
    QFETCH(double, zoom);
    QFETCH(QPoint, anchor);
    QFETCH(double, expected);
    Import(200);
    const int dpi = m_view->viewport()->logicalDpiX();
    m_view->horizontalScrollBar()->setValue(40);
    m_view->ScrollToY(3000);
    const double pointX = m_view->horizontalScrollBar()->value() + anchor.x();
    const double pointY = double(m_view->ScrollPositionY()) + anchor.y();

    m_view->SetZoom(zoom, anchor);
    QCOMPARE(m_view->Zoom(), expected);
    QCOMPARE(m_view->ZoomText(), QStringLiteral("%1%").arg(qRound(expected * 100)));
    QCOMPARE(m_view->ScrollExtentWidth(), Pixels(157.0f, dpi, expected));
    // The point under the anchor stays under it, unless the scroll range ends first.
    const QScrollBar* horizontal = m_view->horizontalScrollBar();
    const double afterX = horizontal->value() + anchor.x();
    if (horizontal->value() > 0 && horizontal->value() < horizontal->maximum())
        QVERIFY2(qAbs(afterX - pointX * expected) <= 1, qPrintable(QString::number(afterX)));
    // Down the page: the same sheet, and the same spot in it.
    const qint64 sheetHeight = Pixels(215.0f, dpi, 1);
    const qint64 sheet = qint64(pointY) / sheetHeight;
    const double spot = (pointY - double(sheet * sheetHeight)) * expected;
    const double afterY = double(m_view->ScrollPositionY()) + anchor.y();
    if (m_view->ScrollPositionY() > 0 && m_view->ScrollPositionY() < m_view->verticalScrollBar()->maximum())
        QVERIFY2(qAbs(afterY - (double(sheet * Pixels(215.0f, dpi, expected)) + spot)) <= 1,
                 qPrintable(QString::number(afterY)));

    // Back at 100 %, where it was, to within what the zoom could resolve.
    m_view->SetZoom(1.0, anchor);
    QVERIFY(qAbs(m_view->ScrollPositionY() - 3000) <= qCeil(1 / expected) + 1);
}

void TestEtikorView::zoomPaintsAtScaledResolution_data()
{
    QTest::addColumn<double>("zoom");
    QTest::newRow("100%") << 1.0;
    QTest::newRow("250%") << 2.5;
    QTest::newRow("50%") << 0.5;
}

void TestEtikorView::zoomPaintsAtScaledResolution()
{
    QFETCH(double, zoom);
    UseRedLogo();
    Import(2);
    m_view->resize(900, 700);
    CEtikorView::SetCellOutlinesShown(false);
    const QImage before = m_view->viewport()->grab().toImage();

    m_view->SetZoom(zoom);
    const QImage shot = m_view->viewport()->grab().toImage();
    const int dpi = m_view->viewport()->logicalDpiX();
    // The logo's corners, second label included, where the zoomed scale puts them.
    const int left = Pixels(1.0f, dpi, zoom);
    const int size = Pixels(20.0f, dpi, zoom);
    const int pitch = Pixels(2.0f, dpi, zoom) + Pixels(77.0f, dpi, zoom);
    QVERIFY(IsRed(shot.pixel(left, left)));
    QVERIFY(IsRed(shot.pixel(left + size - 1, left + size - 1)));
    QVERIFY(IsRed(shot.pixel(pitch + left, left)));
    QVERIFY(!IsRed(shot.pixel(left - 1, left)));
    QVERIFY(!IsRed(shot.pixel(left + size, left)));

    // Zoomed and back, 100 % paints the very same pixels.
    m_view->SetZoom(1.0);
    QCOMPARE(m_view->viewport()->grab().toImage(), before);
    CEtikorView::SetCellOutlinesShown(true);
}

void TestEtikorView::fitWidthAndPage()
{
    Import(40); // three sheets
    m_view->resize(500, 420);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    m_view->GoToSheet(1);
    m_view->FitWidth();
    QVERIFY(m_view->ScrollExtentWidth() <= m_view->viewport()->width());
    QVERIFY(m_view->ScrollExtentWidth() >= m_view->viewport()->width() - 2);
    QCOMPARE(m_view->horizontalScrollBar()->maximum(), 0);

    m_view->FitPage();
    const int dpi = m_view->viewport()->logicalDpiY();
    const int sheetHeight = Pixels(215.0f, dpi, m_view->Zoom());
    QVERIFY(sheetHeight <= m_view->viewport()->height());
    QVERIFY(m_view->ScrollExtentWidth() <= m_view->viewport()->width());
    // The sheet in view stays in view, whole, at the top.
    QCOMPARE(m_view->CurrentSheet(), 1);
    QCOMPARE(m_view->ScrollPositionY(), qint64(sheetHeight));
    // Even the last sheet, shorter than the window, comes to the top.
    QTest::keyClick(m_view->viewport(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(m_view->PageText(), QStringLiteral("第 3 / 3 页"));
}

void TestEtikorView::pagingOnHugeDocument_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QString>(
        "keys"); // N: Ctrl+PgDn, P: Ctrl+PgUp, E: Ctrl+End, H: Ctrl+Home, d/u: PgDn/PgUp, j/k: Down/Up
    QTest::addColumn<qint64>("sheet");
    QTest::addColumn<QString>("position"); // "top": the sheet's top; "page", "line": that far below it
    QTest::newRow("next sheet") << 1.0 << "N" << qint64(1) << "top";
    QTest::newRow("three on, one back") << 1.0 << "NNNP" << qint64(2) << "top";
    QTest::newRow("into a sheet, back to its top") << 1.0
                                                   << "Nj"
                                                      "P"
                                                   << qint64(1) << "top";
    QTest::newRow("last") << 1.0 << "E" << qint64(199999) << "top";
    QTest::newRow("last, then first") << 1.0 << "EH" << qint64(0) << "top";
    QTest::newRow("a screen less a step") << 1.0 << "d" << qint64(0) << "page";
    QTest::newRow("a screen down and up") << 1.0 << "Ndu" << qint64(1) << "top";
    QTest::newRow("a step") << 1.0 << "j" << qint64(0) << "line";
    QTest::newRow("step down and up") << 1.0 << "jjk" << qint64(0) << "line";
    // At 800 % the scroll bar counts in proportion; sheets are still exact.
    QTest::newRow("800%: last") << 8.0 << "E" << qint64(199999) << "top";
    QTest::newRow("800%: last, back one") << 8.0 << "EP" << qint64(199998) << "top";
    QTest::newRow("800%: far on") << 8.0 << "NNNNN" << qint64(5) << "top";
    // A label row taller than the window: the step is the same on the screen.
    QTest::newRow("800%: a step") << 8.0 << "Nj" << qint64(1) << "line";
    QTest::newRow("800%: a screen less a step") << 8.0 << "Nd" << qint64(1) << "page";
}

void TestEtikorView::pagingOnHugeDocument()
{
    QFETCH(double, zoom);
    QFETCH(QString, keys);
    QFETCH(qint64, sheet);
    QFETCH(QString, position);
    // A document of 3.2 million labels: at 800 % its height is beyond the scroll bar's range.
    m_doc->m_nPages = 200000;
    m_view->SetZoom(zoom);
    m_view->OnPrepareDC();
    QWidget* target = m_view->viewport();
    for (const QChar key : keys) {
        switch (key.unicode()) {
        case 'N':
            QTest::keyClick(target, Qt::Key_PageDown, Qt::ControlModifier);
            break;
        case 'P':
            QTest::keyClick(target, Qt::Key_PageUp, Qt::ControlModifier);
            break;
        case 'E':
            QTest::keyClick(target, Qt::Key_End, Qt::ControlModifier);
            break;
        case 'H':
            QTest::keyClick(target, Qt::Key_Home, Qt::ControlModifier);
            break;
        case 'd':
            QTest::keyClick(target, Qt::Key_PageDown);
            break;
        case 'u':
            QTest::keyClick(target, Qt::Key_PageUp);
            break;
        case 'j':
            QTest::keyClick(target, Qt::Key_Down);
            break;
        case 'k':
            QTest::keyClick(target, Qt::Key_Up);
            break;
        }
    }
    const int dpi = m_view->viewport()->logicalDpiY();
    const qint64 sheetHeight = Pixels(215.0f, dpi, zoom);
    const qint64 client = m_view->viewport()->height();
    const qint64 step = ScreenStep(*m_view);
    const qint64 below = position == "page" ? client - step : position == "line" ? step : 0;
    QCOMPARE(m_view->CurrentSheet(), sheet);
    QCOMPARE(m_view->ScrollPositionY(), sheet * sheetHeight + below);
    QCOMPARE(m_view->PageText(), QStringLiteral("第 %1 / 200000 页").arg(sheet + 1));
    if (zoom > 1)
        QCOMPARE(m_view->verticalScrollBar()->maximum(), CEtikorView::kMaxScrollBarRange);
}

void TestEtikorView::wheelStepsOnScreen()
{
    Import(100);
    const qint64 step = ScreenStep(*m_view);
    TurnWheel(*m_view, QPoint(0, -2 * 120));
    QCOMPARE(m_view->ScrollPositionY(), 2 * step);
    TurnWheel(*m_view, QPoint(0, 60)); // half a notch waits for the other half
    QCOMPARE(m_view->ScrollPositionY(), 2 * step);
    TurnWheel(*m_view, QPoint(0, 60));
    QCOMPARE(m_view->ScrollPositionY(), step);
    TurnWheel(*m_view, QPoint(0, 120), Qt::ControlModifier);
    QCOMPARE(m_view->ZoomText(), QStringLiteral("125%"));
    TurnWheel(*m_view, QPoint(0, -240), Qt::ControlModifier);
    QCOMPARE(m_view->ZoomText(), QStringLiteral("75%"));
}

void TestEtikorView::stepsAlikeAtAnyZoom_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("linesPerNotch"); // as the desktop sets it
    // A label row is 10 pixels at 10 % and 780 at 800 %; a step is neither.
    QTest::newRow("10%") << 0.1 << 3;
    QTest::newRow("100%") << 1.0 << 3;
    QTest::newRow("800%") << 8.0 << 3;
    QTest::newRow("800%, a line a notch") << 8.0 << 1;
}

// A wheel notch, an arrow key and a scroll bar arrow move the same distance
// on the screen, up and down and sideways, whatever the zoom.
void TestEtikorView::stepsAlikeAtAnyZoom()
{
    QFETCH(double, zoom);
    QFETCH(int, linesPerNotch);
    const int desktopLines = QApplication::wheelScrollLines();
    const auto restore = qScopeGuard([desktopLines] { QApplication::setWheelScrollLines(desktopLines); });
    QApplication::setWheelScrollLines(linesPerNotch);
    m_doc->m_nPages = 20000;
    m_view->SetZoom(zoom);
    m_view->OnPrepareDC();
    const qint64 step = linesPerNotch * m_view->fontMetrics().lineSpacing();
    QCOMPARE(ScreenStep(*m_view), step);

    const qint64 from = 10000;
    m_view->ScrollToY(from);
    QWidget* target = m_view->viewport();
    TurnWheel(*m_view, QPoint(0, -120));
    QCOMPARE(m_view->ScrollPositionY(), from + step);
    TurnWheel(*m_view, QPoint(0, -60)); // a fine wheel's half notches add up
    QCOMPARE(m_view->ScrollPositionY(), from + step);
    TurnWheel(*m_view, QPoint(0, -60));
    QCOMPARE(m_view->ScrollPositionY(), from + 2 * step);
    QTest::keyClick(target, Qt::Key_Up);
    QCOMPARE(m_view->ScrollPositionY(), from + step);
    QTest::keyClick(target, Qt::Key_Down);
    QCOMPARE(m_view->ScrollPositionY(), from + 2 * step);
    m_view->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(m_view->ScrollPositionY(), from + step);
    // A notch over the scroll bar itself moves as one over the sheets.
    QWheelEvent overBar(QPointF(2, 2), m_view->verticalScrollBar()->mapToGlobal(QPoint(2, 2)), QPoint(), QPoint(0, 120),
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(m_view->verticalScrollBar(), &overBar);
    QCOMPARE(m_view->ScrollPositionY(), from);

    QScrollBar* sideways = m_view->horizontalScrollBar();
    QCOMPARE(sideways->singleStep(), step);
    if (m_view->ScrollExtentWidth() > m_view->viewport()->width() + 2 * step) {
        QTest::keyClick(target, Qt::Key_Right);
        QCOMPARE(sideways->value(), step);
        TurnWheel(*m_view, QPoint(-120, 0));
        QCOMPARE(sideways->value(), 2 * step);
        QTest::keyClick(target, Qt::Key_Left);
        QCOMPARE(sideways->value(), step);
    } else {
        QCOMPARE(sideways->maximum(), 0); // nothing to scroll sideways
    }
}

void TestEtikorView::screenAidsOnlyOnScreen()
{
    Import(20); // two sheets of the default 2 x 8 cells; no element is shown
    m_view->resize(900, 1100);
    const int dpi = m_view->viewport()->logicalDpiX();
    const int cellX = Pixels(2.0f, dpi, 1) + Pixels(77.0f, dpi, 1); // the second column's left edge
    const int cellY = Pixels(1.0f, dpi, 1) + Pixels(25.0f, dpi, 1) + 5;
    const int sheetWidth = Pixels(157.0f, dpi, 1);
    const int sheetHeight = Pixels(215.0f, dpi, 1);

    QImage shot = m_view->viewport()->grab().toImage();
    QCOMPARE(QColor(shot.pixel(cellX, cellY)), ScreenAids::kCellOutlineColor);
    QCOMPARE(QColor(shot.pixel(cellX + 5, cellY)), QColor(Qt::white));
    QCOMPARE(QColor(shot.pixel(sheetWidth + 10, 40)), ScreenAids::kDeskColor); // beside the sheet
    QCOMPARE(QColor(shot.pixel(sheetWidth - 1, 40)), ScreenAids::kSheetEdgeColor);
    QCOMPARE(QColor(shot.pixel(cellX + 5, sheetHeight)), ScreenAids::kDeskColor); // between the sheets

    CEtikorView::SetCellOutlinesShown(false);
    shot = m_view->viewport()->grab().toImage();
    CEtikorView::SetCellOutlinesShown(true);
    QCOMPARE(QColor(shot.pixel(cellX, cellY)), QColor(Qt::white));

    // Nothing of it in the exports or on paper: every page is blank.
    const QString pdf = m_dir->filePath(QStringLiteral("aids.pdf"));
    QVERIFY(ExportPdf(*m_doc, SheetLayout::FromProfile(), pdf));
    const QList<QImage> pages = RenderPages(pdf);
    QCOMPARE(pages.size(), 2);
    const auto pngName = [&](std::int64_t n) { return m_dir->filePath(QStringLiteral("aids-%1.png").arg(n)); };
    QVERIFY(ExportPngs(*m_doc, SheetLayout::FromProfile(), pngName, 96));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(m_dir->filePath(QStringLiteral("printed.pdf")));
    QVERIFY(PrintSheets(printer, *m_doc, SheetLayout::FromProfile(), 1, 2));
    const QList<QImage> printed = RenderPages(printer.outputFileName());
    QCOMPARE(printed.size(), 2);
    QList<QImage> all = pages + printed;
    for (std::int64_t n = 1; n <= 2; ++n)
        all.append(QImage(pngName(n)));
    for (const QImage& page : all) {
        QVERIFY(!page.isNull());
        const QImage gray = page.convertToFormat(QImage::Format_Grayscale8);
        for (int y = 0; y < gray.height(); ++y) {
            const uchar* line = gray.constScanLine(y);
            for (int x = 0; x < gray.width(); ++x)
                QVERIFY2(line[x] == 255, qPrintable(QStringLiteral("ink at %1,%2").arg(x).arg(y)));
        }
    }
}

// The outlines lie under the labels: a logo filling its cell covers the
// outline on all four of the cell's edges.
void TestEtikorView::labelsCoverCellOutlines()
{
    Import(20);
    m_view->resize(900, 1100);
    const int dpi = m_view->viewport()->logicalDpiX();
    // The second column's cell in the second row, its edges' pixels.
    const int left = Pixels(2.0f, dpi, 1) + Pixels(77.0f, dpi, 1);
    const int top = Pixels(1.0f, dpi, 1) + Pixels(25.0f, dpi, 1);
    const int right = left + Pixels(77.0f, dpi, 1) - 1;
    const int bottom = top + Pixels(25.0f, dpi, 1) - 1;
    const QList<QPoint> edges{{left, top + 5}, {left + 5, top}, {right, top + 5}, {left + 5, bottom}};
    const auto colourAt = [](const QImage& shot, const QPoint& edge, const QColor& expected) {
        const QColor colour = shot.pixel(edge);
        if (colour == expected)
            return true;
        qWarning("(%d, %d) is %s, not %s", edge.x(), edge.y(), qPrintable(colour.name()), qPrintable(expected.name()));
        return false;
    };
    QImage shot = m_view->viewport()->grab().toImage();
    for (const QPoint& edge : edges)
        QVERIFY(colourAt(shot, edge, ScreenAids::kCellOutlineColor));

    QImage logo(4, 4, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    LayoutSettings settings;
    settings.m_strIDImg = m_dir->filePath(QStringLiteral("logo.png"));
    QVERIFY(logo.save(settings.m_strIDImg));
    settings.m_imageRect = LabelRect{0, 0, 77, 25};
    QVERIFY(SaveLayoutSettings(settings));
    shot = m_view->viewport()->grab().toImage();
    for (const QPoint& edge : edges)
        QVERIFY(colourAt(shot, edge, QColor(Qt::blue)));
}

// A layout that is a stock sheet's outlines each cell at the sheet's own
// label size, with rounded corners: here smaller than the stored label.
void TestEtikorView::stockSheetOutlinesRealLabels()
{
    LayoutSettings settings;
    settings.m_sheet = ChosenSheet{QStringLiteral("Testwerk TW-1"), 4, 60, 15};
    QVERIFY(SaveLayoutSettings(settings));
    Import(20);
    m_view->resize(900, 1100);
    const int dpi = m_view->viewport()->logicalDpiX();
    // The second column's cell in the second row.
    const int left = Pixels(2.0f, dpi, 1) + Pixels(77.0f, dpi, 1);
    const int top = Pixels(1.0f, dpi, 1) + Pixels(25.0f, dpi, 1);
    const int radius = int(4 * dpi / 25.4);
    const int middleY = top + Pixels(15.0f, dpi, 1) / 2;
    const QImage shot = m_view->viewport()->grab().toImage();
    const auto at = [&shot](int x, int y) { return QColor(shot.pixel(x, y)); };

    QCOMPARE(at(left, middleY), ScreenAids::kCellOutlineColor);
    QCOMPARE(at(left + Pixels(60.0f, dpi, 1) - 1, middleY), ScreenAids::kCellOutlineColor);
    QCOMPARE(at(left + 30, top), ScreenAids::kCellOutlineColor);
    QCOMPARE(at(left + 30, top + Pixels(15.0f, dpi, 1) - 1), ScreenAids::kCellOutlineColor);
    // Not at the stored label's edges, nor in the rounded corner.
    QCOMPARE(at(left + Pixels(77.0f, dpi, 1) - 1, middleY), QColor(Qt::white));
    QCOMPARE(at(left + 30, top + Pixels(25.0f, dpi, 1) - 1), QColor(Qt::white));
    QCOMPARE(at(left + 1, top + 1), QColor(Qt::white));
    QVERIFY(radius > 4);
}

void TestEtikorView::hintWhenTextRectEmpty()
{
    Import(3);
    CEtikorView::SetCellOutlinesShown(false);
    QVERIFY(!CEtikorView::HintText().isEmpty());
    QVERIFY(CEtikorView::HintText().contains(QStringLiteral("设置 > 纸张与标签设置")));
    const QImage withHint = m_view->viewport()->grab().toImage();

    // A block without height shows nothing either; one with a size carries the words.
    TextBlock block;
    block.rect = LabelRect{2, 2, 40, 0};
    SaveTextBlocks({block});
    QVERIFY(!CEtikorView::HintText().isEmpty());
    block.rect.height = 8;
    SaveTextBlocks({block});
    QCOMPARE(CEtikorView::HintText(), QString());
    SaveTextBlocks({});
    QVERIFY(!CEtikorView::HintText().isEmpty());

    LayoutSettings settings;
    settings.m_contextRect = LabelRect{0, 0, 70, 20};
    SaveLayoutSettings(settings);
    QCOMPARE(CEtikorView::HintText(), QString());
    // The foot of the window, where the note was, is plain sheet again.
    const QImage plain = m_view->viewport()->grab().toImage();
    const int y = plain.height() - 20;
    QCOMPARE(QColor(plain.pixel(plain.width() / 2, y)), QColor(Qt::white));
    QVERIFY(QColor(withHint.pixel(withHint.width() / 2, y)) != QColor(Qt::white));
    CEtikorView::SetCellOutlinesShown(true);
}

void TestEtikorView::fitWidthLeavesRoomForScrollBar()
{
    Import(3); // one sheet
    m_view->resize(700, 500);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    m_view->FitPage();
    QCoreApplication::processEvents();
    QVERIFY(!m_view->verticalScrollBar()->isVisible());
    // Fitted to the width, the sheet is taller than the window: the scroll
    // bar that comes must not push the sheet past the right edge.
    m_view->FitWidth();
    QCoreApplication::processEvents();
    QVERIFY(m_view->verticalScrollBar()->isVisible());
    QVERIFY(m_view->ScrollExtentWidth() <= m_view->viewport()->width());
    QVERIFY(!m_view->horizontalScrollBar()->isVisible());
}

void TestEtikorView::zoomKeepsThePlaceFarDown()
{
    m_doc->m_nPages = 5000;
    m_view->OnPrepareDC();
    const int dpi = m_view->viewport()->logicalDpiY();
    m_view->ScrollToY(qint64(3000) * Pixels(215.0f, dpi, 1) + 100);
    const QPoint anchor(20, 40);
    m_view->SetZoom(8.0, anchor);
    // The same spot of the same sheet under the anchor, however far down.
    QCOMPARE(m_view->ScrollPositionY() + anchor.y(), qint64(3000) * Pixels(215.0f, dpi, 8) + 140 * 8);
    m_view->SetZoom(1.0, anchor);
    QCOMPARE(m_view->ScrollPositionY(), qint64(3000) * Pixels(215.0f, dpi, 1) + 100);
}

QTEST_MAIN(TestEtikorView)
#include "settings/SheetLayout.h"
#include "tst_etikorview.moc"
