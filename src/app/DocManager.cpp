/*
 * Creates, opens and keeps the documents of the run. A document gets its import progress callback,
 * content and title first; only then does Add list it and emit DocumentAdded, so listeners meet a
 * finished document. Asking for a file that is already open emits DocumentReopened instead.
 */
#include "app/DocManager.h"

#include "labels/EtikorDoc.h"

#include <QFileInfo>

CDocManager::CDocManager(QObject* parent) : QObject(parent) {}

CDocManager::~CDocManager()
{
    qDeleteAll(m_documents);
}

CEtikorDoc* CDocManager::OpenNewDocument()
{
    auto* document = new CEtikorDoc(this);
    document->SetImportProgress(m_importProgress);
    document->SetTitle(kDocumentName + QString::number(++m_untitledCount));
    document->OnNewDocument();
    return Add(document);
}

CEtikorDoc* CDocManager::OpenDocumentFile(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // The canonical path is empty for a file that does not exist. Without this test it would equal
    // the equally empty path of a document whose file cannot be resolved, and the wrong document
    // would be returned.
    if (!canonical.isEmpty()) {
        for (CEtikorDoc* document : std::as_const(m_documents)) {
            if (QFileInfo(document->GetPathName()).canonicalFilePath() == canonical) {
                Q_EMIT DocumentReopened(document);
                return document;
            }
        }
    }

    auto* document = new CEtikorDoc(this);
    document->SetImportProgress(m_importProgress);
    const CImportResult result = document->OnOpenDocument(path);
    // A read error keeps what was read; the other failures leave nothing to show.
    if (result.status == CImportResult::Status::OpenFailed
        || result.status == CImportResult::Status::OutOfMemory) {
        delete document;
        return nullptr;
    }
    document->SetPathName(info.absoluteFilePath());
    document->SetTitle(info.fileName());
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
    m_documents.append(document);
    Q_EMIT DocumentAdded(document);
    return document;
}
