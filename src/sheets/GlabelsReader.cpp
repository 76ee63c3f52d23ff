/*
 * Turns gLabels XML into StockSheet records and paper sizes, with all lengths converted to
 * millimetres by LengthText::ToMm. Kind() looks only at the root element, so a caller can pick the
 * right reader before a full parse. ReadPaperSizes() must run before ReadTemplates(), because a
 * template's size= is looked up in the table it fills. ReadTemplates() walks the root's children
 * with one QXmlStreamReader and lends it to CTemplateParser for each template. A bad value costs
 * one template, while malformed XML empties the whole result.
 */
#include "sheets/GlabelsReader.h"

#include "sheets/LengthText.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

#include <optional>

namespace {

// A template that cannot be read: why, for the file's message.
struct BadTemplate
{
    QString why;
};

// Reads templates one after another from a reader it shares with the caller, so both the reader
// and the paper table must outlive it. Helpers throw BadTemplate from any nesting level and Read()
// catches it. Each step that opens or closes an element must keep m_depth in line: 1 in the
// template, 2 in its label, 3 in that label's Layout. Otherwise SkipToEnd() would stop at the
// wrong element.
class CTemplateParser
{
public:
    CTemplateParser(QXmlStreamReader& xml, const PaperSizes& papers) : m_xml(xml), m_papers(papers) { }

    // Reads one <Template> (the reader is on its start); the sheet, or why
    // it is bad. Always leaves the reader at the template's end.
    std::optional<StockSheet> Read(QString& why)
    {
        // BadTemplate ends here, so callers see only the empty optional and the reason. Skipping
        // the remainder lets the caller's loop go on with the next template.
        try {
            StockSheet sheet = ReadTemplate();
            return sheet;
        } catch (const BadTemplate& bad) {
            why = bad.why;
            SkipToEnd();
            return std::nullopt;
        }
    }

private:
    // The attribute of the element the reader is on now, so it has to be asked for before moving
    // to a child. Absent and empty differ: a required attribute throws when absent, but x0=""
    // passes as an empty text.
    QString Text(QLatin1String name, bool required = true) const
    {
        const QXmlStreamAttributes attributes = m_xml.attributes();
        if (!attributes.hasAttribute(name)) {
            if (required)
                throw BadTemplate{QCoreApplication::translate("GlabelsReader", "<%1> 缺少 %2").arg(m_xml.name(), name)};
            return {};
        }
        return attributes.value(name).toString();
    }

    // The fallback stands in for an absent attribute only. One that is present but malformed
    // throws even when a fallback is given, and one that is present but empty is 0, since ToMm()
    // reads it so.
    double Length(QLatin1String name, std::optional<double> fallback = std::nullopt) const
    {
        if (!m_xml.attributes().hasAttribute(name) && fallback)
            return *fallback;
        const QString text = Text(name);
        const std::optional<double> mm = LengthText::ToMm(text);
        if (!mm)
            throw BadTemplate{QCoreApplication::translate("GlabelsReader", "<%1> 的 %2=\"%3\" 不是长度")
                                  .arg(m_xml.name(), name, text)};
        return *mm;
    }

    // A required whole number: absent, empty or fractional text such as "2.5" rejects the
    // template.
    int Count(QLatin1String name) const
    {
        const QString text = Text(name);
        bool ok = false;
        const int value = text.trimmed().toInt(&ok);
        if (!ok)
            throw BadTemplate{QCoreApplication::translate("GlabelsReader", "<%1> 的 %2=\"%3\" 不是整数")
                                  .arg(m_xml.name(), name, text)};
        return value;
    }

    // Finishes a template given up halfway. When the fault is found after the template's end was
    // read, NextChild() has already brought the depth to 0 and nothing more is read; reading on
    // would swallow the next template.
    void SkipToEnd()
    {
        // Down to the template's own level, then past its end.
        while (m_depth > 0 && !m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.isStartElement())
                ++m_depth;
            else if (m_xml.isEndElement())
                --m_depth;
        }
    }

    // Moves to the next child of the current element, or past that element's end, which gives
    // false. It works only if the previous child was consumed whole, by SkipElement() or by a
    // nested loop run to its false; otherwise a grandchild would be taken for a child.
    bool NextChild()
    {
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.isStartElement()) {
                ++m_depth;
                return true;
            }
            if (m_xml.isEndElement()) {
                --m_depth;
                return false;
            }
        }
        return false;
    }

    // skipCurrentElement() stops on the end tag, which NextChild() then never sees, so the level
    // it counted on entering is taken back here.
    void SkipElement()
    {
        m_xml.skipCurrentElement();
        --m_depth;
    }

    // Tries three cases in order: a roll, a size of "Other" with its own width and height, then an
    // id from the paper table. The first two ignore case; the id must match exactly.
    void ReadPaper(StockSheet& sheet) const
    {
        const QString size = Text(QLatin1String("size"));
        if (size.compare(u"roll", Qt::CaseInsensitive) == 0
            || m_xml.attributes().hasAttribute(QLatin1String("roll_width"))) {
            sheet.roll = true;
            // Roll lengths may be absent and are then 0. A roll_width, when present, replaces the
            // width read here.
            sheet.paperWidth = Length(QLatin1String("width"), 0.0);
            sheet.paperHeight = Length(QLatin1String("height"), 0.0);
            if (m_xml.attributes().hasAttribute(QLatin1String("roll_width")))
                sheet.paperWidth = Length(QLatin1String("roll_width"));
            return;
        }
        if (size.compare(u"Other", Qt::CaseInsensitive) == 0) {
            sheet.paperWidth = Length(QLatin1String("width"));
            sheet.paperHeight = Length(QLatin1String("height"));
            return;
        }
        const auto paper = m_papers.constFind(size);
        if (paper == m_papers.constEnd())
            throw BadTemplate{QCoreApplication::translate("GlabelsReader", "未知的纸张 %1").arg(size)};
        // Keeps the id, not the display name held in PaperSize.
        sheet.paperName = size;
        sheet.paperWidth = paper->width;
        sheet.paperHeight = paper->height;
    }

    StockSheet ReadTemplate()
    {
        m_depth = 1;
        StockSheet sheet;
        sheet.maker = Text(QLatin1String("brand")).trimmed();
        sheet.part = Text(QLatin1String("part")).trimmed();
        if (sheet.maker.isEmpty() || sheet.part.isEmpty())
            throw BadTemplate{QCoreApplication::translate("GlabelsReader", "<Template> 没有厂家或型号")};
        sheet.description = Text(QLatin1String("_description"), false);
        // Both spellings are optional; the underscored one is preferred when it has text.
        if (sheet.description.isEmpty())
            sheet.description = Text(QLatin1String("description"), false);
        sheet.equivalentOf = Text(QLatin1String("equiv"), false).trimmed();
        // An equivalent takes its paper from the other template, so it is not asked for one here.
        if (sheet.equivalentOf.isEmpty())
            ReadPaper(sheet);

        int labels = 0;
        int layouts = 0;
        bool continuous = false;
        while (NextChild()) {
            const QStringView element = m_xml.name();
            if (element == u"Alias") {
                const QString part = Text(QLatin1String("part")).trimmed();
                // The sheet's own part number is not kept as an alias of itself.
                if (!part.isEmpty() && part != sheet.part)
                    sheet.aliases.append(part);
                SkipElement();
            } else if (element.startsWith(u"Label-")) {
                ++labels;
                // Only the first label shapes the sheet. Further ones are counted, so that the
                // sheet can be marked unusable below.
                if (labels == 1)
                    layouts = ReadLabel(sheet, element, continuous);
                else
                    SkipElement();
            } else {
                SkipElement(); // Meta, and whatever later versions add
            }
        }
        // Leaves before the label and geometry checks, which a template without geometry would
        // fail. The children have been read by now, so its aliases are kept.
        if (!sheet.equivalentOf.isEmpty())
            return sheet;
        if (labels == 0)
            throw BadTemplate{QCoreApplication::translate("GlabelsReader", "<Template> 没有标签")};
        // A continuous label may do without a Layout; for other shapes a missing one is an error.
        if (continuous) {
            sheet.roll = true;
            sheet.unusableWhy = QCoreApplication::translate("GlabelsReader", "连续卷纸暂不支持");
        } else if (layouts == 0) {
            throw BadTemplate{QCoreApplication::translate("GlabelsReader", "标签没有 <Layout>")};
        }
        // Checked for unusable sheets too: impossible numbers drop the template, whereas an
        // unsupported kind stays in the list with its reason.
        if (const QString problem = sheet.GeometryProblem(); !problem.isEmpty())
            throw BadTemplate{problem};
        // A reason set by the label's shape or by continuous paper comes first; the tests below
        // only fill an empty one, in the order roll, several labels, several layouts.
        if (!sheet.unusableWhy.isEmpty())
            return sheet;
        if (sheet.roll)
            sheet.unusableWhy = QCoreApplication::translate("GlabelsReader", "卷纸暂不支持");
        else if (labels > 1)
            sheet.unusableWhy = QCoreApplication::translate("GlabelsReader", "一张纸上有多种标签");
        else if (layouts > 1)
            sheet.unusableWhy = QCoreApplication::translate("GlabelsReader", "一张纸上有多种排列");
        return sheet;
    }

    // The label's shape and size, and its first layout; the number of layouts.
    int ReadLabel(StockSheet& sheet, QStringView element, bool& continuous)
    {
        // Cuts off the six characters of "Label-", so "Label-round" gives "round".
        const QString shape = element.mid(6).toString();
        if (shape == u"rectangle") {
            sheet.labelWidth = Length(QLatin1String("width"));
            sheet.labelHeight = Length(QLatin1String("height"));
            sheet.cornerRadius = Length(QLatin1String("round"), 0.0);
        } else if (shape == u"round" || shape == u"cd") {
            // The radius is required even when width and height are given. A radius of 1in is 25.4
            // mm and gives a diameter of 50.8 mm, used for whichever side is absent.
            const double diameter = 2 * Length(QLatin1String("radius"));
            // A CD label may be clipped to a narrower card.
            sheet.labelWidth = Length(QLatin1String("width"), diameter);
            sheet.labelHeight = Length(QLatin1String("height"), diameter);
            sheet.unusableWhy = shape == u"round"
                ? QCoreApplication::translate("GlabelsReader", "形状不是矩形（圆形）")
                : QCoreApplication::translate("GlabelsReader", "形状不是矩形（光盘形）");
        } else if (shape == u"ellipse") {
            sheet.labelWidth = Length(QLatin1String("width"));
            sheet.labelHeight = Length(QLatin1String("height"));
            sheet.unusableWhy = QCoreApplication::translate("GlabelsReader", "形状不是矩形（椭圆形）");
        } else if (shape == u"continuous") {
            continuous = true;
            sheet.labelWidth = Length(QLatin1String("width"));
            // The length a continuous label is cut to by default.
            sheet.labelHeight = Length(QLatin1String("default_height"),
                                       Length(QLatin1String("height"), Length(QLatin1String("min_height"), 0.0)));
            // With no usable length the label is taken as square, so it still has a height above 0
            // whenever its width is.
            if (!(sheet.labelHeight > 0))
                sheet.labelHeight = sheet.labelWidth;
            // One cell by default; a Layout found below overwrites it.
            sheet.columns = sheet.rows = 1;
        } else {
            sheet.labelWidth = Length(QLatin1String("width"));
            sheet.labelHeight = Length(QLatin1String("height"));
            sheet.unusableWhy =
                QCoreApplication::translate("GlabelsReader", "形状不是矩形（%1）")
                    .arg(shape == u"path" ? QCoreApplication::translate("GlabelsReader", "异形") : shape);
        }

        int layouts = 0;
        while (NextChild()) {
            if (m_xml.name() == u"Layout") {
                // Layouts after the first only raise the count. The pitches dx and dy default to
                // 0, while x0 and y0 must be present, though they may be empty.
                if (++layouts == 1) {
                    sheet.columns = Count(QLatin1String("nx"));
                    sheet.rows = Count(QLatin1String("ny"));
                    sheet.x0 = Length(QLatin1String("x0"));
                    sheet.y0 = Length(QLatin1String("y0"));
                    sheet.dx = Length(QLatin1String("dx"), 0.0);
                    sheet.dy = Length(QLatin1String("dy"), 0.0);
                }
            }
            SkipElement();
        }
        return layouts;
    }

    QXmlStreamReader& m_xml;
    const PaperSizes& m_papers;
    int m_depth = 0; // open elements inside the template, itself counted
};

QString XmlProblem(const QXmlStreamReader& xml)
{
    return QCoreApplication::translate("GlabelsReader", "第 %1 行 XML 有误：%2")
        .arg(xml.lineNumber())
        .arg(xml.errorString());
}

} // namespace

std::optional<GlabelsReader::FileKind> GlabelsReader::Kind(const QByteArray& bytes)
{
    QXmlStreamReader xml(bytes);
    if (!xml.readNextStartElement())
        return std::nullopt;
    const QStringView root = xml.name();
    // The exact names are tested before the prefix, which they share and which would otherwise
    // make them Ignored.
    if (root == u"Glabels-templates")
        return FileKind::Templates;
    if (root == u"Glabels-paper-sizes")
        return FileKind::PaperSizes;
    if (root.startsWith(u"Glabels-"))
        return FileKind::Ignored;
    return std::nullopt;
}

PaperSizes GlabelsReader::BuiltInPaperSizes()
{
    PaperSizes papers;
    papers.insert(QStringLiteral("A4"), PaperSize{QStringLiteral("A4"), 210, 297});
    papers.insert(QStringLiteral("US-Letter"), PaperSize{QStringLiteral("US Letter"), 215.9, 279.4});
    return papers;
}

bool GlabelsReader::ReadPaperSizes(const QByteArray& bytes, PaperSizes& papers, QString& problem)
{
    QXmlStreamReader xml(bytes);
    // Sizes gather here and reach papers only after the whole file has parsed, so a failure leaves
    // the caller's table as it was.
    PaperSizes found;
    if (xml.readNextStartElement()) {
        while (xml.readNextStartElement()) {
            if (xml.name() != u"Paper-size") {
                xml.skipCurrentElement();
                continue;
            }
            const QXmlStreamAttributes a = xml.attributes();
            const QString id = a.value(QLatin1String("id")).toString();
            const std::optional<double> width = LengthText::ToMm(a.value(QLatin1String("width")));
            const std::optional<double> height = LengthText::ToMm(a.value(QLatin1String("height")));
            // An absent width or height comes out of ToMm() as 0, not as nothing, so the tests
            // against 0 are what catch it.
            if (id.isEmpty() || !width || !height || !(*width > 0) || !(*height > 0)
                || *width > StockSheet::kMaxLengthMm || *height > StockSheet::kMaxLengthMm) {
                problem = QCoreApplication::translate("GlabelsReader", "第 %1 行的纸张尺寸无效").arg(xml.lineNumber());
                return false;
            }
            QString name = a.value(QLatin1String("_name")).toString();
            if (name.isEmpty())
                name = a.value(QLatin1String("name")).toString();
            found.insert(id, PaperSize{name.isEmpty() ? id : name, *width, *height});
            xml.skipCurrentElement();
        }
    }
    // readNextStartElement() gives false both at a normal end and on an error; only hasError()
    // tells them apart.
    if (xml.hasError()) {
        problem = XmlProblem(xml);
        return false;
    }
    // Ids already known are replaced, so a file's A4 overrides the built-in one or that of a file
    // read earlier.
    papers.insert(found);
    return true;
}

SheetFileResult GlabelsReader::ReadTemplates(const QByteArray& bytes, const PaperSizes& papers, const QString& source)
{
    SheetFileResult result;
    QXmlStreamReader xml(bytes);
    if (xml.readNextStartElement()) {
        CTemplateParser parser(xml, papers);
        while (xml.readNextStartElement()) {
            if (xml.name() != u"Template") {
                xml.skipCurrentElement();
                continue;
            }
            // Taken before parsing, because the reader stands at the template's end afterwards and
            // the message should point to its start.
            const qint64 line = xml.lineNumber();
            QString why;
            if (std::optional<StockSheet> sheet = parser.Read(why)) {
                sheet->source = source;
                // A failure caused by broken XML is not counted as a skipped template; the check
                // after the loop reports it for the whole file.
                result.sheets.append(std::move(*sheet));
            } else if (!xml.hasError()) {
                ++result.skipped;
                result.Note(QCoreApplication::translate("GlabelsReader", "第 %1 行：%2").arg(line).arg(why));
            }
        }
    }
    if (xml.hasError()) {
        // Half a file is no database to choose from.
        result.sheets.clear();
        result.problem = XmlProblem(xml);
    }
    return result;
}
