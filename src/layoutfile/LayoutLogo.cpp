/*
 * Moves a logo between the path a layout holds and the bytes a layout file carries. WithLogo reads
 * the image and clears the path in its copy; Place goes the other way, storing the bytes in a
 * folder and setting the path to the stored file. Empty logo bytes mean "no logo" in both
 * directions.
 */
#include "layoutfile/LayoutLogo.h"

#include "output/OutputFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace LayoutLogo {

LayoutFileContent WithLogo(const SheetLayout& layout, QString* problem)
{
    LayoutFileContent content{layout, {}, {}};
    const QString path = layout.sheet.m_strIDImg;
    content.layout.sheet.m_strIDImg.clear();
    if (path.isEmpty())
        return content;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        content.logo = file.readAll();
    // The error covers a failed open as well as a read that broke off, whose partial bytes are
    // dropped. An empty file counts as unreadable too. problem may be null, and is left untouched
    // on success.
    if (file.error() != QFileDevice::NoError || content.logo.isEmpty()) {
        content.logo.clear();
        if (problem)
            *problem = QCoreApplication::translate("LayoutFile", "标志图片“%1”无法读取，版式文件中不含标志：%2")
                           .arg(QDir::toNativeSeparators(path), file.errorString());
        return content;
    }
    content.logoName = QFileInfo(path).fileName();
    return content;
}

std::optional<QString> Place(LayoutFileContent& content, const QString& folder)
{
    QString& path = content.layout.sheet.m_strIDImg;
    // Cleared first and set only once the file is in place, so after a failure the layout names no
    // logo.
    path.clear();
    if (content.logo.isEmpty())
        return std::nullopt;
    // The name's suffix tells image readers what to expect; anything odd is dropped.
    static const QRegularExpression plainSuffix(QStringLiteral("^[A-Za-z0-9]{1,8}$"));
    // Only the suffix of logoName reaches the path: "Logo.PNG" gives the hash plus ".png".
    const QString suffix = QFileInfo(content.logoName).suffix();
    QString name = QString::fromLatin1(QCryptographicHash::hash(content.logo, QCryptographicHash::Sha256).toHex());
    if (plainSuffix.match(suffix).hasMatch())
        name += u'.' + suffix.toLower();
    const QString target = QDir(folder).filePath(name);
    const auto failed = [&target](const QString& reason) {
        return QCoreApplication::translate("LayoutFile", "无法保存标志图片“%1”：%2")
            .arg(QDir::toNativeSeparators(target), reason);
    };

    QFile existing(target);
    // The bytes are compared as well as the name, so a damaged copy is not reused.
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == content.logo) {
        path = target;
        return std::nullopt;
    }
    if (!QDir().mkpath(folder))
        return failed(QCoreApplication::translate("LayoutFile", "无法创建文件夹"));
    COutputFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return failed(file.ErrorReason());
    if (file.write(content.logo) != content.logo.size() || !file.Commit())
        return failed(file.ErrorReason());
    path = target;
    return std::nullopt;
}

} // namespace LayoutLogo
