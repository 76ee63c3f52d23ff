#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <random>

// Data for the benchmarks, made once per run in a temporary folder that also
// serves as the configuration folder, so no benchmark touches a real profile.
class CBenchFolder
{
public:
    CBenchFolder()
    {
        qputenv("XDG_CONFIG_HOME", m_dir.path().toLocal8Bit());
    }

    [[nodiscard]] QString Path(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// Label-file-like bytes: fields of 5 to 30 bytes, 1 to 10 a line, about one
// in eight quoted with a separator and a doubled quote inside, LF and CR LF
// lines mixed.
inline bool WriteMixedLabelFile(const QString& path, std::int64_t totalBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    std::mt19937_64 random(42);
    static const char kText[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -./";
    QByteArray chunk;
    chunk.reserve(1 << 20);
    std::int64_t written = 0;
    while (written < totalBytes) {
        const int fields = 1 + int(random() % 10);
        for (int f = 0; f < fields; ++f) {
            const int length = 5 + int(random() % 26);
            const bool quoted = random() % 8 == 0;
            if (quoted)
                chunk += '"';
            for (int i = 0; i < length; ++i) {
                if (quoted && i == length / 2)
                    chunk += random() % 2 ? "," : "\"\"";
                else
                    chunk += kText[random() % (sizeof kText - 1)];
            }
            if (quoted)
                chunk += '"';
            if (f + 1 < fields)
                chunk += ',';
        }
        chunk += random() % 2 ? "\n" : "\r\n";
        if (chunk.size() >= (1 << 20)) {
            if (file.write(chunk) != chunk.size())
                return false;
            written += chunk.size();
            chunk.clear();
        }
    }
    return file.write(chunk) == chunk.size();
}

// Short plain ASCII labels such as material numbers, 10 a line.
inline bool WriteShortAsciiLabelFile(const QString& path, std::int64_t totalBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk;
    std::int64_t written = 0;
    for (std::int64_t n = 0; written < totalBytes; ++n) {
        chunk += "MAT-" + QByteArray::number(n % 10000000).rightJustified(7, '0');
        chunk += n % 10 == 9 ? '\n' : ',';
        if (chunk.size() >= (1 << 20)) {
            if (file.write(chunk) != chunk.size())
                return false;
            written += chunk.size();
            chunk.clear();
        }
    }
    return file.write(chunk) == chunk.size();
}
