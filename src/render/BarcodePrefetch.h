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

    // Puts what was made for the sheet into this thread's symbol cache;
    // anything made for another sheet is dropped.
    void Take(std::int64_t sheet);

    // Starts making the symbols the sheet will need.
    void Start(std::int64_t sheet, std::vector<BarcodeRequest> requests);

private:
    using Made = std::vector<std::pair<BarcodeRequest, BarcodeResult>>;

    std::future<Made> m_pending;
    std::int64_t m_sheet = -1;
};
