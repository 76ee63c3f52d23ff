#include "render/LogoCache.h"

#include <QFile>
#include <QImageReader>

#include <sys/stat.h>

CLogoCache& CLogoCache::Instance()
{
    static CLogoCache cache;
    return cache;
}

QImage CLogoCache::Load(const QString& path)
{
    if (path.isEmpty())
        return QImage();
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return QImage();
    const FileStamp stamp{quint64(st.st_dev), quint64(st.st_ino), quint64(st.st_size), st.st_mtim.tv_sec,
                          st.st_mtim.tv_nsec};
    if (path == m_path && stamp == m_stamp)
        return m_image;

    QImageReader reader(path);
    QImage image = reader.read();
    // Drawn thousands of times per paint: keep it in the format the raster
    // engine blends fastest, with alpha only when the file has it.
    if (!image.isNull())
        image =
            image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    m_path = path;
    m_stamp = stamp;
    m_image = image;
    return m_image;
}
