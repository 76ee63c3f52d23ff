#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

class CEtikorDoc;

// The open documents of the run. New documents are named "Etikor" and a
// number that grows by one with each new document; an opened file is named
// after the file. The windows showing them are the main window's affair: it
// listens to DocumentAdded.
class CDocManager : public QObject
{
    Q_OBJECT

public:
    static inline const QString kDocumentName = QStringLiteral("Etikor");

    explicit CDocManager(QObject* parent = nullptr);
    ~CDocManager() override;

    // A new empty document.
    CEtikorDoc* OpenNewDocument();

    // The file as a new document, or the document that already shows it as
    // a label file (a table opened as records is another reading of it).
    // nullptr when it cannot be opened; the user has been told.
    CEtikorDoc* OpenDocumentFile(const QString& path);

    // A new document filled by fill (a table opened as records), added only
    // when fill says it succeeded; nullptr otherwise, nothing added.
    CEtikorDoc* OpenFilledDocument(const std::function<bool(CEtikorDoc&)>& fill);

    // Drops the document from the open ones; the caller deletes it. It is
    // never saved, so nothing is asked.
    void ReleaseDocument(CEtikorDoc* document) { m_documents.removeOne(document); }

    [[nodiscard]] const QList<CEtikorDoc*>& Documents() const { return m_documents; }

    // Given to every document from now on, for its imports.
    void SetImportProgress(std::function<bool(std::uint64_t, std::uint64_t)> progress);

Q_SIGNALS:
    // A document that needs a window.
    void DocumentAdded(CEtikorDoc* document);
    // A document that was asked for again and already has windows.
    void DocumentReopened(CEtikorDoc* document);

private:
    CEtikorDoc* Add(CEtikorDoc* document);

    QList<CEtikorDoc*> m_documents;
    std::function<bool(std::uint64_t, std::uint64_t)> m_importProgress;
    int m_untitledCount = 0;
};
