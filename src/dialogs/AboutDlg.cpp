/*
 * Builds a small modal box of fixed size with an icon, the version line and one OK button.
 * Everything is placed by hand in dialog units, which are derived from the dialog's font, so the
 * font is set before any position is computed.
 */
#include "dialogs/AboutDlg.h"

#include "dialogs/ControlIds.h"
#include "dialogs/DialogUnits.h"

#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

// The resources live in a static library: their registration must be called for.
static void InitResources() { Q_INIT_RESOURCE(etikor); }

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    // Must run before the pixmap is loaded below, since the ":/etikor/" path resolves only once
    // the resources are registered.
    InitResources();
    setWindowTitle(tr("关于 Etikor"));
    setModal(true);
    setFont(CDialogUnits::DialogFont(9));
    const CDialogUnits units(font());
    setFixedSize(units.Size(170, 62));

    const QRect iconRect = units.Rect(14, 14, 20, 20);
    auto* icon = new QLabel(this);
    icon->setObjectName(ControlId::Name(AboutControl::kIcon));
    icon->setGeometry(iconRect);
    icon->setPixmap(QIcon(QStringLiteral(":/etikor/etikor.xpm")).pixmap(iconRect.size()));

    auto* name = new QLabel(tr("Etikor，版本 %1").arg(QStringLiteral(ETIKOR_VERSION)), this);
    name->setObjectName(QStringLiteral("name"));
    name->setGeometry(units.Rect(42, 14, 114, 8));
    name->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* ok = new QPushButton(tr("确定"), this);
    ok->setObjectName(ControlId::Name(ControlId::kOk));
    ok->setGeometry(units.Rect(113, 41, 50, 14));
    ok->setDefault(true);
    // The button only closes the box; there is nothing to store.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    ok->setFocus();
}
