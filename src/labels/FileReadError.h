#pragma once

#include <QString>

#include <stdexcept>

// A file-system error after a label file was opened. It travels out of the
// reader to whoever started the import, which tells the user.
class CFileReadError : public std::runtime_error
{
public:
    CFileReadError(const QString& path, int errorNumber, const QString& reason)
        : std::runtime_error(reason.toStdString()), m_path(path), m_errorNumber(errorNumber), m_reason(reason)
    {
    }

    [[nodiscard]] const QString& Path() const { return m_path; }
    [[nodiscard]] int ErrorNumber() const { return m_errorNumber; }
    [[nodiscard]] const QString& Reason() const { return m_reason; }

private:
    QString m_path;
    int m_errorNumber;
    QString m_reason;
};
