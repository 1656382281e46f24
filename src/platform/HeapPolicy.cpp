#include "platform/HeapPolicy.h"

#include <cstdlib>  // defines __GLIBC__ with glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace plat {

void TuneHeap() {
#if defined(__GLIBC__)
    constexpr int kBound = 128 * 1024;
    // Setting either bound also stops glibc moving them as blocks are freed.
    mallopt(M_MMAP_THRESHOLD, kBound);
    mallopt(M_TRIM_THRESHOLD, kBound);
#endif
}

}  // namespace plat
