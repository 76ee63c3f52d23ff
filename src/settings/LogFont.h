#pragma once

#include <QByteArray>
#include <QString>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The font description as the profile stores it: the 92-byte little-endian
// memory image of a Windows LOGFONTW, face name in UTF-16.
struct LOGFONTW
{
    static constexpr int kFaceSize = 32;
    static constexpr int kByteSize = 92;

    std::int32_t lfHeight = 0;
    std::int32_t lfWidth = 0;
    std::int32_t lfEscapement = 0;
    std::int32_t lfOrientation = 0;
    std::int32_t lfWeight = 0;
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 0;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    char16_t lfFaceName[kFaceSize] = {};

    // The face name up to its first NUL (or all 32 units when there is none).
    [[nodiscard]] QString FaceName() const
    {
        qsizetype n = 0;
        while (n < kFaceSize && lfFaceName[n] != 0)
            ++n;
        return QString(reinterpret_cast<const QChar*>(lfFaceName), n);
    }

    // Keeps at most 31 units so the name stays NUL-terminated.
    void SetFaceName(const QString& name)
    {
        std::memset(lfFaceName, 0, sizeof lfFaceName);
        const qsizetype n = qMin<qsizetype>(name.size(), kFaceSize - 1);
        std::memcpy(lfFaceName, name.utf16(), size_t(n) * sizeof(char16_t));
    }

    [[nodiscard]] QByteArray ToBytes() const { return QByteArray(reinterpret_cast<const char*>(this), kByteSize); }

    // Up to 92 leading bytes replace the start of an all-zero description.
    [[nodiscard]] static LOGFONTW FromBytes(const void* bytes, int count)
    {
        LOGFONTW font;
        std::memcpy(static_cast<void*>(&font), bytes, size_t(qBound(0, count, kByteSize)));
        return font;
    }

    bool operator==(const LOGFONTW&) const = default;
};

// The stored image is this struct's memory as it stands; these pin the layout.
static_assert(std::endian::native == std::endian::little);
static_assert(sizeof(LOGFONTW) == LOGFONTW::kByteSize);
static_assert(offsetof(LOGFONTW, lfWeight) == 16);
static_assert(offsetof(LOGFONTW, lfItalic) == 20);
static_assert(offsetof(LOGFONTW, lfPitchAndFamily) == 27);
static_assert(offsetof(LOGFONTW, lfFaceName) == 28);
