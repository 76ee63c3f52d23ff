#pragma once

#include <QIODevice>
#include <QString>

#include <memory>
#include <optional>

// A file an export writes, checked at every step. A regular file (or a name
// that does not exist yet) is written to a hidden temporary beside it and
// renamed over it only by Commit, so a failed run leaves the target exactly
// as it was and no temporary behind. Anything else (standard output as
// "-", a FIFO, a character device, a link to one) is written straight
// through: it is never replaced or renamed over. Every write, the final
// flush, the sync and the close are checked; the first failure is kept with
// the system's reason and every later write fails.
class COutputFile final : public QIODevice
{
    Q_OBJECT

public:
    // target: a file name (raw bytes kept as FileName makes them), or "-".
    explicit COutputFile(const QString& target, QObject* parent = nullptr);
    ~COutputFile() override; // removes the temporary unless committed

    static inline const QString kStandardOutput = QStringLiteral("-");

    // Opens for writing; false with ErrorReason() set when that fails.
    bool open(OpenMode mode) override;
    bool isSequential() const override { return true; }

    // Writes out what is buffered, makes it durable and closes the file; the
    // target is not touched yet. False on any failure.
    [[nodiscard]] bool Finish();
    // Finish, then puts the temporary in the target's place. False on any
    // failure, and then the target is as it was and the temporary is gone.
    [[nodiscard]] bool Commit();

    [[nodiscard]] bool Failed() const { return !m_reason.isEmpty(); }
    // The system's reason for the first failure.
    [[nodiscard]] const QString& ErrorReason() const { return m_reason; }
    // Whether the target is written in place (not a regular file).
    [[nodiscard]] bool WritesStraightThrough() const { return m_straight; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    bool FlushBuffer();
    bool Fail(int errorNumber);
    bool FailWith(const QString& reason);
    void Discard();

    QString m_target;
    QByteArray m_nativeTarget; // where the rename goes (links resolved)
    QByteArray m_nativeTemporary;
    int m_fd = -1;
    bool m_straight = false;
    bool m_finished = false;
    bool m_committed = false;
    QString m_reason;
    std::unique_ptr<char[]> m_buffer;
    qint64 m_buffered = 0;
};

// Why no file can be made at path, checked before anything is written: its
// folder must exist and be a folder, and the path must not name a folder.
// Write errors beyond these are reported where they happen.
[[nodiscard]] std::optional<QString> OutputProblem(const QString& path);

// Tells the user through the message path that path cannot be written, and why.
void CannotWrite(const QString& path, const QString& reason);
