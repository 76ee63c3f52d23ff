#include "dialogs/CustomizeDlg.h"

#include "dialogs/DialogUnits.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

CCustomizeDlg::CCustomizeDlg(QMainWindow* frame, QWidget* parent) : QDialog(parent), m_frame(frame)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("自定义"));
    setFont(CDialogUnits::DialogFont(9));

    auto* group = new QGroupBox(tr("工具栏"), this);
    group->setLayout(new QVBoxLayout);

    auto* reset = new QPushButton(tr("全部重置"), this);
    reset->setObjectName(QStringLiteral("reset"));
    auto* close = new QPushButton(tr("关闭"), this);
    close->setObjectName(QStringLiteral("close"));
    close->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(reset);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    if (m_frame != nullptr) {
        // A direct child's place among its siblings is its creation order.
        for (QToolBar* bar : m_frame->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
            AddBar(bar, bar->windowTitle());
        // statusBar() would make one for a frame without: look it up instead.
        if (auto* status = m_frame->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly))
            AddBar(status, tr("状态栏"));
    }
    for (const Bar& bar : m_bars)
        group->layout()->addWidget(bar.box);

    connect(reset, &QPushButton::clicked, this, &CCustomizeDlg::ResetAll);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

void CCustomizeDlg::AddBar(QWidget* bar, const QString& text)
{
    auto* box = new QCheckBox(text, this);
    // Hidden means hidden by choice, not merely inside a frame not yet shown.
    box->setChecked(!bar->isHidden());
    // The bar as context: once it is gone, the box no longer reaches for it.
    connect(box, &QCheckBox::toggled, bar, [bar](bool on) { bar->setVisible(on); });
    // Shown or hidden from elsewhere (its own menu, the frame), the box follows.
    bar->installEventFilter(this);
    m_bars.append({bar, box});
}

void CCustomizeDlg::SyncBox(const QWidget* bar)
{
    for (const Bar& entry : m_bars) {
        if (entry.widget == bar) {
            const QSignalBlocker blocker(entry.box);
            entry.box->setChecked(!bar->isHidden());
        }
    }
}

bool CCustomizeDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The ...ToParent events come with every explicit show or hide, even while
    // the frame itself is hidden, unlike Show/Hide and visibilityChanged.
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) {
        if (watched->isWidgetType())
            SyncBox(static_cast<QWidget*>(watched));
    }
    return QDialog::eventFilter(watched, event);
}

void CCustomizeDlg::ResetAll()
{
    if (m_frame == nullptr)
        return;
    for (const Bar& entry : m_bars) {
        if (auto* bar = qobject_cast<QToolBar*>(entry.widget.data())) {
            // Adding a bar the frame already holds moves it to the end of the
            // area's last line: in turn, that rebuilds the first order on one
            // line and the emptied lines, breaks and all, go.
            m_frame->addToolBar(Qt::TopToolBarArea, bar);
            for (QAction* action : bar->actions())
                action->setVisible(true);
            bar->setVisible(true);
        } else if (entry.widget != nullptr) {
            entry.widget->setVisible(true);
        }
    }
}
