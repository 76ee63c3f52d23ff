/*
 * Lists the subwindows of an MDI area so that the user can bring one to the front or close
 * several. The link between an item on screen and its window is the row number: FillList builds
 * the list and m_windows together, and WindowAt looks a row up again, giving null for a window
 * that has gone. Activating ends the dialog, while closing windows refills the list and leaves the
 * dialog open.
 */
#include "dialogs/WindowsDlg.h"

#include "dialogs/DialogUnits.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

CWindowsDlg::CWindowsDlg(QMdiArea* area, QWidget* parent) : QDialog(parent), m_area(area)
{
    setWindowTitle(tr("窗口"));
    setFont(CDialogUnits::DialogFont(9));

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("windowList"));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);

    m_activate = new QPushButton(tr("激活(&A)"), this);
    m_activate->setObjectName(QStringLiteral("activate"));
    m_activate->setDefault(true);
    m_closeWindows = new QPushButton(tr("关闭窗口(&C)"), this);
    m_closeWindows->setObjectName(QStringLiteral("closeWindows"));
    auto* ok = new QPushButton(tr("确定"), this);
    ok->setObjectName(QStringLiteral("ok"));

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_activate);
    buttons->addWidget(m_closeWindows);
    buttons->addWidget(ok);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    // A double click hands its item straight to ActivateItem; the button has no item, so it takes
    // the one selected.
    connect(m_activate, &QPushButton::clicked, this, [this] {
        const QList<QListWidgetItem*> selected = m_list->selectedItems();
        if (selected.size() == 1)
            ActivateItem(selected.front());
    });
    connect(m_closeWindows, &QPushButton::clicked, this, &CWindowsDlg::CloseSelected);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CWindowsDlg::ActivateItem);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &CWindowsDlg::UpdateButtons);

    // Comes last because filling the list also updates both buttons, which must exist by then.
    FillList();
}

QString CWindowsDlg::DisplayTitle(const QWidget* window)
{
    // "[*]" marks where a modified window shows '*'; "[*][*]" is a literal "[*]".
    const QString title = window->windowTitle();
    const QString mark = window->isWindowModified() ? QStringLiteral("*") : QString();
    QString result;
    result.reserve(title.size());
    // The six-character form is tested first, or a literal would be read as two marks: for a
    // modified window "[*][*][*]" gives "[*]*". Near the end mid() just returns fewer characters.
    for (qsizetype i = 0; i < title.size();) {
        if (title.mid(i, 6) == QLatin1String("[*][*]")) {
            result += QLatin1String("[*]");
            i += 6;
        } else if (title.mid(i, 3) == QLatin1String("[*]")) {
            result += mark;
            i += 3;
        } else {
            result += title.at(i++);
        }
    }
    return result;
}

void CWindowsDlg::FillList()
{
    m_list->clear();
    m_windows.clear();
    if (m_area != nullptr) {
        const QMdiSubWindow* active = m_area->activeSubWindow();
        for (QMdiSubWindow* window : m_area->subWindowList(QMdiArea::CreationOrder)) {
            m_windows.append(window);
            auto* item = new QListWidgetItem(DisplayTitle(window), m_list);
            if (window == active) {
                m_list->setCurrentItem(item);
                item->setSelected(true);
            }
        }
    }
    // Called directly, since without an active window nothing gets selected and no selection
    // signal need come.
    UpdateButtons();
}

void CWindowsDlg::UpdateButtons()
{
    const qsizetype selected = m_list->selectedItems().size();
    // Only one window can be the active one.
    m_activate->setEnabled(selected == 1);
    m_closeWindows->setEnabled(selected > 0);
}

QMdiSubWindow* CWindowsDlg::WindowAt(int row) const
{
    // A row of -1, which QListWidget gives for an item it lacks, yields null.
    return row >= 0 && row < m_windows.size() ? m_windows.at(row).data() : nullptr;
}

void CWindowsDlg::ActivateItem(QListWidgetItem* item)
{
    // When the window has gone meanwhile, the dialog still closes, with nothing activated.
    QMdiSubWindow* window = WindowAt(m_list->row(item));
    if (m_area != nullptr && window != nullptr)
        m_area->setActiveSubWindow(window);
    accept();
}

void CWindowsDlg::CloseSelected()
{
    // Collect first: closing a window may change the area, and the list with it.
    QList<QPointer<QMdiSubWindow>> toClose;
    for (const QListWidgetItem* item : m_list->selectedItems())
        toClose.append(WindowAt(m_list->row(item)));
    // The guarded pointers go null if closing one window destroys another still waiting its turn.
    for (const QPointer<QMdiSubWindow>& window : toClose) {
        // A window may refuse (unsaved changes declined): it then stays listed.
        if (window != nullptr)
            window->close();
    }
    FillList();
}
