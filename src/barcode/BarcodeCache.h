#pragma once

#include "barcode/BarcodeSymbol.h"

#include <QHash>

[[nodiscard]] size_t qHash(const BarcodeRequest& request, size_t seed = 0);

// Symbols already made, so painting a label again does not encode it again:
// the screen repaints the same labels many times, and the copies of a label
// on a sheet follow one another. It holds the most recent few thousand
// requests (at most some tens of megabytes), refusals included, per thread
// (sheets may be painted on any).
class CBarcodeCache
{
public:
    static CBarcodeCache& ForThread();

    [[nodiscard]] BarcodeResult Find(const BarcodeRequest& request);

    // Whether the request is kept, without making it.
    [[nodiscard]] bool Contains(const BarcodeRequest& request) const;

    // Keeps a result made elsewhere (on another thread).
    void Insert(const BarcodeRequest& request, BarcodeResult result);

    // Forgets everything (tests measure the encoding with it).
    void Clear();

private:
    // A generation ends at so many requests or so many bytes (a large QR
    // code is thousands of rectangles), whichever comes first.
    static constexpr qsizetype kGeneration = 4096;
    static constexpr size_t kGenerationBytes = 16u << 20;

    // Two generations: a request found in the older one moves to the newer;
    // when the newer is full it becomes the older, and the oldest is dropped.
    QHash<BarcodeRequest, BarcodeResult> m_recent;
    QHash<BarcodeRequest, BarcodeResult> m_older;
    size_t m_recentBytes = 0;
};
