#include "platform/files/ReadingHeaps.h"

#include <QMutex>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {

// glibc gives each thread's heap, the main thread's aside, one mapping of
// this size at an address that is a multiple of it (it finds a block's heap
// by rounding the block's address down), and makes only what the heap
// needs of it, plus the pad, readable.
constexpr std::uintptr_t heapSpan = 2 * 4 * 1024 * 1024 * sizeof(long);

constexpr int processPad = 4 * 1024 * 1024;

struct Readings {
    QMutex lock;
    int count = 0;
};

Readings &readings() {
    static Readings shared;
    return shared;
}

} // namespace

ReadingHeaps::ReadingHeaps() {
    Readings &all = readings();
    const QMutexLocker locker(&all.lock);
    // A pad as large as the whole mapping has a new heap made ready in
    // full: it never grows, and its pages can be huge ones.
    if (all.count++ == 0)
        mallopt(M_TOP_PAD, int(heapSpan));
}

ReadingHeaps::~ReadingHeaps() {
    Readings &all = readings();
    const QMutexLocker locker(&all.lock);
    if (--all.count == 0)
        useProcessPad();
}

void ReadingHeaps::useProcessPad() {
    // Setting it also holds at 128 KiB the size from which each block is
    // mapped on its own, which glibc would otherwise raise as large blocks
    // come and go; the canvas, home screen and transcription ran no slower
    // for it.
    mallopt(M_TOP_PAD, processPad);
}

void ReadingHeaps::adviseThisThread() {
    thread_local bool advised = false;
    if (advised)
        return;
    advised = true;
    void *probe = std::malloc(1);
    const auto address = reinterpret_cast<std::uintptr_t>(probe);
    std::free(probe);
    // The main heap lies below the program break, in no such mapping:
    // rounding one of its blocks down would name other memory.
    if (address < reinterpret_cast<std::uintptr_t>(sbrk(0)))
        return;
    // Only the advice: the kernel makes a huge page where a whole one fits
    // in what the heap has ready, and small pages elsewhere, as before.
    madvise(reinterpret_cast<void *>(address & ~(heapSpan - 1)), heapSpan, MADV_HUGEPAGE);
}
