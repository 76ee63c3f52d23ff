#pragma once

#include "barcode/BarcodeSymbol.h"

#include <cstdint>
#include <future>
#include <utility>
#include <vector>

// Makes the symbols of the next sheet on another thread while the current
// one is painted: encoding a QR code takes longer than painting it, and a
// print or export goes through its sheets in order.
class CBarcodePrefetch
{
public:
    CBarcodePrefetch() = default;
    ~CBarcodePrefetch();
    CBarcodePrefetch(const CBarcodePrefetch&) = delete;
    CBarcodePrefetch& operator=(const CBarcodePrefetch&) = delete;

    // Puts what was made into this thread's symbol cache (made for the
    // sheet about to be painted, or for one a page range skipped: kept
    // either way, it cost the time already).
    void Take();

    // Starts making the symbols a sheet will need.
    void Start(std::vector<BarcodeRequest> requests);

private:
    using Made = std::vector<std::pair<BarcodeRequest, BarcodeResult>>;

    std::future<Made> m_pending;
};
