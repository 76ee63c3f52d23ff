/*
 * Builds the whole text of a layout file in memory and saves it. Write sends one CLines buffer
 * through WriteSheet, WriteBarcode and WriteRecords, then adds the text blocks, the logo and the
 * closing line, so the order of these calls is the order of the sections in the file. Values are
 * turned into text by LayoutFileText before they reach the buffer. Save checks the path first, and
 * calls Write only once the output file is open.
 */
#include "layoutfile/LayoutFileWriter.h"

#include "layoutfile/LayoutFileKeys.h"
#include "layoutfile/LayoutFileText.h"
#include "layoutfile/LogFontFields.h"
#include "output/OutputFile.h"

#include <QCoreApplication>
#include <QDir>

namespace {

using namespace LayoutFileKeys;
using LayoutFileText::Escape;
using LayoutFileText::Length;
using LayoutFileText::Rect;

// Collects the file's text, converted to UTF-8 in one go by Bytes. Line does no escaping: a value
// with a raw line break would split its entry in two, so free text has to pass through Escape
// first.
class CLines
{
public:
    void Section(const QString& name) { m_text += QLatin1String("\n[") + name + QLatin1String("]\n"); }
    void Line(const QString& key, const QString& value) { m_text += key + QLatin1String(" = ") + value + u'\n'; }
    void Comment(const QString& text) { m_text += QLatin1String("# ") + text + u'\n'; }
    void Raw(const QString& text) { m_text += text + u'\n'; }
    [[nodiscard]] QByteArray Bytes() const { return m_text.toUtf8(); }

private:
    QString m_text;
};

// The lowest byte of colorRef is red, so the bytes are written from the low end up: 0x003366CC
// gives "#cc6633". The top byte is dropped.
QString Color(std::uint32_t colorRef)
{
    return QStringLiteral("#%1%2%3")
        .arg(colorRef & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((colorRef >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((colorRef >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

// Plain lengths are written with float precision, the rectangles with double precision. The logo's
// path, m_strIDImg, is not written; the image travels as bytes in its own section.
void WriteSheet(CLines& out, const LayoutSettings& s)
{
    out.Section(kLayout);
    out.Line(kPaperWidth, Length(s.m_pageCx, true));
    out.Line(kPaperHeight, Length(s.m_pageCy, true));
    out.Line(kLeft, Length(s.m_nOffx, true));
    out.Line(kTop, Length(s.m_nOffy, true));
    out.Line(kLabelWidth, Length(s.m_idCx, true));
    out.Line(kLabelHeight, Length(s.m_idCy, true));
    out.Line(kGapAcross, Length(s.m_idOffCx, true));
    out.Line(kGapDown, Length(s.m_idOffCy, true));
    out.Line(kColor, Color(s.m_fontColor));
    out.Line(kTitle, Escape(s.m_strIDTitle));
    out.Line(kLogoRect, Rect(s.m_imageRect));
    out.Line(kTitleRect, Rect(s.m_titleRect));
    out.Line(kTextRect, Rect(s.m_contextRect));

    out.Section(kFont);
    out.Line(kName, Escape(s.m_logfont.FaceName()));
    // The numeric font keys come from the LogFontFields table, so an entry added there is written
    // here without further change.
    for (const LogFontField& field : LogFontFields())
        out.Line(QString(field.key), QString::number(field.get(s.m_logfont)));

    // Named sheet and roll are independent, yet share one section, so its heading is written once
    // if either applies. With neither, the section is absent.
    if (s.m_sheet.IsSet() || s.IsRoll())
        out.Section(kSheet);
    if (s.m_sheet.IsSet()) {
        out.Line(kName, Escape(s.m_sheet.name));
        out.Line(kRadius, Length(s.m_sheet.cornerRadius, true));
        out.Line(kLabelWidth, Length(s.m_sheet.labelWidth, true));
        out.Line(kLabelHeight, Length(s.m_sheet.labelHeight, true));
    }
    if (s.IsRoll()) {
        out.Line(kMedia, MediaWord(s.m_media));
        // A rotation that IsFeedRotation does not accept is written as 0.
        out.Line(kFeedRotation, QString::number(IsFeedRotation(s.m_feedRotation) ? s.m_feedRotation : 0));
    }
}

void WriteBarcode(CLines& out, const BarcodeSettings& b)
{
    out.Section(kBarcode);
    // No barcode has a word of its own, kNone, and is not passed to BarcodeTypeWord.
    out.Line(kType, b.m_type == BarcodeType::None ? kNone : BarcodeTypeWord(b.m_type));
    out.Line(kRect, Rect(b.m_rect));
    out.Line(kSource, BarcodeSourceWord(b.m_source));
    out.Line(kLevel, BarcodeLevelWord(b.m_level));
    out.Line(kHumanText, b.m_humanText ? QStringLiteral("1") : QStringLiteral("0"));
}

// The templates are written as templates, escaped but not filled in; the serial start and step are
// plain integers.
void WriteRecords(CLines& out, const RecordTemplates& r)
{
    out.Section(kRecords);
    out.Line(kText, Escape(r.text));
    out.Line(kTitle, Escape(r.title));
    out.Line(kBarcode, Escape(r.barcode));
    out.Line(kSerialStart, QString::number(r.serialStart));
    out.Line(kSerialStep, QString::number(r.serialStep));
    out.Line(kDateFormat, Escape(r.dateFormat));
}

} // namespace

namespace LayoutFileWriter {

QByteArray Write(const LayoutFileContent& content)
{
    CLines out;
    out.Raw(kMagic + u' ' + QString::number(kVersion));
    out.Comment(
        QStringLiteral("Lengths in millimetres; texts escaped: \\n line break, \\\\ backslash, \\s space at an end."));
    const SheetLayout& layout = content.layout;
    WriteSheet(out, layout.sheet);
    WriteBarcode(out, layout.barcode);
    WriteRecords(out, layout.records);
    // One section per block, all under the same heading, so the blocks' order in the file is what
    // carries their order in the list.
    for (const TextBlock& block : layout.blocks) {
        out.Section(kBlock);
        for (const QString& field : TextBlockFieldNames())
            out.Line(field, Escape(TextBlockField(block, field)));
    }
    // The bytes decide whether there is a logo: a logoName without bytes is not written. toBase64
    // adds no line breaks, so the image fits on one line, however long.
    if (!content.logo.isEmpty()) {
        out.Section(kLogo);
        out.Line(kName, Escape(content.logoName));
        out.Line(kData, QString::fromLatin1(content.logo.toBase64()));
    }
    // A file without this line has been cut short.
    out.Raw(QStringLiteral("\n[end]"));
    return out.Bytes();
}

std::optional<QString> Save(const QString& path, const LayoutFileContent& content)
{
    // Both values go into one arg call, so a "%2" inside the path is not taken for a placeholder.
    const auto failed = [&path](const QString& reason) {
        return QCoreApplication::translate("LayoutFile", "无法写入版式文件“%1”：%2")
            .arg(QDir::toNativeSeparators(path), reason);
    };
    if (const std::optional<QString> problem = OutputProblem(path))
        return failed(*problem);
    COutputFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failed(file.ErrorReason());
    const QByteArray bytes = Write(content);
    // A short write returns before Commit; only a successful Commit counts as saved.
    if (file.write(bytes) != bytes.size() || !file.Commit())
        return failed(file.ErrorReason());
    return std::nullopt;
}

} // namespace LayoutFileWriter
