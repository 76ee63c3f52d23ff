#include "labels/DoubleByteTable.h"

#include <QStringDecoder>

#include <memory>

CDoubleByteTable::CDoubleByteTable(const QByteArray& name)
{
    QStringDecoder decoder(name.constData(), QStringDecoder::Flag::Stateless);
    char pair[2];
    QChar out[8];
    for (std::size_t lead = 0; lead < kLeads; ++lead) {
        for (std::size_t trail = 0; trail < kTrails; ++trail) {
            pair[0] = char(0x81 + lead);
            pair[1] = char(0x40 + trail);
            // Judged by the output alone: after a first error the ICU-backed
            // decoder keeps reporting one, even across resetState().
            const QChar* end = decoder.appendToBuffer(out, QByteArrayView(pair, 2));
            const char16_t unit = out[0].unicode();
            if (end - out == 1 && unit != 0xFFFD && unit != 0x1A && !QChar::isSurrogate(unit))
                m_units[lead * kTrails + trail] = unit;
        }
    }
}

const CDoubleByteTable* CDoubleByteTable::For(const QByteArray& canonicalName)
{
    // Built on first use, once per process; each is 48 KiB.
    if (canonicalName == "GBK") {
        static const std::unique_ptr<CDoubleByteTable> gbk(new CDoubleByteTable("GBK"));
        return gbk.get();
    }
    if (canonicalName == "GB18030") {
        static const std::unique_ptr<CDoubleByteTable> gb18030(new CDoubleByteTable("GB18030"));
        return gb18030.get();
    }
    return nullptr;
}
