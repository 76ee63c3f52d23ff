/*
 * Runs one batch of symbol encoding at a time on a worker thread. Take waits for that batch and
 * inserts its results from the calling thread, because the cache it fills belongs to that thread.
 */
#include "render/BarcodePrefetch.h"

#include "barcode/BarcodeCache.h"

#include <system_error>

CBarcodePrefetch::~CBarcodePrefetch()
{
    if (m_pending.valid())
        m_pending.wait();
}

void CBarcodePrefetch::Take()
{
    if (!m_pending.valid())
        return;
    Made made = m_pending.get();
    CBarcodeCache& cache = CBarcodeCache::ForThread();
    for (auto& [request, result] : made)
        cache.Insert(request, std::move(result));
}

void CBarcodePrefetch::Start(std::vector<BarcodeRequest> requests)
{
    if (requests.empty())
        return;
    // Collected first, as assigning a new future to m_pending would discard the earlier batch's
    // symbols.
    Take();
    try {
        m_pending = std::async(std::launch::async, [requests = std::move(requests)] {
            Made made;
            made.reserve(requests.size());
            for (const BarcodeRequest& request : requests)
                made.emplace_back(request, MakeBarcodeSymbol(request));
            return made;
        });
    } catch (const std::system_error&) {
        // No thread to spare: the painter makes the symbols itself.
        m_pending = {};
    }
}
