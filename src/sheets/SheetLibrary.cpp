/*
 * Gathers stock sheets from gLabels folders, Etikor files and the user's profile into one list,
 * then answers searches over it. Load() works in a fixed order: paper sizes, sheet files,
 * equivalents, and last the check that each sheet can be laid out. A source that fails is reported
 * and noted in m_badFiles while loading goes on. Search() and Find() return pointers into
 * m_sheets, which hold only until the next Load().
 */
#include "sheets/SheetLibrary.h"

#include "core/FileName.h"
#include "core/MessageSink.h"
#include "sheets/EtikorSheetFile.h"
#include "sheets/GlabelsReader.h"
#include "sheets/SheetFit.h"
#include "sheets/SheetNames.h"
#include "sheets/UserSheets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kPaperSizesFile = QStringLiteral("paper-sizes.xml");

// The form in which names are compared, for equivalents and in Find(); both sides must go through
// SheetNames::Normal() to match.
QString Key(const QString& maker, const QString& part) { return SheetNames::Normal(maker + u' ' + part); }

QStringList FilesIn(const QString& folder, const QString& pattern)
{
    const QDir dir(folder);
    QStringList files;
    // Sorted by name, so the load order, and with it which duplicate wins, does not depend on the
    // file system.
    for (const QString& name : dir.entryList({pattern}, QDir::Files | QDir::Readable, QDir::Name))
        files.append(dir.filePath(name));
    return files;
}

} // namespace

void CSheetLibrary::Load(const SheetSources& sources)
{
    m_sheets.clear();
    m_badFiles.clear();
    m_papers = GlabelsReader::BuiltInPaperSizes();
    // Templates name papers of any folder's paper-sizes.xml.
    LoadPaperSizes(sources.glabelsFolders + sources.extraFolders);
    for (const QString& folder : sources.glabelsFolders)
        LoadFolderOfGlabels(folder, false);
    for (const QString& file : sources.etikorFiles)
        LoadEtikorFile(file);
    for (const QString& folder : sources.extraFolders)
        LoadFolderOfGlabels(folder, true);
    // Read last, so a user's sheet wins in Find() over one of the same name from a file.
    if (sources.userSheets) {
        const SheetFileResult own = UserSheets::Load();
        Add(StockSheet::kProfileSource, own);
    }
    // Needs the complete list, as an equivalent may name a sheet from a later file. Fitting comes
    // after it, because equivalents have no geometry until then.
    ResolveEquivalents();
    MarkUnfittable();
}

// Warns the user once and records the path. A count above 0 means that single entries were left
// out; 0 means that the file as a whole failed.
void CSheetLibrary::Report(const QString& path, const QString& problem, int skipped)
{
    const QString name = path == StockSheet::kProfileSource
        ? QCoreApplication::translate("SheetLibrary", "设置文件中的标签纸")
        : QStringLiteral("“%1”").arg(FileName::Display(path));
    if (skipped > 0)
        Messages::Warning(
            QCoreApplication::translate("SheetLibrary", "标签纸文件%1中有 %2 项无法读取，已跳过。第一项：%3")
                .arg(name)
                .arg(skipped)
                .arg(problem));
    else
        Messages::Warning(QCoreApplication::translate("SheetLibrary", "无法读取标签纸文件%1：%2").arg(name, problem));
    m_badFiles.append(path);
}

std::optional<QByteArray> CSheetLibrary::ReadFile(const QString& path)
{
    const QFileInfo info(path);
    // Only a regular file: a FIFO would wait for a writer.
    if (!info.isFile()) {
        Report(path, QCoreApplication::translate("SheetLibrary", "不是普通文件"), 0);
        return std::nullopt;
    }
    if (info.size() > kMaxFileBytes) {
        Report(path, QCoreApplication::translate("SheetLibrary", "文件太大（超过 %1 MB）").arg(kMaxFileBytes >> 20), 0);
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Report(path, file.errorString(), 0);
        return std::nullopt;
    }
    // It may have grown since it was looked at.
    QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (bytes.size() > kMaxFileBytes) {
        Report(path, QCoreApplication::translate("SheetLibrary", "文件太大（超过 %1 MB）").arg(kMaxFileBytes >> 20), 0);
        return std::nullopt;
    }
    if (file.error() != QFileDevice::NoError) {
        Report(path, file.errorString(), 0);
        return std::nullopt;
    }
    return bytes;
}

void CSheetLibrary::Add(const QString& path, const SheetFileResult& result)
{
    if (!result.Clean())
        Report(path, result.problem, result.skipped);
    m_sheets.append(result.sheets);
}

void CSheetLibrary::LoadPaperSizes(const QStringList& folders)
{
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(kPaperSizesFile);
        // A folder without the file is normal and goes unreported.
        if (!QFileInfo::exists(path))
            continue;
        const std::optional<QByteArray> bytes = ReadFile(path);
        QString problem;
        // Without bytes, ReadFile() has already reported the problem. Sizes from later folders
        // replace those with the same id.
        if (bytes && !GlabelsReader::ReadPaperSizes(*bytes, m_papers, problem))
            Report(path, problem, 0);
    }
}

void CSheetLibrary::LoadFolderOfGlabels(const QString& folder, bool withOwnFiles)
{
    for (const QString& path : FilesIn(folder, QStringLiteral("*.xml"))) {
        // Already read by LoadPaperSizes(); opening it again could report the same fault twice.
        if (QFileInfo(path).fileName() != kPaperSizesFile)
            LoadGlabelsFile(path);
    }
    if (withOwnFiles) {
        for (const QString& path : FilesIn(folder, u'*' + SheetSources::kEtikorSuffix.toString()))
            LoadEtikorFile(path);
    }
}

void CSheetLibrary::LoadGlabelsFile(const QString& path)
{
    const std::optional<QByteArray> bytes = ReadFile(path);
    if (!bytes)
        return;
    const std::optional<GlabelsReader::FileKind> kind = GlabelsReader::Kind(*bytes);
    if (!kind) {
        Report(path, QCoreApplication::translate("SheetLibrary", "不是 gLabels 模板文件"), 0);
        return;
    }
    // The other gLabels kinds are passed over without a warning.
    if (*kind == GlabelsReader::FileKind::Templates)
        Add(path, GlabelsReader::ReadTemplates(*bytes, m_papers, path));
}

void CSheetLibrary::LoadEtikorFile(const QString& path)
{
    if (const std::optional<QByteArray> bytes = ReadFile(path))
        Add(path, EtikorSheetFile::Read(*bytes, path));
}

void CSheetLibrary::ResolveEquivalents()
{
    QHash<QString, qsizetype> byName;
    // Inserting replaces an earlier index, so among sheets of one name the last read counts, as in
    // Find().
    for (qsizetype i = 0; i < m_sheets.size(); ++i)
        byName.insert(Key(m_sheets[i].maker, m_sheets[i].part), i);
    for (StockSheet& sheet : m_sheets) {
        if (sheet.equivalentOf.isEmpty())
            continue;
        // Follow a chain of equivalents, never round a loop.
        qsizetype target = -1;
        QString part = sheet.equivalentOf;
        // For A equivalent to B and B to C, the first hop finds B and goes on with C's part
        // number, and the second finds C, which has geometry, and stops. The limit of 16 ends
        // loops that do not pass through the starting sheet.
        for (int hop = 0; hop < 16; ++hop) {
            const auto it = byName.constFind(Key(sheet.maker, part));
            if (it == byName.constEnd() || &m_sheets[*it] == &sheet)
                break;
            if (m_sheets[*it].equivalentOf.isEmpty()) {
                target = *it;
                break;
            }
            part = m_sheets[*it].equivalentOf;
        }
        if (target < 0) {
            sheet.unusableWhy = QCoreApplication::translate("SheetLibrary", "所对应的型号 %1 %2 未找到")
                                    .arg(sheet.maker, sheet.equivalentOf);
            continue;
        }
        StockSheet& base = m_sheets[target];
        sheet.CopyGeometry(base);
        if (sheet.description.isEmpty())
            sheet.description = base.description;
        // Each becomes an alias of the other, so a search by either number can reach both.
        sheet.aliases.append(base.part);
        base.aliases.append(sheet.part);
    }
    // Cleared only after every chain is followed: an empty equivalentOf marks a sheet with
    // geometry of its own, and clearing it early would let an unresolved sheet pass as a base.
    for (StockSheet& sheet : m_sheets) {
        sheet.equivalentOf.clear();
        sheet.aliases.removeDuplicates();
    }
}

void CSheetLibrary::MarkUnfittable()
{
    for (StockSheet& sheet : m_sheets) {
        if (!sheet.Usable() || FitSheet(sheet))
            continue;
        // Only picks the message. With x0 10, three columns and dx 100, the last label starts at
        // 10 + 2 × 100 = 210, which is already off paper 210 wide.
        const bool offPaper = sheet.x0 + (sheet.columns - 1) * sheet.dx >= sheet.paperWidth
            || sheet.y0 + (sheet.rows - 1) * sheet.dy >= sheet.paperHeight;
        sheet.unusableWhy = offPaper
            ? QCoreApplication::translate("SheetLibrary", "排列规则有误：有标签排到了纸外")
            : QCoreApplication::translate("SheetLibrary", "无法按 Etikor 的排列规则排出 %1×%2 个标签")
                  .arg(sheet.columns)
                  .arg(sheet.rows);
    }
}

QList<const StockSheet*> CSheetLibrary::Search(const QString& text, const SheetFilter& filter) const
{
    const CSheetQuery query(text);
    QList<const StockSheet*> found;
    for (const StockSheet& sheet : m_sheets) {
        if (filter.Passes(sheet) && query.Matches(sheet))
            found.append(&sheet);
    }
    return found;
}

// A sheet's own name beats an alias, even when the alias belongs to a sheet read later.
// Suggestions are worked out only when both fail.
SheetLookup CSheetLibrary::Find(const QString& makerAndPart) const
{
    const QString wanted = SheetNames::Normal(makerAndPart);
    SheetLookup lookup;
    const StockSheet* byAlias = nullptr;
    for (const StockSheet& sheet : m_sheets) {
        if (Key(sheet.maker, sheet.part) == wanted)
            lookup.sheet = &sheet; // the last read wins
        for (const QString& alias : sheet.aliases) {
            if (Key(sheet.maker, alias) == wanted)
                byAlias = &sheet;
        }
    }
    if (!lookup.sheet)
        lookup.sheet = byAlias;
    if (!lookup.sheet)
        lookup.nearest = SheetNames::Nearest(makerAndPart, m_sheets, kNearestCount);
    return lookup;
}
