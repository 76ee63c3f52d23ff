/*
 * Looks up a command's combined text in a table built on the first call and splits it at the line
 * feed into prompt and tooltip. Recent-file commands have no entries of their own and share one
 * prompt, chosen by their range. A command found in neither way gets two empty texts, which
 * callers must expect.
 */
#include "app/CommandStrings.h"

#include "app/CommandIds.h"

#include <QHash>

CommandStrings CommandStrings::For(int command)
{
    // Each string holds the prompt, then after a line feed the tooltip.
    static const QHash<int, QString> kStrings{
        {CommandId::FileNew, QStringLiteral("创建新文档\n新建")},
        {CommandId::FileOpen, QStringLiteral("打开现有文档\n打开")},
        {CommandId::FileClose, QStringLiteral("关闭活动文档\n关闭")},
        {CommandId::FileSave, QStringLiteral("保存活动文档\n保存")},
        {CommandId::FileSaveAs, QStringLiteral("用新名称保存活动文档\n另存为")},
        {CommandId::FilePrintSetup, QStringLiteral("更改打印机选项和打印选项\n打印设置")},
        {CommandId::CalibratePrinter, QStringLiteral("按打印机修正标签的位置和大小，并打印校准页\n打印机校准")},
        {CommandId::FilePrint, QStringLiteral("打印活动文档\n打印")},
        {CommandId::FilePrintPreview, QStringLiteral("显示整页\n打印预览")},
        {CommandId::EditCopy, QStringLiteral("复制所选内容，将其放入剪贴板\n复制")},
        {CommandId::EditCut, QStringLiteral("剪切所选内容，将其放入剪贴板\n剪切")},
        {CommandId::EditPaste, QStringLiteral("插入剪贴板内容\n粘贴")},
        {CommandId::EditUndo, QStringLiteral("撤消上一操作\n撤消")},
        {CommandId::WindowNew, QStringLiteral("为活动文档打开另一个窗口\n新建窗口")},
        {CommandId::AppAbout, QStringLiteral("显示程序信息、版本号和版权信息\n关于")},
        {CommandId::AppExit, QStringLiteral("退出应用程序；提示保存文档\n退出")},
        {CommandId::NextPane, QStringLiteral("切换到下一个窗格\n下一窗格")},
        {CommandId::PrevPane, QStringLiteral("切换回上一个窗格\n上一窗格")},
        {CommandId::ViewStatusBar, QStringLiteral("显示或隐藏状态栏\n切换状态栏")},
        {CommandId::PaperLabelSettings, QStringLiteral("纸张偏移距离以及标签相关的字体设置")},
        {CommandId::ChooseSheet, QStringLiteral("从常见的标签纸中选一种，按它设置纸张和标签的尺寸\n选择标签纸")},
        {CommandId::SaveAsSheet, QStringLiteral("把现在的纸张和标签尺寸保存为“我的标签纸”中的一种\n保存为标签纸")},
        {CommandId::BarcodeSetup, QStringLiteral("标签上条码的位置、种类和内容")},
        {CommandId::ViewZoomIn, QStringLiteral("放大显示\n放大")},
        {CommandId::ViewZoomOut, QStringLiteral("缩小显示\n缩小")},
        {CommandId::ViewActualSize, QStringLiteral("按 100% 显示\n实际大小")},
        {CommandId::ViewFitWidth, QStringLiteral("缩放到纸张宽度填满窗口\n适合宽度")},
        {CommandId::ViewFitPage, QStringLiteral("缩放到整张纸显示在窗口中\n适合整页")},
        {CommandId::ViewCellOutlines, QStringLiteral("在屏幕上显示每个标签的边框（不打印）\n显示标签边框")},
        {CommandId::StandardQuotes,
         QStringLiteral(
             "导入标签时，以引号开头的字段读到其结束引号为止，其中的两个引号读作一个引号，与电子表格导出的 CSV 文件相同")},
    };

    // A missing key yields an empty string, which lets the range test below run only for commands
    // without an entry.
    QString text = kStrings.value(command);
    // Sixteen numbers in a row count as recent files: 57616 is the first and 57631 the last, while
    // 57632 stays without text.
    if (text.isEmpty() && command >= CommandId::FileMruFirst && command <= CommandId::FileMruFirst + 15)
        text = QStringLiteral("打开此文档");
    const qsizetype feed = text.indexOf(QLatin1Char('\n'));
    // Some entries, such as PaperLabelSettings and BarcodeSetup, have no line feed: the whole text
    // is the prompt and the tooltip stays empty.
    if (feed < 0)
        return {text, {}};
    // The line feed itself goes into neither part. For ViewZoomIn it is at index 4, so the first
    // four characters are the prompt and the text from index 5 is the tooltip.
    return {text.left(feed), text.mid(feed + 1)};
}
