#pragma once

// QPdfEngine compresses every page through two fresh 10 MiB buffers. Under
// glibc's dynamic thresholds these just miss staying in the heap: the top
// of the heap is given back and taken again for every page, and the page
// table work that brings made up 40 % of a long export. From the first call
// on, blocks up to 32 MiB come from the heap and up to 64 MiB of free heap
// top is kept. Only pages that are touched count as memory, and the buffers
// are touched only as far as a page's content goes.
void KeepPageBuffersInHeap();
