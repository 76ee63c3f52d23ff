#include "layoutfile/LayoutFileReader.h"

#include "layoutfile/LayoutFileKeys.h"
#include "layoutfile/LayoutFileText.h"
#include "layoutfile/LogFontFields.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QStringDecoder>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace {

using namespace LayoutFileKeys;

// One value's reading: false with why set when it breaks its rule.
using Setter = std::function<bool(QStringView value, QString& why)>;

bool SetText(QString& target, QStringView value, QString& why)
{
    const std::optional<QString> text = LayoutFileText::Unescape(value);
    if (!text) {
        why =
            QCoreApplication::translate("LayoutFile", "“\\”后面的转义写法不对（可用 \\\\、\\n、\\r、\\t、\\s、\\xHH）");
        return false;
    }
    target = *text;
    return true;
}

// A length within [min, max] millimetres; a size must also be above 0.
template <typename Number>
Setter LengthSetter(Number& target, double min, double max, bool positive)
{
    return [&target, min, max, positive](QStringView value, QString& why) {
        const std::optional<double> number = LayoutFileText::ReadNumber(value);
        if (!number) {
            why = QCoreApplication::translate("LayoutFile", "应为一个数（毫米，小数点写作“.”）");
            return false;
        }
        if (*number < min || *number > max || (positive && !(Number(*number) > 0))) {
            why = positive ? QCoreApplication::translate("LayoutFile", "应大于 0 且不超过 %1 毫米").arg(max)
                           : QCoreApplication::translate("LayoutFile", "应在 %1 到 %2 毫米之间").arg(min).arg(max);
            return false;
        }
        target = Number(*number);
        return true;
    };
}

Setter RectSetter(LabelRect& target)
{
    return [&target](QStringView value, QString& why) {
        const std::optional<LabelRect> rect = LayoutFileText::ReadRect(value);
        if (!rect || std::abs(rect->x) > kMaxLength || std::abs(rect->y) > kMaxLength
            || std::abs(rect->width) > kMaxLength || std::abs(rect->height) > kMaxLength) {
            why = QCoreApplication::translate("LayoutFile", "应为四个数：左、上、宽、高（毫米，各在 ±%1 之内）")
                      .arg(kMaxLength);
            return false;
        }
        target = *rect;
        return true;
    };
}

Setter TextSetter(QString& target)
{
    return [&target](QStringView value, QString& why) { return SetText(target, value, why); };
}

template <typename Integer>
Setter IntegerSetter(Integer& target, std::int64_t min, std::int64_t max)
{
    return [&target, min, max](QStringView value, QString& why) {
        bool ok = false;
        const qlonglong number = value.toLongLong(&ok);
        if (!ok || number < min || number > max) {
            why = QCoreApplication::translate("LayoutFile", "应为 %1 到 %2 之间的整数").arg(min).arg(max);
            return false;
        }
        target = Integer(number);
        return true;
    };
}

Setter ColorSetter(std::uint32_t& target)
{
    return [&target](QStringView value, QString& why) {
        static const QRegularExpression rgb(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
        if (!rgb.match(value).hasMatch()) {
            why = QCoreApplication::translate("LayoutFile", "应为 #rrggbb 形式的颜色");
            return false;
        }
        const uint number = value.mid(1).toUInt(nullptr, 16);
        target = ((number >> 16) & 0xFF) | (number & 0xFF00) | ((number & 0xFF) << 16);
        return true;
    };
}

template <typename Enum>
Setter WordSetter(Enum& target, QString (*wordOf)(Enum), std::initializer_list<Enum> choices)
{
    return [&target, wordOf, values = std::vector<Enum>(choices)](QStringView value, QString& why) {
        QStringList words;
        for (Enum e : values) {
            const QString word = wordOf(e);
            if (value.compare(word, Qt::CaseInsensitive) == 0) {
                target = e;
                return true;
            }
            words << word;
        }
        why = QCoreApplication::translate("LayoutFile", "应为下列之一：%1").arg(words.join(QStringLiteral(", ")));
        return false;
    };
}

Setter FeedRotationSetter(int& target)
{
    return [&target](QStringView value, QString& why) {
        bool ok = false;
        const int degrees = value.toInt(&ok);
        if (!ok || !IsFeedRotation(degrees)) {
            why = QCoreApplication::translate("LayoutFile", "应为下列之一：%1").arg(QStringLiteral("0, 90, 180, 270"));
            return false;
        }
        target = degrees;
        return true;
    };
}

QString TypeWord(BarcodeType type) { return type == BarcodeType::None ? kNone : BarcodeTypeWord(type); }

// The reading of one file, line by line.
class CReader
{
public:
    explicit CReader(const QString& source) : m_source(QDir::toNativeSeparators(source)) { }

    LayoutFileResult Read(const QByteArray& bytes);

private:
    bool Fail(int line, const QString& why)
    {
        m_result.error = line > 0
            ? QCoreApplication::translate("LayoutFile", "版式文件“%1”第 %2 行：%3").arg(m_source).arg(line).arg(why)
            : QCoreApplication::translate("LayoutFile", "版式文件“%1”：%2").arg(m_source, why);
        return false;
    }
    bool ReadFirstLine(const QString& line);
    bool Section(int number, const QString& name);
    bool Value(int number, const QString& key, QStringView value);
    std::map<QString, Setter> Setters(const QString& section);
    void Unknown(const QString& what)
    {
        if (!m_result.unknown.contains(what))
            m_result.unknown << what;
    }

    QString m_source;
    LayoutFileResult m_result;
    LayoutFileContent m_content;
    QString m_section;
    std::map<QString, Setter> m_setters;
    bool m_sectionKnown = false;
    bool m_ended = false;
    QString m_faceName;
    bool m_hasFace = false;
    int m_logoLine = 0;
};

std::map<QString, Setter> CReader::Setters(const QString& section)
{
    SheetLayout& layout = m_content.layout;
    LayoutSettings& s = layout.sheet;
    if (section == kLayout) {
        return {
            {kPaperWidth, LengthSetter(s.m_pageCx, 0, kMaxLength, true)},
            {kPaperHeight, LengthSetter(s.m_pageCy, 0, kMaxLength, true)},
            {kLeft, LengthSetter(s.m_nOffx, -kMaxLength, kMaxLength, false)},
            {kTop, LengthSetter(s.m_nOffy, -kMaxLength, kMaxLength, false)},
            {kLabelWidth, LengthSetter(s.m_idCx, 0, kMaxLength, true)},
            {kLabelHeight, LengthSetter(s.m_idCy, 0, kMaxLength, true)},
            {kGapAcross, LengthSetter(s.m_idOffCx, -kMaxLength, kMaxLength, false)},
            {kGapDown, LengthSetter(s.m_idOffCy, -kMaxLength, kMaxLength, false)},
            {kColor, ColorSetter(s.m_fontColor)},
            {kTitle, TextSetter(s.m_strIDTitle)},
            {kLogoRect, RectSetter(s.m_imageRect)},
            {kTitleRect, RectSetter(s.m_titleRect)},
            {kTextRect, RectSetter(s.m_contextRect)},
        };
    }
    if (section == kFont) {
        std::map<QString, Setter> setters{{kName, [this](QStringView value, QString& why) {
                                               if (!SetText(m_faceName, value, why))
                                                   return false;
                                               if (m_faceName.size() >= LOGFONTW::kFaceSize) {
                                                   why = QCoreApplication::translate("LayoutFile",
                                                                                     "字体名称最多 %1 个字符")
                                                             .arg(LOGFONTW::kFaceSize - 1);
                                                   return false;
                                               }
                                               m_hasFace = true;
                                               return true;
                                           }}};
        for (const LogFontField& field : LogFontFields()) {
            setters.emplace(QString(field.key), [this, &field](QStringView value, QString& why) {
                std::int64_t number = 0;
                if (!IntegerSetter(number, field.min, field.max)(value, why))
                    return false;
                field.set(m_content.layout.sheet.m_logfont, number);
                return true;
            });
        }
        return setters;
    }
    if (section == kSheet) {
        ChosenSheet& sheet = s.m_sheet;
        return {
            {kName, TextSetter(sheet.name)},
            {kRadius, LengthSetter(sheet.cornerRadius, 0, kMaxLength, false)},
            {kLabelWidth, LengthSetter(sheet.labelWidth, 0, kMaxLength, false)},
            {kLabelHeight, LengthSetter(sheet.labelHeight, 0, kMaxLength, false)},
            {kMedia, WordSetter(s.m_media, MediaWord, {MediaKind::Sheet, MediaKind::Roll, MediaKind::Continuous})},
            {kFeedRotation, FeedRotationSetter(s.m_feedRotation)},
        };
    }
    if (section == kBarcode) {
        BarcodeSettings& b = layout.barcode;
        using T = BarcodeType;
        using S = BarcodeSource;
        using L = BarcodeLevel;
        return {
            {kType,
             WordSetter(b.m_type, TypeWord, {T::None, T::Code128, T::Ean13, T::Ean8, T::UpcA, T::Qr, T::DataMatrix})},
            {kRect, RectSetter(b.m_rect)},
            {kSource, WordSetter(b.m_source, BarcodeSourceWord, {S::Label, S::First, S::Last})},
            {kLevel, WordSetter(b.m_level, BarcodeLevelWord, {L::L, L::M, L::Q, L::H})},
            {kHumanText, IntegerSetter(b.m_humanText, 0, 1)},
        };
    }
    if (section == kRecords) {
        RecordTemplates& r = layout.records;
        const auto serial = std::int64_t(kMaxSerial);
        return {
            {kText, TextSetter(r.text)},
            {kTitle, TextSetter(r.title)},
            {kBarcode, TextSetter(r.barcode)},
            {kSerialStart, IntegerSetter(r.serialStart, -serial, serial)},
            {kSerialStep, IntegerSetter(r.serialStep, -serial, serial)},
            {kDateFormat, TextSetter(r.dateFormat)},
        };
    }
    if (section == kBlock) {
        std::map<QString, Setter> setters;
        TextBlock& block = layout.blocks.back();
        for (const QString& field : TextBlockFieldNames()) {
            setters.emplace(field, [&block, field](QStringView value, QString& why) {
                QString text;
                if (!SetText(text, value, why))
                    return false;
                if (const std::optional<QString> refusal = SetTextBlockField(block, field, text)) {
                    why = *refusal;
                    return false;
                }
                return true;
            });
        }
        return setters;
    }
    if (section == kLogo) {
        return {
            {kName,
             [this](QStringView value, QString& why) {
                 QString name;
                 if (!SetText(name, value, why))
                     return false;
                 // Only the name travels; a folder in it means nothing here.
                 m_content.logoName = QFileInfo(name).fileName();
                 return true;
             }},
            {kData,
             [this](QStringView value, QString& why) {
                 const auto decoded = QByteArray::fromBase64Encoding(
                     value.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
                 if (!decoded || value.size() != value.toLatin1().size()) {
                     why = QCoreApplication::translate("LayoutFile", "标志图片的数据不是有效的 base64");
                     return false;
                 }
                 m_content.logo = *decoded;
                 return true;
             }},
        };
    }
    return {};
}

bool CReader::ReadFirstLine(const QString& line)
{
    static const QRegularExpression header(QStringLiteral("^Etikor layout (\\d{1,9})$"));
    const QRegularExpressionMatch match = header.match(line.trimmed());
    if (!match.hasMatch() || match.captured(1).toInt() < 1)
        return Fail(1,
                    QCoreApplication::translate("LayoutFile", "这不是 Etikor 版式文件：第一行应为“%1 %2”")
                        .arg(kMagic)
                        .arg(kVersion));
    if (const int version = match.captured(1).toInt(); version > kVersion)
        return Fail(1,
                    QCoreApplication::translate("LayoutFile",
                                                "这是第 %1 版格式的版式文件，需要更新版本的 Etikor（本版本读第 %2 版）")
                        .arg(version)
                        .arg(kVersion));
    return true;
}

bool CReader::Section(int number, const QString& name)
{
    if (name == QLatin1String("end")) {
        m_ended = true;
        return true;
    }
    m_section = name;
    if (name == kBlock) {
        if (int(m_content.layout.blocks.size()) == kMaxTextBlocks)
            return Fail(number,
                        QCoreApplication::translate("LayoutFile", "一个版式最多有 %1 个文字块").arg(kMaxTextBlocks));
        m_content.layout.blocks.emplace_back();
    }
    m_setters = Setters(name);
    m_sectionKnown = !m_setters.empty();
    if (!m_sectionKnown)
        Unknown(QLatin1Char('[') + name + QLatin1Char(']'));
    if (name == kSheet) {
        m_content.layout.sheet.m_sheet = ChosenSheet{};
        m_content.layout.sheet.m_media = MediaKind::Sheet;
        m_content.layout.sheet.m_feedRotation = 0;
    }
    if (name == kLogo)
        m_logoLine = number;
    return true;
}

bool CReader::Value(int number, const QString& key, QStringView value)
{
    if (!m_sectionKnown)
        return true; // the whole section was named as unknown
    const auto setter = m_setters.find(key);
    if (setter == m_setters.end()) {
        Unknown(QStringLiteral("[%1] %2").arg(m_section, key));
        return true;
    }
    QString why;
    if (!setter->second(value, why))
        return Fail(number, QStringLiteral("%1：%2").arg(key, why));
    return true;
}

LayoutFileResult CReader::Read(const QByteArray& bytes)
{
    if (bytes.size() > kMaxFileBytes) {
        Fail(0,
             QCoreApplication::translate("LayoutFile", "文件超过 %1 MB，不是版式文件")
                 .arg(kMaxFileBytes / (1024 * 1024)));
        return m_result;
    }
    QByteArrayView rest(bytes);
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    int number = 0;
    while (!rest.isEmpty()) {
        ++number;
        const qsizetype end = rest.indexOf('\n');
        QByteArrayView raw = end < 0 ? rest : rest.first(end);
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
        if (raw.endsWith('\r'))
            raw.chop(1);
        // Only the file's first byte-order mark is skipped (above); one starting a
        // line is a character of it.
        QStringDecoder decoder(QStringDecoder::Utf8,
                               QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        const QString line = decoder.decode(raw);
        if (decoder.hasError() || raw.contains('\0')) {
            Fail(number,
                 number == 1 ? QCoreApplication::translate("LayoutFile", "这不是 Etikor 版式文件：第一行应为“%1 %2”")
                                   .arg(kMagic)
                                   .arg(kVersion)
                             : QCoreApplication::translate("LayoutFile", "不是 UTF-8 文本"));
            return m_result;
        }
        if (number == 1) {
            if (!ReadFirstLine(line))
                return m_result;
            continue;
        }
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            continue;
        if (m_ended) {
            Fail(number, QCoreApplication::translate("LayoutFile", "[end] 之后不应再有内容"));
            return m_result;
        }
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            if (!Section(number, trimmed.mid(1, trimmed.size() - 2).trimmed()))
                return m_result;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0 || m_section.isEmpty()) {
            Fail(number,
                 m_section.isEmpty()
                     ? QCoreApplication::translate("LayoutFile", "第一节之前应只有注释，各项写在 [layout] 等节里")
                     : QCoreApplication::translate("LayoutFile", "应为“键 = 值”"));
            return m_result;
        }
        // Values are trimmed of spaces and tabs only: escaped blanks stay.
        QStringView value = QStringView(line).sliced(equals + 1);
        while (!value.isEmpty() && (value.front() == u' ' || value.front() == u'\t'))
            value = value.sliced(1);
        while (!value.isEmpty() && (value.back() == u' ' || value.back() == u'\t'))
            value.chop(1);
        if (!Value(number, line.left(equals).trimmed(), value))
            return m_result;
    }
    if (number == 0) {
        Fail(0, QCoreApplication::translate("LayoutFile", "文件是空的，不是版式文件"));
        return m_result;
    }
    if (!m_ended) {
        Fail(0, QCoreApplication::translate("LayoutFile", "文件不完整：缺少结尾的 [end] 行"));
        return m_result;
    }
    if (!m_content.logo.isEmpty()) {
        if (QImage::fromData(m_content.logo).isNull()) {
            Fail(m_logoLine, QCoreApplication::translate("LayoutFile", "标志图片无法解码"));
            return m_result;
        }
        if (m_content.logoName.isEmpty())
            m_content.logoName = QStringLiteral("logo");
    } else {
        m_content.logoName.clear();
    }
    if (m_hasFace)
        m_content.layout.sheet.m_logfont.SetFaceName(m_faceName);
    // A stock sheet's sizes without its name belong to no sheet: the profile
    // reads them so, and they are never written back.
    if (!m_content.layout.sheet.m_sheet.IsSet())
        m_content.layout.sheet.m_sheet = ChosenSheet{};
    // Only a roll is fed turned.
    if (!m_content.layout.sheet.IsRoll())
        m_content.layout.sheet.m_feedRotation = 0;
    m_result.content = std::move(m_content);
    return m_result;
}

} // namespace

QString LayoutFileResult::UnknownNotice(const QString& source) const
{
    if (unknown.isEmpty())
        return {};
    return QCoreApplication::translate("LayoutFile", "版式文件“%1”中有本版本不认识的项，已略过：%2")
        .arg(QDir::toNativeSeparators(source), unknown.join(QStringLiteral("、")));
}

namespace LayoutFileReader {

LayoutFileResult Read(const QByteArray& bytes, const QString& source) { return CReader(source).Read(bytes); }

LayoutFileResult ReadPath(const QString& path)
{
    const bool standardInput = path == QLatin1String("-");
    QFile file;
    const bool opened = standardInput ? file.open(stdin, QIODevice::ReadOnly)
                                      : (file.setFileName(path), file.open(QIODevice::ReadOnly));
    const QString source = standardInput ? QCoreApplication::translate("LayoutFile", "标准输入") : path;
    LayoutFileResult result;
    if (!opened || (!standardInput && QFileInfo(path).isDir())) {
        result.error =
            QCoreApplication::translate("LayoutFile", "无法读取版式文件“%1”：%2")
                .arg(QDir::toNativeSeparators(source),
                     opened ? QCoreApplication::translate("LayoutFile", "这是一个文件夹") : file.errorString());
        return result;
    }
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        result.error = QCoreApplication::translate("LayoutFile", "无法读取版式文件“%1”：%2")
                           .arg(QDir::toNativeSeparators(source), file.errorString());
        return result;
    }
    return Read(bytes, source);
}

} // namespace LayoutFileReader
