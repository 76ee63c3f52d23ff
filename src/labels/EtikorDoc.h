#pragma once

#include "labels/ImportResult.h"
#include "labels/LabelList.h"
#include "labels/LabelRecords.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

// The document: the labels imported so far, in import order, and the page
// grid derived from the layout settings, at each import and whenever the
// window or a print asks it to follow them. It has no file format of its
// own and is never saved.
class CLabelSource;
struct LayoutSettings;
struct PageGrid;

class CEtikorDoc : public QObject
{
    Q_OBJECT

public:
    explicit CEtikorDoc(QObject* parent = nullptr);
    ~CEtikorDoc() override;

    // Appends the labels of a label file, then recomputes the page grid from
    // the settings as they are now and asks the views to repaint. Failures
    // are reported through the message path and leave the document as it
    // was, except that a read error keeps the labels read before it (and
    // the grid then counts them). With streams allowed (CLabelSource), "-"
    // is standard input and pipes are read to their end.
    CImportResult ImportLabelFile(const QString& path);

    // Called now and then during an import with the bytes read and the
    // file's size; returning false stops the import, keeping what was read.
    using ImportProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;
    void SetImportProgress(ImportProgress progress) { m_importProgress = std::move(progress); }

    // File > Open: an empty file gives an empty document without a word;
    // anything else is imported.
    CImportResult OnOpenDocument(const QString& path);

    // How messages name a label file: leniently decoded, "-" as standard input.
    [[nodiscard]] static QString DisplayName(const QString& path);

    // A new document holds no labels and the initial counts.
    bool OnNewDocument() { return true; }

    // Recomputes the page grid from the settings as they are now (saved by
    // this window, or by another running Etikor), or from the layout a job
    // or command paints with. When the grid changed, the views are told and
    // true is returned; otherwise nothing happens.
    bool FollowLayout();
    bool FollowLayout(const LayoutSettings& layout);

    // The name windows show: the file's name, or "Etikor" and a number for a new document.
    [[nodiscard]] const QString& GetTitle() const { return m_strTitle; }
    void SetTitle(const QString& title);
    // The file the document was opened from, empty for a new document.
    [[nodiscard]] const QString& GetPathName() const { return m_strPathName; }
    void SetPathName(const QString& path) { m_strPathName = path; }

    // A records document's records (the labels then come from them and the
    // layout's templates, m_labels stays empty); nullptr for label files.
    // Setting them recomputes the page grid and asks the views to repaint.
    void SetRecords(std::shared_ptr<const CLabelRecords> records);
    [[nodiscard]] const CLabelRecords* Records() const { return m_records.get(); }
    [[nodiscard]] std::shared_ptr<const CLabelRecords> SharedRecords() const { return m_records; }

    // The labels the sheets carry: the label fields, or what the records make.
    [[nodiscard]] std::int64_t LabelCount() const { return m_records ? m_records->LabelCount() : m_labels.size(); }

    CLabelList m_labels;
    std::uint32_t m_nCols = 0;
    std::uint32_t m_nRows = 1;
    std::uint32_t m_nPerPage = 1;
    std::uint32_t m_nPages = 1;

Q_SIGNALS:
    // Every view repaints its whole window; it derives what it needs
    // (its scroll extent too) from the counts while painting.
    void LabelsChanged();
    void TitleChanged();

private:
    enum class Pass { Done, RetryAsFallback };
    Pass ReadLabels(const CLabelSource& source, const QString& path, const QByteArray& codePage, bool mayBeFallback,
                    CImportResult& result);
    void RecomputePageGrid();
    void SetPageGrid(const PageGrid& grid);

    ImportProgress m_importProgress;
    std::shared_ptr<const CLabelRecords> m_records;
    QString m_strTitle;
    QString m_strPathName;
};
