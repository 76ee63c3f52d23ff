#pragma once

#include <QByteArray>

#include <bit>
#include <cstring>

// A rectangle inside one label cell, in millimetres from the cell's top-left
// corner. Its element is shown only when the width is greater than 0.
struct LabelRect
{
    static constexpr int kByteSize = 32;

    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    // Stored as four little-endian doubles: x, y, width, height.
    [[nodiscard]] QByteArray ToBytes() const { return QByteArray(reinterpret_cast<const char*>(this), kByteSize); }

    [[nodiscard]] static LabelRect FromBytes(const void* bytes)
    {
        LabelRect rect;
        std::memcpy(static_cast<void*>(&rect), bytes, kByteSize);
        return rect;
    }

    bool operator==(const LabelRect&) const = default;
};

static_assert(std::endian::native == std::endian::little);
static_assert(sizeof(LabelRect) == LabelRect::kByteSize);
