#include "barcode/BarcodeSymbol.h"

#include "barcode/QrMask.h"

#include <zint.h>

#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace {

// More than any of the symbologies holds (QR: 2,953 bytes); longer data is
// refused without handing it to the library.
constexpr qsizetype kMaxDataBytes = kMaxBarcodeData;

// ECI 26: the bytes are UTF-8.
constexpr int kEciUtf8 = 26;

struct SymbolDeleter
{
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

bool AllDigits(const QString& text)
{
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// The GS1 check digit of the digits before it.
int Gs1CheckDigit(QStringView digits)
{
    int sum = 0;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const int digit = digits[digits.size() - 1 - i].unicode() - u'0';
        sum += i % 2 == 0 ? 3 * digit : digit;
    }
    return (10 - sum % 10) % 10;
}

// EAN and UPC digits without their check digit, or nothing when the data is
// not length digits, or length + 1 digits ending in the right check digit.
std::optional<QString> Gs1Digits(const QString& data, qsizetype length)
{
    if (!AllDigits(data))
        return std::nullopt;
    if (data.size() == length)
        return data;
    if (data.size() == length + 1 && Gs1CheckDigit(QStringView(data).first(length)) == data.back().unicode() - u'0')
        return data.first(length);
    return std::nullopt;
}

bool AsciiOnly(const QByteArray& utf8)
{
    for (const char c : utf8) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// The quiet zone around a two-dimensional symbol, in modules.
int QuietZone(BarcodeType type) { return type == BarcodeType::Qr ? 4 : 1; }

// A two-dimensional symbol straight from the library's module grid: its
// vector output merges modules too, but takes longer than encoding. Dark
// runs along each row become one rectangle, and a run repeated exactly on
// the rows below grows taller instead of starting another.
template <typename Dark>
void ReadModuleGrid(int rows, int columns, const Dark& dark, int quiet, BarcodeSymbol& result)
{
    struct Run
    {
        int left;
        int right;
        size_t bar; // its rectangle in result.bars
    };
    std::vector<Run> above;
    std::vector<Run> here;
    for (int row = 0; row < rows; ++row) {
        here.clear();
        size_t next = 0; // the first run above that may still continue
        for (int column = 0; column < columns;) {
            if (!dark(row, column)) {
                ++column;
                continue;
            }
            const int left = column;
            while (column < columns && dark(row, column))
                ++column;
            while (next < above.size() && above[next].left < left)
                ++next;
            if (next < above.size() && above[next].left == left && above[next].right == column) {
                QRectF& bar = result.bars[above[next].bar];
                bar.setHeight(bar.height() + 1);
                here.push_back({left, column, above[next].bar});
            } else {
                result.bars.emplace_back(left + quiet, row + quiet, column - left, 1);
                here.push_back({left, column, result.bars.size() - 1});
            }
        }
        std::swap(above, here);
    }
    result.size = QSizeF(columns + 2 * quiet, rows + 2 * quiet);
    result.barHeight = result.size.height();
}

BarcodeSymbol::Align AlignOf(int halign)
{
    switch (halign) {
    case 1:
        return BarcodeSymbol::Align::Left;
    case 2:
        return BarcodeSymbol::Align::Right;
    default:
        return BarcodeSymbol::Align::Centre;
    }
}

} // namespace

BarcodeResult MakeBarcodeSymbol(const BarcodeRequest& request)
{
    if (request.data.isEmpty() || request.type == BarcodeType::None)
        return {nullptr, BarcodeRefusal::NoData};
    const BarcodeResult refused{nullptr, BarcodeRefusal::Unencodable};

    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        return refused;
    symbol->input_mode = UNICODE_MODE;
    symbol->scale = 0.5f; // one vector unit per module
    symbol->output_options |= BARCODE_QUIET_ZONES;
    symbol->show_hrt = request.humanText ? 1 : 0;

    QString data = request.data;
    switch (request.type) {
    case BarcodeType::Code128:
        symbol->symbology = BARCODE_CODE128;
        break;
    case BarcodeType::Ean13:
    case BarcodeType::Ean8:
    case BarcodeType::UpcA: {
        const qsizetype length = request.type == BarcodeType::Ean13 ? 12 : request.type == BarcodeType::Ean8 ? 7 : 11;
        const std::optional<QString> digits = Gs1Digits(data, length);
        if (!digits)
            return refused;
        data = *digits;
        symbol->symbology = request.type == BarcodeType::UpcA ? BARCODE_UPCA : BARCODE_EANX;
        break;
    }
    case BarcodeType::Qr:
        symbol->symbology = BARCODE_QRCODE;
        symbol->option_1 = int(request.level) + 1; // L, M, Q, H
        symbol->option_3 = (0 + 1) << 8;           // mask 0; the best one is chosen afterwards
        break;
    case BarcodeType::DataMatrix:
        symbol->symbology = BARCODE_DATAMATRIX;
        symbol->option_3 = DM_SQUARE;
        break;
    case BarcodeType::None:
        return {nullptr, BarcodeRefusal::NoData};
    }

    // A lone surrogate would go in as "?": the symbol would not carry the label.
    if (data.size() > kMaxDataBytes || !QStringView(data).isValidUtf16())
        return refused;
    const QByteArray bytes = data.toUtf8();
    if (bytes.size() > kMaxDataBytes)
        return refused;
    const bool matrix = request.type == BarcodeType::Qr || request.type == BarcodeType::DataMatrix;
    if (matrix && !AsciiOnly(bytes))
        symbol->eci = kEciUtf8;

    const auto encode = [&] {
        return ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                               int(bytes.size()))
            < ZINT_ERROR;
    };
    if (!encode())
        return refused;
    if (request.type == BarcodeType::Qr && symbol->width > kMaxQrBitSize) {
        // Too large for the quick mask choice: the library chooses.
        ZBarcode_Clear(symbol.get());
        symbol->option_3 = 0;
        if (!encode())
            return refused;
    }
    auto result = std::make_shared<BarcodeSymbol>();
    if (matrix) {
        result->matrix = true;
        const zint_symbol& made = *symbol;
        const auto module = [&made](int row, int column) {
            return ((made.encoded_data[row][column >> 3] >> (column & 7)) & 1) != 0;
        };
        if (request.type == BarcodeType::Qr && made.rows == made.width && made.width <= kMaxQrBitSize) {
            QrModules modules{made.width, std::vector<std::uint8_t>(size_t(made.width) * made.width)};
            for (int row = 0; row < made.rows; ++row) {
                for (int column = 0; column < made.width; ++column)
                    modules.dark[size_t(row) * made.width + column] = module(row, column);
            }
            modules = WithBestQrMask(modules);
            ReadModuleGrid(
                modules.size, modules.size, [&](int row, int column) { return modules.At(row, column); },
                QuietZone(request.type), *result);
        } else {
            ReadModuleGrid(made.rows, made.width, module, QuietZone(request.type), *result);
        }
        return {std::move(result), BarcodeRefusal::None};
    }
    if (ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector)
        return refused;

    const zint_vector& vector = *symbol->vector;
    result->size = QSizeF(vector.width, vector.height);
    result->barHeight = symbol->height;
    for (const zint_vector_rect* r = vector.rectangles; r; r = r->next) {
        // Colour -1 is the ink; the symbologies chosen here draw nothing else.
        if (r->colour == -1)
            result->bars.emplace_back(r->x, r->y, r->width, r->height);
    }
    for (const zint_vector_string* s = vector.strings; s; s = s->next) {
        result->texts.push_back({QPointF(s->x, s->y), s->fsize, AlignOf(s->halign),
                                 QString::fromUtf8(reinterpret_cast<const char*>(s->text))});
    }
    return {std::move(result), BarcodeRefusal::None};
}
