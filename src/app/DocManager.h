#pragma once

#include <QList>
#include <QObject>
#include <QString>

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

    // The file as a new document, or the document that already shows it.
    // nullptr when it cannot be opened; the user has been told.
    CEtikorDoc* OpenDocumentFile(const QString& path);

    // Deletes the document; it is never saved, so nothing is asked.
    void CloseDocument(CEtikorDoc* document);

    [[nodiscard]] const QList<CEtikorDoc*>& Documents() const { return m_documents; }

Q_SIGNALS:
    // A document that needs a window.
    void DocumentAdded(CEtikorDoc* document);
    // A document that was asked for again and already has windows.
    void DocumentReopened(CEtikorDoc* document);

private:
    CEtikorDoc* Add(CEtikorDoc* document);

    QList<CEtikorDoc*> m_documents;
    int m_untitledCount = 0;
};
