#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>

// Lead byte 0x81-0xFE and trail byte 0x40-0xFE of GBK and GB18030 mapped to
// their UTF-16 unit, taken from the general decoder; 0 where a pair is not a
// single valid character there.
class CDoubleByteTable
{
public:
    // The table for a GBK-family code page (by its canonical decoder name), or nullptr.
    [[nodiscard]] static const CDoubleByteTable* For(const QByteArray& canonicalName);

    [[nodiscard]] char16_t Lookup(unsigned char lead, unsigned char trail) const
    {
        if (lead < 0x81 || lead > 0xFE || trail < 0x40 || trail > 0xFE)
            return 0;
        return m_units[std::size_t(lead - 0x81) * kTrails + (trail - 0x40)];
    }

private:
    static constexpr std::size_t kLeads = 0xFE - 0x81 + 1;
    static constexpr std::size_t kTrails = 0xFE - 0x40 + 1;

    explicit CDoubleByteTable(const QByteArray& name);

    std::array<char16_t, kLeads * kTrails> m_units{};
};
