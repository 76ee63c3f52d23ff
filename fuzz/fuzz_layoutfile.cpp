// A layout file the reader takes must be one a plain scan of its lines
// accepts too (the right first line, an [end] line, as many [block] lines
// as blocks, at most kMaxTextBlocks), every length within its bounds, and
// writing what was read and reading it back must give the same layout.
// A roll's media and feed rotation read back as written; a sheet is never
// turned. Anything else must be refused with a message naming the file.
//
// The input is the file's bytes.

#include "FuzzSupport.h"

#include "layoutfile/LayoutFileReader.h"
#include "layoutfile/LayoutFileWriter.h"

#include <QByteArrayList>

#include <cmath>

namespace {

const QString kSource = QStringLiteral("fuzz.etl");

struct Scan
{
    bool header = false;
    bool ended = false;
    int blocks = 0;
};

// The file's lines as the format describes them, without the reader.
Scan PlainScan(QByteArray bytes)
{
    Scan scan;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    const QByteArrayList lines = bytes.split('\n');
    // Version 1, written with leading zeros or not; blanks around it in
    // Unicode's sense, as the file is text.
    const QString first = QString::fromUtf8(lines.first()).trimmed();
    const QString prefix = QStringLiteral("Etikor layout ");
    const QString version = first.mid(prefix.size());
    bool number = first.startsWith(prefix) && version.size() >= 1 && version.size() <= 9;
    for (QChar c : version)
        number = number && c >= u'0' && c <= u'9';
    scan.header = number && version.toInt() == 1;
    for (qsizetype i = 1; i < lines.size() && !scan.ended; ++i) {
        // A section's name may have blanks inside its brackets.
        const QByteArray line = lines.at(i).trimmed();
        const bool section = line.startsWith('[') && line.endsWith(']');
        const QByteArray name = section ? line.mid(1, line.size() - 2).trimmed() : QByteArray();
        scan.ended = name == "end";
        if (name == "block")
            ++scan.blocks;
    }
    return scan;
}

bool Within(double value, double min, double max) { return std::isfinite(value) && value >= min && value <= max; }

bool BoundsHold(const SheetLayout& layout)
{
    const LayoutSettings& s = layout.sheet;
    constexpr double kMax = 10000;
    for (float size : {s.m_pageCx, s.m_pageCy, s.m_idCx, s.m_idCy}) {
        if (!(size > 0) || size > kMax)
            return false;
    }
    for (float length : {s.m_nOffx, s.m_nOffy, s.m_idOffCx, s.m_idOffCy}) {
        if (!Within(length, -kMax, kMax))
            return false;
    }
    for (const LabelRect& r : {s.m_imageRect, s.m_titleRect, s.m_contextRect, layout.barcode.m_rect}) {
        if (!Within(r.x, -kMax, kMax) || !Within(r.y, -kMax, kMax) || !Within(r.width, -kMax, kMax)
            || !Within(r.height, -kMax, kMax))
            return false;
    }
    if (layout.blocks.size() > size_t(kMaxTextBlocks))
        return false;
    for (const TextBlock& block : layout.blocks) {
        if (!Within(block.rect.width, 0, kMaxBlockLength) || !Within(block.rect.height, 0, kMaxBlockLength)
            || !(block.pointSize > 0) || block.pointSize > kMaxBlockPointSize)
            return false;
    }
    // Only a roll is fed turned, and only by a quarter turn.
    const int turn = s.m_feedRotation;
    if ((turn != 0 && turn != 90 && turn != 180 && turn != 270) || (s.m_media == MediaKind::Sheet && turn != 0))
        return false;
    if (s.m_media != MediaKind::Sheet && s.m_media != MediaKind::Roll && s.m_media != MediaKind::Continuous)
        return false;
    return s.m_strIDImg.isEmpty();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::InitProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const LayoutFileResult read = LayoutFileReader::Read(bytes, kSource);
    if (!read.content) {
        FUZZ_CHECK(read.error.contains(kSource));
        return 0;
    }
    FUZZ_CHECK(read.error.isEmpty());
    const Scan scan = PlainScan(bytes);
    FUZZ_CHECK(scan.header && scan.ended);
    FUZZ_CHECK(scan.blocks == int(read.content->layout.blocks.size()));
    FUZZ_CHECK(BoundsHold(read.content->layout));
    FUZZ_CHECK(read.content->logo.isEmpty() == read.content->logoName.isEmpty());

    const QByteArray written = LayoutFileWriter::Write(*read.content);
    const LayoutFileResult again = LayoutFileReader::Read(written, kSource);
    FUZZ_CHECK(again.content && *again.content == *read.content);
    FUZZ_CHECK(again.unknown.isEmpty());
    FUZZ_CHECK(LayoutFileWriter::Write(*again.content) == written);
    return 0;
}
