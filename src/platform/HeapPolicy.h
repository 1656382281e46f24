#pragma once
// How the process's heap gives memory back to the system.

namespace plat {

/// Makes freed memory go back to the system soon (glibc): blocks of 128 KiB and more (pictures,
/// scaled copies, sample buffers) get maps of their own, unmapped when freed, and free space
/// over 128 KiB at the top of the heap is returned at once. Without it glibc raises that bound
/// to the largest block freed so far, and a game's worth of pictures made and dropped stays
/// resident as free heap. Call once at the start of main, before any thread starts; elsewhere
/// (other C libraries, the browser) it does nothing.
void TuneHeap();

}  // namespace plat
