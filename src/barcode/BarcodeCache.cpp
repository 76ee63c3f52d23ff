/*
 * Answers a request from the newer generation, then from the older, and otherwise encodes it;
 * whatever the newer one lacked is inserted there. ForThread gives each thread its own instance,
 * so the methods take no lock.
 */
#include "barcode/BarcodeCache.h"

#include <QHashFunctions>

CBarcodeCache& CBarcodeCache::ForThread()
{
    thread_local CBarcodeCache cache;
    return cache;
}

BarcodeResult CBarcodeCache::Find(const BarcodeRequest& request)
{
    if (const auto found = m_recent.constFind(request); found != m_recent.cend())
        return *found;
    BarcodeResult result;
    // The result is copied out because Insert may replace m_older.
    if (const auto older = m_older.constFind(request); older != m_older.cend())
        result = *older;
    else
        result = MakeBarcodeSymbol(request);
    Insert(request, result);
    return result;
}

bool CBarcodeCache::Contains(const BarcodeRequest& request) const
{
    return m_recent.contains(request) || m_older.contains(request);
}

void CBarcodeCache::Insert(const BarcodeRequest& request, BarcodeResult result)
{
    size_t bytes = 128 + size_t(request.data.size()) * sizeof(QChar);
    if (result.symbol) {
        bytes += result.symbol->bars.size() * sizeof(QRectF);
        for (const BarcodeSymbol::Text& text : result.symbol->texts)
            bytes += sizeof(text) + size_t(text.text.size()) * sizeof(QChar);
    }
    // Checked before inserting, so a result above the byte limit is still kept, as the first entry
    // of a new generation.
    if (m_recent.size() >= kGeneration || m_recentBytes + bytes > kGenerationBytes) {
        m_older = std::move(m_recent);
        m_recent = {};
        m_recentBytes = 0;
    }
    m_recent.insert(request, std::move(result));
    m_recentBytes += bytes;
}

void CBarcodeCache::Clear()
{
    m_recent.clear();
    m_older.clear();
    m_recentBytes = 0;
}

size_t qHash(const BarcodeRequest& request, size_t seed)
{
    // Hashes the same four fields that equality compares, so equal requests hash alike.
    return qHashMulti(seed, request.data, int(request.type), int(request.level), request.humanText);
}
