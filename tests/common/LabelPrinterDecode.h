#pragma once

// Reads back what is sent to label printers, as the printer would print it:
// ZPL's one-bit graphics, TSPL's bitmaps and the DYMO LabelWriter's raster
// lines, each label as a one-bit image (Format_Mono, colour 1 black).
// Written for the tests from the languages' manuals, independent of the
// writers and of CUPS's drivers; ZPL and TSPL commands it does not know are
// skipped. Each image carries what was said about the media as text:
// "media" ("Y", "N", … from ^MN) for ZPL, "gap" (GAP's words) for TSPL.

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

namespace LabelPrinterDecode {

inline QImage BlankMono(int width, int height)
{
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_Mono);
    image.setColorTable({QColor(Qt::white).rgb(), QColor(Qt::black).rgb()});
    image.fill(0);
    return image;
}

inline bool Black(const QImage& mono, int x, int y) { return (mono.constScanLine(y)[x >> 3] >> (7 - (x & 7))) & 1; }

inline void SetBlack(QImage& mono, int x, int y, bool black)
{
    uchar& byte = mono.scanLine(y)[x >> 3];
    const uchar bit = uchar(0x80 >> (x & 7));
    byte = black ? uchar(byte | bit) : uchar(byte & ~bit);
}

// A picture of ZPL ASCII hex, compressed or not: G–Y and g–z repeat the next
// digit (their counts add up), "," ends the row with zeros, "!" with ones,
// ":" repeats the row above; line ends are skipped. Returns the rows' bytes,
// bytesPerRow each. Where the data breaks those rules it reads on as best
// it can and, given error, says why there (the first break only).
inline QByteArray ZplHexRows(const QByteArray& data, int totalBytes, int bytesPerRow, QString* error = nullptr)
{
    const auto fail = [&](const char* why) {
        if (error && error->isEmpty())
            *error = QString::fromLatin1(why);
    };
    QByteArray bytes(std::max(totalBytes, 0), '\0');
    if (bytesPerRow <= 0 || totalBytes <= 0 || totalBytes % bytesPerRow != 0) {
        fail("a graphic's size is not whole rows");
        if (bytesPerRow <= 0)
            return bytes;
    }
    const int rows = totalBytes / bytesPerRow;
    const int rowDigits = 2 * bytesPerRow;
    QByteArray row(rowDigits, '0');
    QByteArray previous(rowDigits, '0');
    int at = 0;
    int filled = 0;
    int count = 0;
    const auto nibble = [](char digit) { return digit <= '9' ? digit - '0' : digit - 'A' + 10; };
    const auto finishRow = [&]() {
        for (int i = 0; i < bytesPerRow && filled < rows; ++i)
            bytes[filled * bytesPerRow + i] = char(nibble(row[2 * i]) << 4 | nibble(row[2 * i + 1]));
        ++filled;
        previous = row;
        row.fill('0');
        at = 0;
    };
    for (const char c : data) {
        if (filled >= rows)
            break;
        if (c >= 'G' && c <= 'Y') {
            count += c - 'F';
        } else if (c >= 'g' && c <= 'z') {
            count += (c - 'f') * 20;
        } else if (std::isxdigit(uchar(c))) {
            if (at + std::max(count, 1) > rowDigits)
                fail("a row runs past its end");
            for (int n = std::max(count, 1); n > 0 && at < rowDigits; --n)
                row[at++] = char(std::toupper(uchar(c)));
            count = 0;
            if (at == rowDigits)
                finishRow();
        } else if (c == ',' || c == '!') {
            if (count != 0)
                fail("a repeat count with no digit");
            count = 0;
            while (at < rowDigits)
                row[at++] = c == ',' ? '0' : 'F';
            finishRow();
        } else if (c == ':') {
            if (count != 0 || at != 0)
                fail("':' within a row");
            count = 0;
            row = previous;
            finishRow();
        } else if (c != '\n' && c != '\r') {
            fail("a character outside ZPL hex");
        }
    }
    if (filled < rows)
        fail("fewer rows than the graphic's size");
    if (at > 0 && filled < rows)
        finishRow();
    return bytes;
}

inline QImage RowsToMono(const QByteArray& bytes, int bytesPerRow, bool oneIsBlack)
{
    const int height = bytesPerRow > 0 ? int(bytes.size() / bytesPerRow) : 0;
    QImage image = BlankMono(bytesPerRow * 8, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < bytesPerRow * 8; ++x) {
            const bool bit = (uchar(bytes[y * bytesPerRow + x / 8]) >> (7 - x % 8)) & 1;
            SetBlack(image, x, y, bit == oneIsBlack);
        }
    return image;
}

// Every ^XA … ^XZ that places a graphic as one image: ^PW by ^LL (else as
// far as its graphics reach), ^GFA graphics and ~DG graphics recalled with
// ^XG placed at ^LH plus ^FO; ^ID deletes a stored graphic. A format that
// places nothing (settings, ^ID) prints no label. The label is in its
// format's own dots, first row first: ^PO's turn of the whole label on the
// roll is left out. Given error, says there where the stream breaks ZPL's
// rules for graphics (the first break only).
inline std::vector<QImage> DecodeZpl(const QByteArray& zpl, QString* error = nullptr)
{
    struct Placed
    {
        QPoint at;
        QImage picture;
    };
    std::vector<QImage> labels;
    QHash<QByteArray, QImage> stored;
    std::vector<Placed> placed;
    int width = 0;
    int length = 0;
    QPoint home;
    QPoint field;
    QByteArray media;
    bool open = false;
    qsizetype i = 0;
    while (i < zpl.size()) {
        const char lead = zpl[i];
        if (lead != '^' && lead != '~') {
            ++i;
            continue;
        }
        const qsizetype start = i;
        const QByteArray code = zpl.mid(i + 1, 2).toUpper();
        qsizetype end = i + 3;
        while (end < zpl.size() && zpl[end] != '^' && zpl[end] != '~')
            ++end;
        const QByteArray parameters = zpl.mid(i + 3, end - i - 3).trimmed();
        const QList<QByteArray> words = parameters.split(',');
        const auto number = [&](int k) { return k < words.size() ? words[k].trimmed().toInt() : 0; };
        // What follows the nth comma: a graphic's data.
        const auto afterComma = [&](int n) {
            qsizetype from = 0;
            for (int k = 0; k < n; ++k)
                from = parameters.indexOf(',', from) + 1;
            return parameters.mid(from);
        };
        const auto fail = [&](const QString& why) {
            if (error && error->isEmpty())
                *error = QStringLiteral("%1: %2 at byte %3")
                             .arg(QString(QLatin1Char(lead)) + QString::fromLatin1(code), why)
                             .arg(start);
        };
        // A graphic's rows, its failings told as the command's.
        const auto graphic = [&](int data, int totalBytes, int perRow) {
            QString why;
            const QImage picture = RowsToMono(ZplHexRows(afterComma(data), totalBytes, perRow, &why), perRow, true);
            if (!why.isEmpty())
                fail(why);
            return picture;
        };
        i = end;
        if (lead == '~' && code == "DG") {
            // ~DGname,total bytes,bytes per row,data
            if (words.size() < 4)
                fail(QStringLiteral("no data"));
            stored.insert(words.value(0).trimmed(), graphic(3, number(1), number(2)));
            continue;
        }
        if (lead != '^')
            continue;
        if (code == "XA") {
            open = true;
            width = length = 0;
            home = field = QPoint();
            media.clear();
            placed.clear();
        } else if (code == "ID") {
            stored.remove(words.value(0).trimmed());
        } else if (!open) {
            continue;
        } else if (code == "PW") {
            width = number(0);
        } else if (code == "LL") {
            length = number(0);
        } else if (code == "LH") {
            home = QPoint(number(0), number(1));
        } else if (code == "FO") {
            field = QPoint(number(0), number(1));
        } else if (code == "MN") {
            media = parameters.left(1);
        } else if (code == "GF") {
            // ^GFA,total bytes,field bytes,bytes per row,data
            if (words.value(0).trimmed().toUpper() == "A" && words.size() >= 5)
                placed.push_back({home + field, graphic(4, number(1), number(3))});
            else
                fail(QStringLiteral("not ASCII hex with its data"));
        } else if (code == "XG") {
            const QImage picture = stored.value(words.value(0).trimmed());
            const int mx = std::max(1, number(1));
            const int my = std::max(1, number(2));
            if (picture.isNull())
                fail(QStringLiteral("a graphic not stored"));
            else
                placed.push_back({home + field, picture.scaled(picture.width() * mx, picture.height() * my)});
        } else if (code == "XZ") {
            open = false;
            if (placed.empty())
                continue;
            int w = width;
            int h = length;
            for (const Placed& p : placed) {
                if (width <= 0)
                    w = std::max(w, p.at.x() + p.picture.width());
                if (length <= 0)
                    h = std::max(h, p.at.y() + p.picture.height());
            }
            QImage label = BlankMono(w, h);
            for (const Placed& p : placed)
                for (int y = 0; y < p.picture.height(); ++y)
                    for (int x = 0; x < p.picture.width(); ++x) {
                        const QPoint dot = p.at + QPoint(x, y);
                        if (label.rect().contains(dot) && Black(p.picture, x, y))
                            SetBlack(label, dot.x(), dot.y(), true);
                    }
            label.setText(QStringLiteral("media"), QString::fromLatin1(media));
            labels.push_back(label);
        }
    }
    return labels;
}

// A TSPL length ("40 mm", "1.5") in dots: millimetres with "mm", inches without.
inline int TsplDots(QByteArray word, int dpi)
{
    word = word.trimmed();
    const bool mm = word.endsWith("mm");
    if (mm)
        word.chop(2);
    const double value = word.trimmed().toDouble();
    return int(std::lround(mm ? value * dpi / 25.4 : value * dpi));
}

// Every PRINT as its copies: the page SIZE gives (at dpi), with the BITMAPs
// drawn since CLS; 0 bits print, as TSPL's BITMAP has it.
inline std::vector<QImage> DecodeTspl(const QByteArray& tspl, int dpi = 203)
{
    std::vector<QImage> labels;
    QImage page;
    QString gap;
    qsizetype i = 0;
    while (i < tspl.size()) {
        qsizetype lineEnd = tspl.indexOf('\n', i);
        if (lineEnd < 0)
            lineEnd = tspl.size();
        const QByteArray line = tspl.mid(i, lineEnd - i).trimmed();
        const int space = int(line.indexOf(' '));
        const QByteArray command = (space < 0 ? line : line.left(space)).toUpper();
        const QByteArray rest = space < 0 ? QByteArray() : line.mid(space + 1);
        const QList<QByteArray> words = rest.split(',');
        if (command == "BITMAP") {
            // BITMAP x,y,width bytes,height,mode,data: the data is binary and may hold line ends.
            qsizetype dataStart = i;
            for (int k = 0; k < 5; ++k)
                dataStart = tspl.indexOf(',', dataStart) + 1;
            const int x0 = words.value(0).trimmed().toInt();
            const int y0 = words.value(1).trimmed().toInt();
            const int perRow = words.value(2).trimmed().toInt();
            const int height = words.value(3).trimmed().toInt();
            const int mode = words.value(4).trimmed().toInt();
            const QByteArray data = tspl.mid(dataStart, qsizetype(perRow) * height);
            const QImage bitmap = RowsToMono(data, perRow, false);
            for (int y = 0; y < bitmap.height(); ++y)
                for (int x = 0; x < bitmap.width(); ++x) {
                    const QPoint dot(x0 + x, y0 + y);
                    if (page.isNull() || !page.rect().contains(dot))
                        continue;
                    const bool ink = Black(bitmap, x, y);
                    const bool under = Black(page, dot.x(), dot.y());
                    SetBlack(page, dot.x(), dot.y(), mode == 1 ? (under || ink) : mode == 2 ? (under != ink) : ink);
                }
            i = dataStart + qsizetype(perRow) * height;
            continue;
        }
        if (command == "SIZE") {
            page = BlankMono(TsplDots(words.value(0), dpi), TsplDots(words.value(1), dpi));
        } else if (command == "GAP") {
            gap = QString::fromLatin1(rest.trimmed());
        } else if (command == "CLS") {
            if (!page.isNull())
                page.fill(0);
        } else if (command == "PRINT" && !page.isNull()) {
            const int sets = std::max(1, words.value(0).trimmed().toInt());
            const int copies = words.size() > 1 ? std::max(1, words.value(1).trimmed().toInt()) : 1;
            for (int n = 0; n < sets * copies; ++n) {
                QImage label = page.copy();
                label.setText(QStringLiteral("gap"), gap);
                labels.push_back(label);
            }
        }
        i = lineEnd + 1;
    }
    return labels;
}

// A DYMO LabelWriter's label: the length the printer is told (ESC L) and
// the lines sent, each placed after the dot tab (ESC B) and the skipped
// lines (ESC f).
struct DymoLabel
{
    int lengthDots = 0;
    int bytesPerLine = 0;
    QImage lines; // (dot tab + bytesPerLine) * 8 wide, as many lines as were placed
};

struct DymoDecoded
{
    std::vector<DymoLabel> labels;
    QString error; // set, and labels incomplete, when the stream breaks the command set
};

// The LabelWriter command set as its programming manual gives it: ESC @
// reset, ESC L n1 n2 label length in lines, ESC D n bytes a line, ESC B n
// dot tab, ESC f 1 n skip n lines, ESC c/d/e/g density, ESC h/i quality,
// ESC q n roll, ESC A status, ESC E/G form feed (a label ends), SYN and a
// line of bytes. A lone ESC before another ESC is the resync padding.
inline DymoDecoded DecodeDymo(const QByteArray& stream)
{
    DymoDecoded result;
    int length = 0;
    int bytesPerLine = 0;
    int dotTab = 0;
    std::vector<QByteArray> lines; // QByteArray() for a skipped line
    const auto endLabel = [&] {
        DymoLabel label;
        label.lengthDots = length;
        label.bytesPerLine = bytesPerLine;
        const int perRow = dotTab + bytesPerLine;
        QByteArray rows(qsizetype(perRow) * qsizetype(lines.size()), '\0');
        for (size_t y = 0; y < lines.size(); ++y)
            std::copy_n(lines[y].constData(), std::min(int(lines[y].size()), bytesPerLine),
                        rows.data() + qsizetype(y) * perRow + dotTab);
        label.lines = RowsToMono(rows, perRow, true);
        result.labels.push_back(label);
        lines.clear();
    };
    const auto fail = [&](qsizetype at, const char* why) {
        result.error = QStringLiteral("%1 at byte %2").arg(QLatin1String(why)).arg(at);
        return result;
    };
    qsizetype i = 0;
    const auto need = [&](qsizetype count) { return i + count <= stream.size(); };
    while (i < stream.size()) {
        const char c = stream[i];
        if (c == 0x16) { // SYN: one raster line
            if (bytesPerLine <= 0 || !need(1 + bytesPerLine))
                return fail(i, "raster line without its bytes");
            lines.push_back(stream.mid(i + 1, bytesPerLine));
            i += 1 + bytesPerLine;
            continue;
        }
        if (c != 0x1B || !need(2))
            return fail(i, "byte outside a command");
        const char command = stream[i + 1];
        i += 2;
        switch (command) {
        case 0x1B:
            --i; // padding: the second ESC starts the next command
            break;
        case '@':
        case 'c':
        case 'd':
        case 'e':
        case 'g':
        case 'h':
        case 'i':
        case 'A':
            break;
        case 'L':
            if (!need(2))
                return fail(i, "ESC L cut short");
            length = uchar(stream[i]) << 8 | uchar(stream[i + 1]);
            i += 2;
            break;
        case 'D':
        case 'B':
        case 'q':
            if (!need(1))
                return fail(i, "command cut short");
            if (command == 'D')
                bytesPerLine = uchar(stream[i]);
            else if (command == 'B')
                dotTab = uchar(stream[i]);
            ++i;
            break;
        case 'f':
            if (!need(2) || stream[i] != 1)
                return fail(i, "ESC f without 1 n");
            lines.insert(lines.end(), size_t(uchar(stream[i + 1])), QByteArray());
            i += 2;
            break;
        case 'E':
        case 'G':
            endLabel();
            break;
        default:
            return fail(i - 1, "unknown command");
        }
    }
    if (!lines.empty())
        return fail(i, "lines after the last form feed");
    return result;
}

} // namespace LabelPrinterDecode

using LabelPrinterDecode::DecodeDymo;
using LabelPrinterDecode::DecodeTspl;
using LabelPrinterDecode::DecodeZpl;
using LabelPrinterDecode::DymoDecoded;
using LabelPrinterDecode::DymoLabel;
