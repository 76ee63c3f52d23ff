#include "thermal/ZplWriter.h"

#include <array>
#include <cstring>

namespace {

// Both digits of every byte, looked up rather than shifted out digit by digit.
constexpr std::array<char, 512> HexPairs()
{
    constexpr char hex[] = "0123456789ABCDEF";
    std::array<char, 512> pairs{};
    for (int b = 0; b < 256; ++b) {
        pairs[2 * b] = hex[b >> 4];
        pairs[2 * b + 1] = hex[b & 15];
    }
    return pairs;
}

constexpr std::array<char, 512> kHexPairs = HexPairs();

// One run of the same digit, its count written when that is shorter.
char* PutRun(char* at, char digit, int count)
{
    if (count < 3) {
        *at++ = digit;
        if (count == 2)
            *at++ = digit;
        return at;
    }
    while (count > 0) {
        const int part = count > 400 ? 400 : count;
        if (part >= 20)
            *at++ = char('g' + part / 20 - 1);
        if (part % 20 != 0)
            *at++ = char('G' + part % 20 - 1);
        *at++ = digit;
        count -= part;
    }
    return at;
}

// Never longer than the digits and one more character, which the caller reserves.
char* PutRow(char* at, const char* digits, int length)
{
    int end = length;
    while (end > 0 && digits[end - 1] == '0')
        --end;
    char tail = 0;
    if (end < length) {
        tail = ',';
    } else {
        int ones = length;
        while (ones > 0 && digits[ones - 1] == 'F')
            --ones;
        // "!" pays from two digits on.
        if (length - ones >= 2) {
            end = ones;
            tail = '!';
        }
    }
    for (int i = 0; i < end;) {
        int j = i + 1;
        while (j < end && digits[j] == digits[i])
            ++j;
        at = PutRun(at, digits[i], j - i);
        i = j;
    }
    if (tail)
        *at++ = tail;
    return at;
}

bool AllZero(const uchar* row, int length)
{
    for (int i = 0; i < length; ++i) {
        if (row[i] != 0)
            return false;
    }
    return true;
}

} // namespace

void AppendZplHex(QByteArray& out, const uchar* rows, int bytesPerRow, int height, qsizetype stride)
{
    if (bytesPerRow <= 0 || height <= 0)
        return;
    // Written in place into room for the longest rows, then cut to what was written.
    const qsizetype start = out.size();
    out.resize(start + qsizetype(height) * (2 * bytesPerRow + 1));
    char* const begin = out.data() + start;
    char* at = begin;
    QByteArray digits(2 * bytesPerRow, Qt::Uninitialized);
    char* const hex = digits.data();
    for (int y = 0; y < height; ++y) {
        const uchar* row = rows + y * stride;
        // The same bytes give the same digits, so the row above is compared before any is made.
        if (y > 0 && std::memcmp(row, row - stride, size_t(bytesPerRow)) == 0) {
            *at++ = ':';
            continue;
        }
        if (AllZero(row, bytesPerRow)) {
            *at++ = ',';
            continue;
        }
        for (int i = 0; i < bytesPerRow; ++i)
            std::memcpy(hex + 2 * i, &kHexPairs[2 * size_t(row[i])], 2);
        at = PutRow(at, hex, 2 * bytesPerRow);
    }
    out.resize(start + (at - begin));
}

void AppendZplLabel(QByteArray& out, const QImage& page, MediaKind media)
{
    const int bytesPerRow = (page.width() + 7) / 8;
    const QByteArray total = QByteArray::number(qint64(bytesPerRow) * page.height());
    out.append("^XA\n^PW" + QByteArray::number(page.width()) + "\n^LL" + QByteArray::number(page.height())
               + "\n^LH0,0\n");
    out.append(media == MediaKind::Continuous ? "^MNN\n" : "^MNY\n");
    out.append("^FO0,0^GFA," + total + ',' + total + ',' + QByteArray::number(bytesPerRow) + ',');
    AppendZplHex(out, page.constBits(), bytesPerRow, page.height(), page.bytesPerLine());
    out.append("^FS\n^PQ1\n^XZ\n");
}
