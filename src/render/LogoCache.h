#pragma once

#include <QImage>
#include <QString>

#include <cstdint>

// The logo drawn in every label, decoded once and kept while its file stays
// the same: a paint asks for it every time, and decoding a PNG per paint
// would dominate scrolling.
class CLogoCache
{
public:
    [[nodiscard]] static CLogoCache& Instance();

    // The image of the file at path; a null image when the path is empty or
    // names no regular file that decodes as an image (JPEG, PNG, BMP, ...).
    [[nodiscard]] QImage Load(const QString& path);

private:
    struct FileStamp
    {
        std::uint64_t device = 0, inode = 0, size = 0;
        std::int64_t mtimeSec = 0, mtimeNsec = 0;
        bool operator==(const FileStamp&) const = default;
    };

    QString m_path;
    FileStamp m_stamp;
    QImage m_image;
};
