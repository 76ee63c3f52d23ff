#pragma once

#include <QColor>

#include <cstdint>

// The stored text colour is a Windows COLORREF: red in the lowest byte, then
// green, then blue, the top byte 0.
[[nodiscard]] inline QColor ColorFromColorRef(std::uint32_t colorRef)
{
    return QColor(int(colorRef & 0xFF), int((colorRef >> 8) & 0xFF), int((colorRef >> 16) & 0xFF));
}

[[nodiscard]] inline std::uint32_t ColorRefFromColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return std::uint32_t(rgb.red()) | (std::uint32_t(rgb.green()) << 8) | (std::uint32_t(rgb.blue()) << 16);
}
