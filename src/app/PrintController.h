#pragma once

#include <QObject>
#include <QPageRanges>
#include <QPrinter>

#include <memory>

class CEtikorDoc;
class QWidget;

// Printing: one sheet on each page, painted by the shared sheet painter at
// the printer's resolution from the top-left corner of the printable area.
// Holds the printer of the run: what print set-up chooses, later prints and
// previews use.
class CPrintController : public QObject
{
    Q_OBJECT

public:
    static inline const QString kPrintSetupTitle = QStringLiteral("打印设置");

    explicit CPrintController(QWidget* parent = nullptr);
    ~CPrintController() override;

    [[nodiscard]] QPrinter& Printer() { return *m_printer; }

    // The pages a document prints: one per sheet, and one blank page when it
    // has no labels. Larger than an int can count is cut to the int's range.
    [[nodiscard]] static int PageCount(const CEtikorDoc& document);

    // Paints the pages from..to (counted from 1, clamped to the document's
    // pages) on the printer. With ranges given, only the pages they hold are
    // printed. A job that cannot start or fails on a page is reported through
    // the message path, naming the printer, and gives false.
    static bool PrintPages(QPrinter& printer, const CEtikorDoc& document, int from, int to,
                           const QPageRanges& only = {});
    // The pages the printer's range holds, as a print dialog left it; every
    // page when it holds none.
    static bool PrintChosenPages(QPrinter& printer, const CEtikorDoc& document);

    // What a message calls the printer: the file it writes, if it writes one.
    [[nodiscard]] static QString PrinterLabel(const QPrinter& printer);

    // File > Print: the print dialog with the range preset to every page,
    // then the chosen pages. Nothing when the user cancels.
    void OnFilePrint(CEtikorDoc& document);
    // File > Print preview: every page in a preview window; its Print button
    // prints the pages its print dialog chose.
    void OnFilePrintPreview(CEtikorDoc& document);
    // File > Print set-up: chooses the printer and its options for later use.
    void OnFilePrintSetup();
    // Every page on the printer as it is set, without a dialog.
    bool PrintDirect(CEtikorDoc& document);

private:
    QWidget* m_parent;
    std::unique_ptr<QPrinter> m_printer;
};
