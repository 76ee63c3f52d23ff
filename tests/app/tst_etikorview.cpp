#include "app/EtikorView.h"
#include "labels/EtikorDoc.h"
#include "settings/LayoutSettings.h"

#include "TempProfile.h"

#include <QAction>
#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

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

private:
    std::unique_ptr<CTempProfile> m_profile;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CEtikorDoc> m_doc;
    std::unique_ptr<CEtikorView> m_view;
    void Import(int labels);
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

void TestEtikorView::extentFollowsSheets()
{
    const int dpi = m_view->viewport()->logicalDpiY();
    QCOMPARE(m_view->viewport()->logicalDpiX(), dpi);
    const float scale = 25.4f / float(dpi);
    // Sheets are scaled to the screen's resolution, as the scroll bar's steps show.
    QCOMPARE(qint64(m_view->verticalScrollBar()->pageStep()), qint64(float(1) * 215.0f / scale) / 10);

    // A new document counts one sheet until its first import.
    QCOMPARE(m_view->ScrollExtentHeight(), qint64(float(1) * 215.0f / scale));
    QCOMPARE(m_view->ScrollExtentWidth(), int(157.0f / scale));

    Import(40); // three sheets
    const qint64 extent = qint64(float(3) * 215.0f / scale);
    QCOMPARE(m_view->ScrollExtentHeight(), extent);
    QScrollBar* bar = m_view->verticalScrollBar();
    QCOMPARE(qint64(bar->maximum()), extent - m_view->viewport()->height());
    QCOMPARE(qint64(bar->pageStep()), extent / 10);
    QCOMPARE(bar->singleStep(), bar->pageStep() / 10);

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
    QImage logo(4, 4, QImage::Format_RGB32);
    logo.fill(Qt::red);
    LayoutSettings settings;
    settings.m_strIDImg = m_dir->filePath(QStringLiteral("logo.png"));
    QVERIFY(logo.save(settings.m_strIDImg));
    settings.m_imageRect = LabelRect{1, 1, 20, 20};
    SaveLayoutSettings(settings);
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

QTEST_MAIN(TestEtikorView)
#include "tst_etikorview.moc"
