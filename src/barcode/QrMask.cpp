/*
 * Takes a QR symbol made with mask 0 and gives it another mask, or the one with the lowest
 * penalty, without encoding the data again. The version follows from the size and the level from
 * the format information; with the map of function modules these suffice to swap masks, since
 * masking is an exclusive or. Symbols up to kMaxQrBitSize are scored as 128-bit lines, larger ones
 * module by module, and both scorers must agree for the choice not to depend on the route. Input
 * that is not a mask 0 symbol of a valid size comes back unchanged.
 */
#include "barcode/QrMask.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <optional>

namespace {

// True where the mask inverts a module. The divisors 2 and 3, with the halved row and the column
// divided by three in mask 4, make the patterns repeat after 12 rows and 12 columns, which
// MaskPatterns relies on.
bool MaskBit(int mask, int row, int column)
{
    const int i = row;
    const int j = column;
    switch (mask) {
    case 0:
        return (i + j) % 2 == 0;
    case 1:
        return i % 2 == 0;
    case 2:
        return j % 3 == 0;
    case 3:
        return (i + j) % 3 == 0;
    case 4:
        return (i / 2 + j / 3) % 2 == 0;
    case 5:
        return (i * j) % 2 + (i * j) % 3 == 0;
    case 6:
        return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
    default:
        return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
    }
}

// The centres of the alignment patterns along either axis.
std::vector<int> AlignmentCentres(int version)
{
    if (version == 1)
        return {};
    const int count = version / 7 + 2;
    const int size = 17 + 4 * version;
    // The spacing is rounded to an even number; version 32 does not follow the formula, which
    // would give 28. For version 7, count is 3 and step is 35 / 4 * 2 = 16, so the centres are 6,
    // 22 and 38 in a symbol of 45 modules. The first centre stays at 6, and an uneven remainder
    // falls between it and the second.
    const int step = version == 32 ? 26 : (version * 4 + count * 2 + 1) / (count * 2 - 2) * 2;
    std::vector<int> centres(size_t(count), 6);
    for (int i = count - 1, position = size - 7; i >= 1; --i, position -= step)
        centres[size_t(i)] = position;
    return centres;
}

// Which modules the mask leaves alone: finder patterns with their
// separators and format information, timing patterns, alignment patterns,
// version information.
std::vector<std::uint8_t> FunctionModules(int version)
{
    const int size = 17 + 4 * version;
    std::vector<std::uint8_t> function(size_t(size) * size, 0);
    const auto mark = [&](int top, int left, int height, int width) {
        for (int r = std::max(0, top); r < std::min(size, top + height); ++r) {
            for (int c = std::max(0, left); c < std::min(size, left + width); ++c)
                function[size_t(r) * size + c] = 1;
        }
    };
    // Seven finder modules, one of separator and one of format information make nine; the other
    // two corners need eight in the direction where no format line follows.
    mark(0, 0, 9, 9);
    mark(0, size - 8, 9, 8);
    mark(size - 8, 0, 8, 9);
    mark(6, 0, 1, size);
    mark(0, 6, size, 1);
    const std::vector<int> centres = AlignmentCentres(version);
    for (const int r : centres) {
        for (const int c : centres) {
            // Three of the centre pairs fall on finders and carry no alignment pattern. Version 2,
            // with centres 6 and 18, keeps just the one at (18, 18).
            const bool onFinder =
                (r == 6 && c == 6) || (r == 6 && c == centres.back()) || (r == centres.back() && c == 6);
            if (!onFinder)
                mark(r - 2, c - 2, 5, 5);
        }
    }
    if (version >= 7) {
        mark(0, size - 11, 6, 3);
        mark(size - 11, 0, 3, 6);
    }
    return function;
}

// Where the 15 format bits go, bit 0 first: the copy beside the top-left
// finder, then the copy split between the other two.
struct Place
{
    int row;
    int column;
};
// The first copy runs down column 8 and then left along row 8, stepping over row 6 and column 6,
// which belong to the timing patterns. The second has bits 0 to 7 in row 8 from the right edge
// inwards, and bits 8 to 14 in column 8 down to the bottom edge.
std::array<std::array<Place, 15>, 2> FormatPlaces(int size)
{
    std::array<std::array<Place, 15>, 2> places{};
    for (int i = 0; i <= 5; ++i)
        places[0][size_t(i)] = {i, 8};
    places[0][6] = {7, 8};
    places[0][7] = {8, 8};
    places[0][8] = {8, 7};
    for (int i = 9; i < 15; ++i)
        places[0][size_t(i)] = {8, 14 - i};
    for (int i = 0; i < 8; ++i)
        places[1][size_t(i)] = {8, size - 1 - i};
    for (int i = 8; i < 15; ++i)
        places[1][size_t(i)] = {size - 15 + i, 8};
    return places;
}

// Five data bits followed by ten check bits, the remainder of a division by 0x537, then the fixed
// format mask 0x5412. Level bits 1 with mask 0 give data 8 and remainder 0x3D6, so 0x23D6 before
// the final exclusive or and 0x77C4 after it.
int FormatBits(int levelBits, int mask)
{
    const int data = (levelBits << 3) | mask;
    int remainder = data;
    for (int i = 0; i < 10; ++i)
        remainder = (remainder << 1) ^ ((remainder >> 9) * 0x537);
    return ((data << 10) | remainder) ^ 0x5412;
}

// The level's two bits, read from the first copy of the format
// information, when it names mask 0.
std::optional<int> LevelBitsOfMaskZero(const QrModules& symbol)
{
    const auto places = FormatPlaces(symbol.size);
    int bits = 0;
    for (int i = 0; i < 15; ++i) {
        if (symbol.At(places[0][size_t(i)].row, places[0][size_t(i)].column))
            bits |= 1 << i;
    }
    // The match must be exact: a symbol with another mask, or with one wrong format bit, yields
    // nothing.
    for (int level = 0; level < 4; ++level) {
        if (FormatBits(level, 0) == bits)
            return level;
    }
    return std::nullopt;
}

// Sizes run from 21 (version 1) to 177 (version 40) in steps of 4. The grid length is checked too,
// because the code after this indexes it by size without further tests.
std::optional<int> VersionOf(const QrModules& symbol)
{
    if (symbol.size < 21 || symbol.size > 177 || (symbol.size - 17) % 4 != 0
        || symbol.dark.size() != size_t(symbol.size) * symbol.size)
        return std::nullopt;
    return (symbol.size - 17) / 4;
}

QrModules Remask(const QrModules& zero, const std::vector<std::uint8_t>& function, int levelBits, int mask)
{
    QrModules symbol = zero;
    const int size = zero.size;
    if (mask != 0) {
        for (int r = 0; r < size; ++r) {
            for (int c = 0; c < size; ++c) {
                const size_t at = size_t(r) * size + c;
                // Removing mask 0 and applying the new mask cancel out where the two agree, so a
                // data module flips only where they differ.
                if (!function[at] && MaskBit(0, r, c) != MaskBit(mask, r, c))
                    symbol.dark[at] ^= 1;
            }
        }
    }
    // The format information names the mask, so both copies are rewritten after the flips.
    const int bits = FormatBits(levelBits, mask);
    for (const auto& copy : FormatPlaces(size)) {
        for (int i = 0; i < 15; ++i)
            symbol.dark[size_t(copy[size_t(i)].row) * size + copy[size_t(i)].column] = (bits >> i) & 1;
    }
    return symbol;
}

// Rules 1 and 3 along one line of modules.
int LinePenalty(const std::uint8_t* line, ptrdiff_t step, int size)
{
    int penalty = 0;
    int run = 0;
    for (int i = 0; i < size; ++i) {
        if (i > 0 && line[i * step] == line[(i - 1) * step]) {
            ++run;
        } else {
            // A run is scored when it ends: 3 points for five alike, 5 for seven. The run that
            // reaches the edge has no change of colour to end it and is scored after the loop.
            if (run >= 5)
                penalty += 3 + run - 5;
            run = 1;
        }
    }
    if (run >= 5)
        penalty += 3 + run - 5;
    // 1:1:3:1:1 with four light modules (or the edge) before it or after it: 40 each.
    const auto dark = [&](int i) { return i >= 0 && i < size && line[i * step] != 0; };
    // The seven modules must lie inside the line; just the light margin may reach past the edge,
    // where dark() answers false. Light on both sides still scores 40 once.
    for (int i = 0; i + 7 <= size; ++i) {
        if (!(dark(i) && !dark(i + 1) && dark(i + 2) && dark(i + 3) && dark(i + 4) && !dark(i + 5) && dark(i + 6)))
            continue;
        const bool lightBefore = !dark(i - 1) && !dark(i - 2) && !dark(i - 3) && !dark(i - 4);
        const bool lightAfter = !dark(i + 7) && !dark(i + 8) && !dark(i + 9) && !dark(i + 10);
        if (lightBefore || lightAfter)
            penalty += 40;
    }
    return penalty;
}

// The same choice on bit rows: each row and column of modules is one
// 128-bit number, so the rules take a few operations per line instead of a
// few per module. Symbols up to 113 modules a side (version 24), with four
// light modules of margin either side, fit.
using Bits = unsigned __int128;

// Without a popcount instruction in the baseline, the compiler's builtin is a library call.
int Popcount64(std::uint64_t x)
{
    // Adds neighbouring bits into pairs, then fours, then bytes; the multiplication sums the eight
    // bytes into the top one, where the largest count, 64, fits.
    x -= (x >> 1) & 0x5555555555555555ULL;
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return int((x * 0x0101010101010101ULL) >> 56);
}

int Popcount(Bits x) { return Popcount64(std::uint64_t(x)) + Popcount64(std::uint64_t(x >> 64)); }

// Shifting a 128-bit number by 128 is undefined, hence the separate case.
Bits LowBits(int count) { return count >= 128 ? ~Bits(0) : (Bits(1) << count) - 1; }

// Mask patterns repeat every 12 rows and every 12 columns: the rows
// (columns 0-127 of each) and the columns (rows 0-127 of each).
using MaskLines = std::array<std::array<Bits, 12>, 8>;
// Index 0 holds rows and index 1 columns, then come the mask and the line modulo 12. The table is
// built on the first call and shared afterwards.
const std::array<MaskLines, 2>& MaskPatterns()
{
    static const auto patterns = [] {
        std::array<MaskLines, 2> table{};
        for (int mask = 0; mask < 8; ++mask) {
            for (int line = 0; line < 12; ++line) {
                for (int along = 0; along < 128; ++along) {
                    if (MaskBit(mask, line, along))
                        table[0][size_t(mask)][size_t(line)] |= Bits(1) << along;
                    if (MaskBit(mask, along, line))
                        table[1][size_t(mask)][size_t(line)] |= Bits(1) << along;
                }
            }
        }
        return table;
    }();
    return patterns;
}

int BitLinePenalty(Bits line, int size)
{
    // Rule 1: a run of n >= 5 scores n - 2, that is one point for each of
    // its n - 4 windows of five alike plus two for the run.
    const Bits alike = ~(line ^ (line >> 1)) & LowBits(size - 1);
    const Bits five = alike & (alike >> 1) & (alike >> 2) & (alike >> 3);
    // The second count takes the lowest window of each run. Seven alike give three windows and one
    // start: 3 + 2 = 5, as in LinePenalty.
    int penalty = Popcount(five) + 2 * Popcount(five & ~(five << 1));
    // Rule 3, with the line four places in from light margins.
    const Bits y = line << 4;
    // Bit k is set where the dark-light pattern starts at k. The shifts below bring the four
    // places before it and the four after its seven modules to the same bit. Bits beyond the line
    // must be zero, since they stand for the light margin.
    const Bits pattern = y & ~(y >> 1) & (y >> 2) & (y >> 3) & (y >> 4) & ~(y >> 5) & (y >> 6);
    const Bits lightBefore = ~((y << 1) | (y << 2) | (y << 3) | (y << 4));
    const Bits lightAfter = ~((y >> 7) | (y >> 8) | (y >> 9) | (y >> 10));
    penalty += 40 * Popcount(pattern & (lightBefore | lightAfter));
    return penalty;
}

int BitPenalty(const std::vector<Bits>& rows, const std::vector<Bits>& columns, int size)
{
    int penalty = 0;
    int dark = 0;
    for (int r = 0; r < size; ++r) {
        const Bits row = rows[size_t(r)];
        penalty += BitLinePenalty(row, size);
        dark += Popcount(row);
        if (r + 1 < size) {
            const Bits same = ~(row ^ rows[size_t(r) + 1]);
            // A bit survives where this row and the next agree in two neighbouring columns and
            // those two are alike, which makes a 2 by 2 block of one colour. Overlapping blocks
            // count separately, so a 3 by 3 area scores 4 * 3 = 12.
            const Bits block = same & (same >> 1) & ~(row ^ (row >> 1)) & LowBits(size - 1);
            penalty += 3 * Popcount(block);
        }
    }
    for (const Bits column : columns)
        penalty += BitLinePenalty(column, size);
    const int total = size * size;
    // The division drops partial steps: 250 dark modules of 441 give 590 / 441 = 1, so 10 points.
    penalty += std::abs(dark * 20 - total * 10) / total * 10;
    return penalty;
}

// The mask chosen on bit rows; the same as the reference rules choose.
int BestMaskByBits(const QrModules& zero, const std::vector<std::uint8_t>& function, int levelBits)
{
    const int size = zero.size;
    // [0]: rows, [1]: columns; the symbol with mask 0, and the modules a mask may change.
    std::array<std::vector<Bits>, 2> base{std::vector<Bits>(size_t(size), 0), std::vector<Bits>(size_t(size), 0)};
    std::array<std::vector<Bits>, 2> data = base;
    for (int r = 0; r < size; ++r) {
        for (int c = 0; c < size; ++c) {
            const size_t at = size_t(r) * size + c;
            if (zero.dark[at]) {
                base[0][size_t(r)] |= Bits(1) << c;
                base[1][size_t(c)] |= Bits(1) << r;
            }
            if (!function[at]) {
                data[0][size_t(r)] |= Bits(1) << c;
                data[1][size_t(c)] |= Bits(1) << r;
            }
        }
    }
    const auto places = FormatPlaces(size);
    const auto& patterns = MaskPatterns();
    std::array<std::vector<Bits>, 2> lines = base;
    int best = 0;
    int bestPenalty = INT_MAX;
    for (int mask = 0; mask < 8; ++mask) {
        for (size_t axis = 0; axis < 2; ++axis) {
            const MaskLines& pattern = patterns[axis];
            for (int i = 0; i < size; ++i) {
                // The patterns fill 128 bits; the data mask confines the flips to modules a mask
                // may change and keeps the bits past the edge clear for BitLinePenalty.
                const Bits flip =
                    (pattern[0][size_t(i % 12)] ^ pattern[size_t(mask)][size_t(i % 12)]) & data[axis][size_t(i)];
                // Starting from base each time keeps the previous mask's flips and format bits out
                // of this one.
                lines[axis][size_t(i)] = base[axis][size_t(i)] ^ flip;
            }
        }
        // The format bits differ from mask to mask and count towards the penalty, so they are set
        // in the rows and the columns alike before scoring.
        const int bits = FormatBits(levelBits, mask);
        for (const auto& copy : places) {
            for (int i = 0; i < 15; ++i) {
                const bool dark = (bits >> i) & 1;
                const auto set = [dark](Bits& line, int at) {
                    line = dark ? line | (Bits(1) << at) : line & ~(Bits(1) << at);
                };
                set(lines[0][size_t(copy[size_t(i)].row)], copy[size_t(i)].column);
                set(lines[1][size_t(copy[size_t(i)].column)], copy[size_t(i)].row);
            }
        }
        // The strict comparison lets the lowest mask number win a tie, as it does in
        // WithBestQrMask's own loop.
        if (const int penalty = BitPenalty(lines[0], lines[1], size); penalty < bestPenalty) {
            bestPenalty = penalty;
            best = mask;
        }
    }
    return best;
}

} // namespace

int QrPenalty(const QrModules& symbol)
{
    const int size = symbol.size;
    const std::uint8_t* grid = symbol.dark.data();
    int penalty = 0;
    for (int i = 0; i < size; ++i) {
        // Step 1 walks along row i; step size walks down column i.
        penalty += LinePenalty(grid + size_t(i) * size, 1, size);
        penalty += LinePenalty(grid + i, size, size);
    }
    int dark = 0;
    for (int r = 0; r < size; ++r) {
        for (int c = 0; c < size; ++c) {
            const std::uint8_t v = grid[size_t(r) * size + c];
            // Adding the values counts dark modules because they are stored as 0 or 1.
            dark += v;
            if (r + 1 < size && c + 1 < size && v == grid[size_t(r) * size + c + 1]
                && v == grid[size_t(r + 1) * size + c] && v == grid[size_t(r + 1) * size + c + 1])
                penalty += 3;
        }
    }
    // Rule 4: 10 points for each full 5 % the dark share is away from half.
    const int total = size * size;
    penalty += std::abs(dark * 20 - total * 10) / total * 10;
    return penalty;
}

// The input must carry mask 0, since Remask works out its flips against that mask. With an invalid
// size, a mask outside 0 to 7 or other format information, the symbol is returned as it came.
QrModules RemaskQr(const QrModules& maskedWithZero, int mask)
{
    const std::optional<int> version = VersionOf(maskedWithZero);
    if (!version || mask < 0 || mask > 7)
        return maskedWithZero;
    const std::optional<int> level = LevelBitsOfMaskZero(maskedWithZero);
    if (!level)
        return maskedWithZero;
    return Remask(maskedWithZero, FunctionModules(*version), *level, mask);
}

QrModules WithBestQrMask(const QrModules& maskedWithZero)
{
    const std::optional<int> version = VersionOf(maskedWithZero);
    if (!version)
        return maskedWithZero;
    const std::optional<int> level = LevelBitsOfMaskZero(maskedWithZero);
    if (!level)
        return maskedWithZero;
    const std::vector<std::uint8_t> function = FunctionModules(*version);
    // The bit route picks the mask number first and builds a single symbol; the loop below builds
    // a candidate for each mask and keeps the best.
    if (maskedWithZero.size <= kMaxQrBitSize)
        return Remask(maskedWithZero, function, *level, BestMaskByBits(maskedWithZero, function, *level));
    QrModules best;
    int bestPenalty = INT_MAX;
    for (int mask = 0; mask < 8; ++mask) {
        QrModules candidate = Remask(maskedWithZero, function, *level, mask);
        if (const int penalty = QrPenalty(candidate); penalty < bestPenalty) {
            bestPenalty = penalty;
            best = std::move(candidate);
        }
    }
    return best;
}
