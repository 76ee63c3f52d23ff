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
    if (m_recent.size() >= kGeneration) {
        m_older = std::move(m_recent);
        m_recent = {};
    }
    m_recent.insert(request, std::move(result));
}

void CBarcodeCache::Clear()
{
    m_recent.clear();
    m_older.clear();
}

size_t qHash(const BarcodeRequest& request, size_t seed)
{
    return qHashMulti(seed, request.data, int(request.type), int(request.level), request.humanText);
}
