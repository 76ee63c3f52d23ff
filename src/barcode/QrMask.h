#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The modules of a QR symbol, without quiet zone, row by row; true is dark.
struct QrModules
{
    int size = 0;
    std::vector<std::uint8_t> dark;

    [[nodiscard]] bool At(int row, int column) const { return dark[size_t(row) * size + column] != 0; }
};

// The barcode library chooses the mask of a QR symbol by trying all eight
// and scoring each the standard's way, which takes several times as long as
// the rest of the encoding. So the symbol is made once with mask 0 and the
// choice is made here: each mask in turn is put on the data modules, with
// the format information that names it, and the symbol with the lowest
// penalty (the four rules of ISO/IEC 18004, 7.8.3) is the one drawn.
// Returns the symbol with its best mask (the lowest mask of equal
// penalties, as the library itself picks); a grid that is not a QR symbol
// made with mask 0 comes back unchanged. Symbols up to 113 modules a side
// (version 24) are scored on bit rows; larger ones module by module, which
// is slower than the library's own choice (MakeBarcodeSymbol leaves those
// to it).
[[nodiscard]] QrModules WithBestQrMask(const QrModules& maskedWithZero);

// The largest symbol scored on bit rows.
inline constexpr int kMaxQrBitSize = 113;

// The symbol with mask (0-7) in place of mask 0, format information
// included; exposed for the tests, which compare it with the library's.
[[nodiscard]] QrModules RemaskQr(const QrModules& maskedWithZero, int mask);

// The standard's penalty score of a finished symbol.
[[nodiscard]] int QrPenalty(const QrModules& symbol);
