/*
 * Sets two glibc malloc limits, once per process however often it is called.
 */
#include "core/HeapTuning.h"

#include <malloc.h>

#include <mutex>

void KeepPageBuffersInHeap()
{
    static std::once_flag once;
    std::call_once(once, [] {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
    });
}
