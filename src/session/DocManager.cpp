/*
 * Creates the documents of the run and keeps the list of open ones. A document starts empty, from
 * a file or from a callback; it gets the import progress function before any content is loaded and
 * passes through Add once it is complete. One that fails to load is deleted before it is listed,
 * so no listener hears of it.
 */
#include "session/DocManager.h"

#include "labels/EtikorDoc.h"

#include "core/FileName.h"
#include "core/MessageSink.h"

#include <climits>
#include <cstdlib>

CDocManager::CDocManager(QObject* parent) : QObject(parent) { }

// Deletes only what is still listed; a document passed to ReleaseDocument belongs to its caller.
CDocManager::~CDocManager() { qDeleteAll(m_documents); }

CEtikorDoc* CDocManager::OpenNewDocument()
{
    auto* document = new CEtikorDoc(this);
    document->SetImportProgress(m_importProgress);
    // The count is raised before use, so the first title is "Etikor1". It is never lowered, so
    // closing a document does not free its number.
    document->SetTitle(kDocumentName + QString::number(++m_untitledCount));
    document->OnNewDocument();
    return Add(document);
}

CEtikorDoc* CDocManager::OpenDocumentFile(const QString& path)
{
    if (FileName::LostInDecoding(path)) {
        Messages::Warning(FileName::LostInDecodingMessage(path));
        return nullptr;
    }
    // The same file under another name (a link, a relative path) is the same document.
    char resolved[PATH_MAX];
    // realpath fails for a path that does not exist; the search is then skipped and the import
    // below settles the outcome.
    if (::realpath(FileName::ToNative(path).constData(), resolved)) {
        const QByteArray canonical(resolved);
        for (CEtikorDoc* document : std::as_const(m_documents)) {
            char other[PATH_MAX];
            // Documents without a path and those holding records never match, so a file open as
            // records can be opened as a label file too.
            if (!document->GetPathName().isEmpty() && !document->Records()
                && ::realpath(FileName::ToNative(document->GetPathName()).constData(), other) && canonical == other) {
                Q_EMIT DocumentReopened(document);
                return document;
            }
        }
    }

    auto* document = new CEtikorDoc(this);
    document->SetImportProgress(m_importProgress);
    const CImportResult result = document->OnOpenDocument(path);
    // A read error keeps what was read; the other failures leave nothing to show.
    if (result.status == CImportResult::Status::OpenFailed || result.status == CImportResult::Status::OutOfMemory) {
        delete document;
        return nullptr;
    }
    // Stored as absolute so that a later change of the current directory does not alter which file
    // the search above resolves it to.
    const QString absolute = FileName::Absolute(path);
    document->SetPathName(absolute);
    document->SetTitle(FileName::Display(FileName::BaseName(absolute)));
    return Add(document);
}

CEtikorDoc* CDocManager::OpenFilledDocument(const std::function<bool(CEtikorDoc&)>& fill)
{
    auto* document = new CEtikorDoc(this);
    document->SetImportProgress(m_importProgress);
    if (!fill(*document)) {
        delete document;
        return nullptr;
    }
    return Add(document);
}

void CDocManager::SetImportProgress(std::function<bool(std::uint64_t, std::uint64_t)> progress)
{
    m_importProgress = std::move(progress);
    for (CEtikorDoc* document : std::as_const(m_documents))
        document->SetImportProgress(m_importProgress);
}

CEtikorDoc* CDocManager::Add(CEtikorDoc* document)
{
    // Listed before the signal, so a directly connected listener already finds it in Documents().
    m_documents.append(document);
    Q_EMIT DocumentAdded(document);
    return document;
}
