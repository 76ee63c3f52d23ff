#include "core/FileName.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringDecoder>

#include <climits>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char16_t kEscapeBase = 0xDC00;

// Whether the unit at i stands for a raw byte: a lone low surrogate in
// DC80-DCFF. The second half of a real surrogate pair (an emoji) may lie in
// that range too, and is not one.
bool IsEscapeAt(const QString& name, qsizetype i)
{
    const char16_t unit = name[i].unicode();
    return unit >= 0xDC80 && unit <= 0xDCFF && (i == 0 || !QChar::isHighSurrogate(name[i - 1].unicode()));
}

// Length of the well-formed UTF-8 sequence at p (at most n bytes), or 0.
int SequenceLength(const unsigned char* p, qsizetype n)
{
    const unsigned char b = p[0];
    int length = 0;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (b < 0x80)
        return 1;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0)
            lo = 0xA0;
        else if (b == 0xED)
            hi = 0x9F; // no UTF-16 surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0)
            lo = 0x90;
        else if (b == 0xF4)
            hi = 0x8F;
    } else {
        return 0;
    }
    if (n < length || p[1] < lo || p[1] > hi)
        return 0;
    for (int i = 2; i < length; ++i) {
        if (p[i] < 0x80 || p[i] > 0xBF)
            return 0;
    }
    return length;
}

} // namespace

namespace FileName {

QString FromNative(const QByteArray& bytes)
{
    QString name;
    name.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const int length = SequenceLength(p + i, n - i);
        if (length == 0) {
            name.append(QChar(char16_t(kEscapeBase + p[i])));
            ++i;
        } else {
            name.append(QString::fromUtf8(reinterpret_cast<const char*>(p + i), length));
            i += length;
        }
    }
    return name;
}

QByteArray ToNative(const QString& name)
{
    if (!HasRawBytes(name))
        return name.toUtf8();
    QByteArray bytes;
    bytes.reserve(name.size() * 3);
    qsizetype runStart = 0;
    for (qsizetype i = 0; i <= name.size(); ++i) {
        if (i < name.size() && !IsEscapeAt(name, i))
            continue;
        bytes.append(QStringView(name).mid(runStart, i - runStart).toUtf8());
        if (i < name.size())
            bytes.append(char(name[i].unicode() - kEscapeBase));
        runStart = i + 1;
    }
    return bytes;
}

bool HasRawBytes(const QString& name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (IsEscapeAt(name, i))
            return true;
    }
    return false;
}

QString Display(const QString& name)
{
    if (!HasRawBytes(name))
        return QDir::toNativeSeparators(name);
    // A part of the name that is not UTF-8 most likely came from Chinese
    // Windows; its trail bytes may be ASCII, so the whole part is decoded,
    // while parts that are UTF-8 stay as they are.
    QStringList parts = name.split(u'/');
    for (QString& part : parts) {
        if (!HasRawBytes(part))
            continue;
        QStringDecoder decoder("GB18030");
        const QByteArray bytes = ToNative(part);
        part = decoder.isValid() ? decoder.decode(bytes) : QString::fromUtf8(bytes);
    }
    return QDir::toNativeSeparators(parts.join(u'/'));
}

bool LostInDecoding(const QString& name)
{
    if (!name.contains(QChar::ReplacementCharacter))
        return false;
    struct stat st
    {
    };
    return ::stat(ToNative(name).constData(), &st) != 0;
}

QString LostInDecodingMessage(const QString& name)
{
    return QCoreApplication::translate(
               "FileName",
               "文件名“%1”中有无法表示的字符（名字不是 UTF-8 编码），文件对话框无法把它交给程序。"
               "请把文件拖到窗口上、在命令行中给出它，或者把它改名。")
        .arg(QDir::toNativeSeparators(name));
}

QString Absolute(const QString& name)
{
    if (name.startsWith(u'/'))
        return QDir::cleanPath(name);
    char buffer[PATH_MAX];
    const QString here = ::getcwd(buffer, sizeof buffer) ? FromNative(QByteArray(buffer)) : QDir::currentPath();
    return QDir::cleanPath(here + u'/' + name);
}

QString BaseName(const QString& name) { return name.mid(name.lastIndexOf(u'/') + 1); }

} // namespace FileName
