#include "labels/EtikorDoc.h"

#include "core/FileName.h"
#include "core/MessageSink.h"
#include "labels/AnsiCodePage.h"
#include "labels/CsvFile.h"
#include "labels/FileReadError.h"
#include "labels/LabelDecoder.h"
#include "labels/LabelSource.h"
#include "labels/PageGrid.h"
#include "labels/QuoteStyle.h"
#include "settings/LayoutSettings.h"

#include <QCoreApplication>

#include <algorithm>
#include <memory>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString OutOfMemory() { return QCoreApplication::translate("EtikorDoc", "内存不足！"); }

// The file and why it could not be read, so a window or a script's log
// tells which of several files it was.
QString OpenFailedMessage(const QString& path, const QString& reason)
{
    return QCoreApplication::translate("EtikorDoc", "打开文件失败！“%1”：%2")
        .arg(CEtikorDoc::DisplayName(path), reason);
}

} // namespace

CEtikorDoc::CEtikorDoc(QObject* parent) : QObject(parent) { }

CEtikorDoc::~CEtikorDoc() = default;

void CEtikorDoc::SetTitle(const QString& title)
{
    if (title == m_strTitle)
        return;
    m_strTitle = title;
    Q_EMIT TitleChanged();
}

namespace {

// Nothing but a byte-order mark: what a spreadsheet saves for an empty sheet
// as "CSV UTF-8" or "Unicode text". Opened, it is as empty as a file of no bytes.
bool OnlyByteOrderMark(const QByteArray& nativePath, off_t size)
{
    if (size < 2 || size > 4)
        return false;
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buffer[8];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    if (got != size)
        return false;
    const QByteArray bytes(buffer, int(got));
    return bytes == QByteArrayLiteral("\xEF\xBB\xBF") || bytes == QByteArrayLiteral("\xFF\xFE")
        || bytes == QByteArrayLiteral("\xFE\xFF") || bytes == QByteArray("\xFF\xFE\x00\x00", 4)
        || bytes == QByteArray("\x00\x00\xFE\xFF", 4);
}

} // namespace

CImportResult CEtikorDoc::OnOpenDocument(const QString& path)
{
    struct stat st
    {
    };
    const QByteArray native = FileName::ToNative(path);
    if (::stat(native.constData(), &st) == 0 && S_ISREG(st.st_mode)
        && (st.st_size == 0 || OnlyByteOrderMark(native, st.st_size)))
        return CImportResult{};
    return ImportLabelFile(path);
}

QString CEtikorDoc::DisplayName(const QString& path)
{
    return path == CLabelSource::kStandardInput && CLabelSource::StreamsAllowed()
        ? QCoreApplication::translate("EtikorDoc", "标准输入")
        : FileName::Display(path);
}

CImportResult CEtikorDoc::ImportLabelFile(const QString& path)
{
    CImportResult result;
    const qint64 before = m_labels.size();

    CLabelSource source;
    if (!source.Open(path)) {
        result.status = CImportResult::Status::OpenFailed;
        result.errorText = source.FailureReason();
        Messages::Warning(OpenFailedMessage(path, result.errorText));
        return result;
    }
    CodePageChoice choice = CAnsiCodePage::Current();
    // A file with a Unicode byte-order mark is UTF-8 now, whatever is set.
    if (!source.ConvertedFrom().isEmpty())
        choice = CodePageChoice{QByteArrayLiteral("UTF-8"), false};

    result.codePage = choice.name;
    Pass pass = ReadLabels(source, path, choice.name, choice.fallBackToGb18030, result);
    if (pass == Pass::RetryAsFallback) {
        // Not UTF-8 after all: read the file again as the Windows Chinese code page.
        m_labels.Truncate(before);
        result = CImportResult{};
        result.codePage = CAnsiCodePage::kFallback;
        pass = ReadLabels(source, path, CAnsiCodePage::kFallback, false, result);
    }
    result.convertedFrom = source.ConvertedFrom();

    result.labelsAdded = m_labels.size() - before;
    switch (result.status) {
    case CImportResult::Status::OpenFailed:
        Messages::Warning(OpenFailedMessage(path, result.errorText));
        return result;
    case CImportResult::Status::OutOfMemory:
        m_labels.Truncate(before);
        result.labelsAdded = 0;
        Messages::Warning(OutOfMemory());
        return result;
    case CImportResult::Status::ReadError:
        // The labels read so far stay, and show: the grid follows them.
        RecomputePageGrid();
        Messages::Warning(result.errorText);
        Q_EMIT LabelsChanged();
        return result;
    case CImportResult::Status::Cancelled:
        Messages::Notice(QCoreApplication::translate("EtikorDoc", "已取消导入“%1”，保留已读取的 %2 个标签。")
                             .arg(DisplayName(path))
                             .arg(result.labelsAdded));
        RecomputePageGrid();
        Q_EMIT LabelsChanged();
        return result;
    case CImportResult::Status::Ok:
        break;
    }

    RecomputePageGrid();
    if (result.abandonedFields > 0) {
        Messages::Notice(QCoreApplication::translate(
                             "EtikorDoc", "“%1”中有 %2 个字段超过 1 MiB 或引号未闭合，未能导入；第一个始于第 %3 行。")
                             .arg(DisplayName(path))
                             .arg(result.abandonedFields)
                             .arg(result.firstAbandonedLine));
    }
    if (result.doubledQuoteFields > 0) {
        // Most likely a spreadsheet's CSV, whose "" inside quotes means one quote.
        Messages::Notice(QCoreApplication::translate(
                             "EtikorDoc",
                             "“%1”中有 %2 个标签含有引号中的两个连续引号（\"\"），已按标签文件规则读取（去掉引号）。"
                             "若文件来自电子表格，请选择“设置 > 按电子表格规则读取引号”"
                             "（命令行用 --quotes standard）后重新导入。")
                             .arg(DisplayName(path))
                             .arg(result.doubledQuoteFields));
    }
    Q_EMIT LabelsChanged();
    return result;
}

CEtikorDoc::Pass CEtikorDoc::ReadLabels(const CLabelSource& source, const QString& path, const QByteArray& codePage,
                                        bool mayBeFallback, CImportResult& result)
{
    CCsvFile file;
    file.SetQuoteStyle(CQuoteStyle::Current());
    if (!file.OpenDescriptor(source.Duplicate(), path, source.Skip())) {
        result.status = CImportResult::Status::OpenFailed;
        result.errorText = QCoreApplication::translate("EtikorDoc", "无法读取。");
        return Pass::Done;
    }
    const std::unique_ptr<char[]> field(new (std::nothrow) char[CCsvFile::kFieldBufferSize]);
    if (!field) {
        result.status = CImportResult::Status::OutOfMemory;
        return Pass::Done;
    }

    CLabelDecoder decoder(codePage);
    decoder.CountUtf8Sequences(mayBeFallback);
    const std::uint64_t total = source.Size();
    // Not UTF-8 for certain: more malformed sequences already than the rest
    // of the file could outweigh with well-formed ones (two bytes at least each).
    const auto surelyNotUtf8 = [&] {
        const std::uint64_t rest = total - std::min(total, file.Position());
        return decoder.MalformedSequences() > decoder.WellFormedMultiByte() + rest / 2;
    };
    // The progress is asked for every so many fields: cheap enough for short
    // labels, often enough for long ones.
    constexpr std::uint32_t kFieldsBetweenChecks = 16384;
    std::uint32_t untilCheck = kFieldsBetweenChecks;
    try {
        do {
            std::uint32_t length = 0;
            while (file.ReadField(field.get(), length)) {
                decoder.AppendField(field.get(), length, CCsvFile::kFieldBufferSize, m_labels);
                if (--untilCheck == 0) {
                    untilCheck = kFieldsBetweenChecks;
                    if (mayBeFallback && surelyNotUtf8())
                        return Pass::RetryAsFallback;
                    if (m_importProgress && !m_importProgress(file.Position(), total)) {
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
        result.errorText = QCoreApplication::translate("EtikorDoc", "读取文件“%1”时出错：%2")
                               .arg(DisplayName(error.Path()), error.Reason());
        return Pass::Done;
    } catch (const std::bad_alloc&) {
        result.status = CImportResult::Status::OutOfMemory;
        return Pass::Done;
    }
    // UTF-8 unless it holds more malformed sequences than well-formed multi-byte ones.
    if (mayBeFallback && decoder.MalformedSequences() > decoder.WellFormedMultiByte())
        return Pass::RetryAsFallback;
    result.doubledQuoteFields = std::int64_t(file.DoubledQuoteFields());
    return Pass::Done;
}

void CEtikorDoc::SetRecords(std::shared_ptr<const CLabelRecords> records)
{
    m_records = std::move(records);
    RecomputePageGrid();
    Q_EMIT LabelsChanged();
}

bool CEtikorDoc::FollowLayout() { return FollowLayout(LoadLayoutSettings()); }

bool CEtikorDoc::FollowLayout(const LayoutSettings& layout)
{
    const PageGrid grid = ComputePageGrid(GridSettings::FromLayout(layout));
    // The sheet count follows from the labels and the cells a sheet has.
    if (grid.cols == m_nCols && grid.rows == m_nRows && grid.perPage == m_nPerPage)
        return false;
    SetPageGrid(grid);
    Q_EMIT LabelsChanged();
    return true;
}

void CEtikorDoc::RecomputePageGrid() { SetPageGrid(ComputePageGrid(GridSettings::FromProfile())); }

void CEtikorDoc::SetPageGrid(const PageGrid& grid)
{
    m_nCols = grid.cols;
    m_nRows = grid.rows;
    m_nPerPage = grid.perPage;
    m_nPages = ComputePageCount(LabelCount(), m_nPerPage);
}
