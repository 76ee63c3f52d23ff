/*
 * Shows a fixed instruction text in a read-only editor above a single OK button. The constructor
 * does all the work: it sets the font, measures dialog units from it, places both controls and
 * fills the editor with the translated text. The constant itself keeps its CR LF line ends; only
 * the copy shown is changed.
 */
#include "dialogs/HelpDlg.h"

#include "core/Translation.h"
#include "dialogs/ControlIds.h"
#include "dialogs/DialogUnits.h"

#include <QPlainTextEdit>
#include <QPushButton>

// The macro only marks the text for translation and leaves it as written; the constructor looks up
// the translation when it builds the window.
const QString CHelpDlg::kInstructions = QStringLiteral(QT_TRANSLATE_NOOP(
    "CHelpDlg",
    "第一步，创建标签文件\r\n"
    "标签文件中的每个标签用一个英文的逗号隔开，每行的个数不限。\r\n"
    "由于标签文件是用于计数的基础，就算不打印也必须要存在。如下所示：\r\n"
    "商品类实例：\r\n"
    "苹果 15元 / 斤, 草莓 10元 / 斤\r\n"
    "南瓜 3元 / 斤\r\n"
    "\r\n"
    "物料编号实例：\r\n"
    "ETK - PINKE - 1150, ETK - RED - 1150\r\n"
    "\r\n"
    "第二步，设置标签的其他属性\r\n"
    "点击菜单，设置->纸张与标签设置。设置纸张的宽与高，标签的宽与高，标签之间的间隔；\r\n"
    "设置logo文件，以及显示的区域，logo将被缩放到指定区域中，必须与原始图片尺寸保持比列一致。\r\n"
    "设置标题文本，以及标题显示的区域，如果宽度超出一行的宽，这些文本将换行。\r\n"
    "设置标签内容的显示区域，同样宽度超出一行的宽，这些文本将换行。\r\n"
    "\r\n"
    "第三步，加载标签文件\r\n"
    "点击菜单，文件->导入标签内容。注意，每导入一次，里面的标签将添加到后面，便于添加不同的标签内容到一个界面。\r\n"
    "\r\n"
    "打开与导入\r\n"
    "文件->打开：把标签文件作为一个新文档打开。文件->导入标签内容：把标签追加到当前文档的末尾。\r\n"
    "\r\n"
    "两行的标签\r\n"
    "用英文双引号把标签括起来，在引号里换行，例如：\r\n"
    "\"苹果\r\n"
    "15元 / 斤\", 草莓\r\n"
    "\r\n"
    "打印\r\n"
    "文件->打印预览：先看每一页；文件->打印：选择打印机和页码。\r\n"
    "打印对话框的“标签”页和预览窗口上方可设置“从第 N 个标签开始”（用过一部分的标签纸）和“每个标签份数”。\r\n"
    "标签印偏或大小不对时，用文件->打印机校准修正。\r\n"
    "\r\n"
    "条码\r\n"
    "设置->条码设置：条码的种类、位置，以及用整个标签、第一行还是最后一行生成条码。\r\n"));

CHelpDlg::CHelpDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("使用说明"));
    setModal(false);
    setFont(CDialogUnits::DialogFont(8));
    // Must follow setFont(): the window size and both controls' places are scaled from this font.
    const CDialogUnits units(font());
    setFixedSize(units.Size(417, 382));

    m_okButton = new QPushButton(tr("确定"), this);
    m_okButton->setObjectName(ControlId::Name(ControlId::kOk));
    m_okButton->setGeometry(units.Rect(165, 361, 50, 14));
    m_okButton->setDefault(true);
    // With no delete-on-close attribute set here, accept() hides the window and leaves the object
    // alive.
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);

    // Read-only but selectable and copyable; long lines scroll sideways
    // rather than wrap, without a horizontal scroll bar.
    m_textEdit = new QPlainTextEdit(this);
    m_textEdit->setObjectName(ControlId::Name(HelpControl::kText));
    m_textEdit->setGeometry(units.Rect(7, 7, 403, 342));
    m_textEdit->setReadOnly(true);
    // Must follow setReadOnly(), which sets these flags itself and would drop selection by
    // keyboard.
    m_textEdit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_textEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_textEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The editor keeps lines apart itself; CR LF would show the CR.
    QString shown = Translation::Of("CHelpDlg", kInstructions);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_textEdit->setPlainText(shown);

    // Focus starts on OK, so the space bar presses it at once; Tab then leads to the text.
    setTabOrder(m_okButton, m_textEdit);
    m_okButton->setFocus();
}
