#include "labels/EtikorDoc.h"

#include "core/MessageSink.h"
#include "labels/AnsiCodePage.h"
#include "labels/CsvFile.h"
#include "labels/FileReadError.h"
#include "labels/LabelDecoder.h"
#include "labels/PageGrid.h"

#include <QDir>
#include <QFileInfo>

#include <memory>
#include <new>

namespace {

const QString kOpenFailed = QStringLiteral("打开文件失败！");
const QString kOutOfMemory = QStringLiteral("内存不足！");

} // namespace

CEtikorDoc::CEtikorDoc(QObject* parent) : QObject(parent) {}

CEtikorDoc::~CEtikorDoc() = default;

void CEtikorDoc::SetTitle(const QString& title)
{
    if (title == m_strTitle)
        return;
    m_strTitle = title;
    Q_EMIT TitleChanged();
}

CImportResult CEtikorDoc::OnOpenDocument(const QString& path)
{
    const QFileInfo info(path);
    if (info.isFile() && info.size() == 0)
        return CImportResult{};
    return ImportLabelFile(path);
}

CImportResult CEtikorDoc::ImportLabelFile(const QString& path)
{
    CImportResult result;
    const qint64 before = m_labels.size();
    const CodePageChoice choice = CAnsiCodePage::Current();

    result.codePage = choice.name;
    Pass pass = ReadLabels(path, choice.name, choice.fallBackToGb18030, result);
    if (pass == Pass::RetryAsGb18030) {
        // Not UTF-8 after all: read the file again as the Windows Chinese code page.
        m_labels.Truncate(before);
        result = CImportResult{};
        result.codePage = CAnsiCodePage::kFallback;
        pass = ReadLabels(path, CAnsiCodePage::kFallback, false, result);
    }

    result.labelsAdded = m_labels.size() - before;
    switch (result.status) {
    case CImportResult::Status::OpenFailed:
        Messages::Warning(kOpenFailed);
        return result;
    case CImportResult::Status::OutOfMemory:
        m_labels.Truncate(before);
        result.labelsAdded = 0;
        Messages::Warning(kOutOfMemory);
        return result;
    case CImportResult::Status::ReadError:
        // The labels read so far stay; the counts wait for the next import.
        Messages::Warning(result.errorText);
        return result;
    case CImportResult::Status::Cancelled:
        Messages::Notice(QStringLiteral("已取消导入“%1”，保留已读取的 %2 个标签。")
                             .arg(QDir::toNativeSeparators(path))
                             .arg(result.labelsAdded));
        RecomputePageGrid();
        Q_EMIT LabelsChanged();
        return result;
    case CImportResult::Status::Ok:
        break;
    }

    RecomputePageGrid();
    if (result.abandonedFields > 0) {
        Messages::Notice(QStringLiteral("“%1”中有 %2 个字段超过 1 MiB 或引号未闭合，未能导入；第一个始于第 %3 行。")
                             .arg(QDir::toNativeSeparators(path))
                             .arg(result.abandonedFields)
                             .arg(result.firstAbandonedLine));
    }
    Q_EMIT LabelsChanged();
    return result;
}

CEtikorDoc::Pass CEtikorDoc::ReadLabels(const QString& path, const QByteArray& codePage, bool stopOnMalformed,
                                        CImportResult& result)
{
    CCsvFile file;
    if (!file.Open(path)) {
        result.status = CImportResult::Status::OpenFailed;
        return Pass::Done;
    }
    const std::unique_ptr<char[]> field(new (std::nothrow) char[CCsvFile::kFieldBufferSize]);
    if (!field) {
        result.status = CImportResult::Status::OutOfMemory;
        return Pass::Done;
    }

    CLabelDecoder decoder(codePage);
    const std::uint64_t total = m_importProgress ? std::uint64_t(std::max<qint64>(0, QFileInfo(path).size())) : 0;
    // The progress is asked for every so many fields: cheap enough for short
    // labels, often enough for long ones.
    constexpr std::uint32_t kFieldsBetweenProgress = 16384;
    std::uint32_t untilProgress = kFieldsBetweenProgress;
    try {
        do {
            std::uint32_t length = 0;
            while (file.ReadField(field.get(), length)) {
                decoder.AppendField(field.get(), length, CCsvFile::kFieldBufferSize, m_labels);
                if (stopOnMalformed && decoder.SawMalformedInput())
                    return Pass::RetryAsGb18030;
                if (m_importProgress && --untilProgress == 0) {
                    untilProgress = kFieldsBetweenProgress;
                    if (!m_importProgress(file.FieldStartOffset(), total)) {
                        result.status = CImportResult::Status::Cancelled;
                        return Pass::Done;
                    }
                }
            }
            if (file.LastFieldAbandoned() && result.abandonedFields++ == 0)
                result.firstAbandonedLine = file.LineNumberAt(file.FieldStartOffset());
        } while (file.NextLine());
    } catch (const CFileReadError& error) {
        result.status = CImportResult::Status::ReadError;
        result.errorText = QStringLiteral("读取文件“%1”时出错：%2")
                               .arg(QDir::toNativeSeparators(error.Path()), error.Reason());
    } catch (const std::bad_alloc&) {
        result.status = CImportResult::Status::OutOfMemory;
    }
    return Pass::Done;
}

void CEtikorDoc::RecomputePageGrid()
{
    const PageGrid grid = ComputePageGrid(GridSettings::FromProfile());
    m_nCols = grid.cols;
    m_nRows = grid.rows;
    m_nPerPage = grid.perPage;
    m_nPages = ComputePageCount(m_labels.size(), m_nPerPage);
}
