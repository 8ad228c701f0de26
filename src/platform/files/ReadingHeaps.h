#pragma once

// The heaps of the threads that read a folder's files all at once. Such a
// thread allocates quickly and keeps nearly all of it, so reading 10,000
// documents was mostly the kernel handing the readers fresh pages: 22,000
// page faults of some 10 µs each on a virtual machine, and past its first
// 4 MiB each heap grown a page at a time, every step a system call that
// holds up the other threads' faults (the main thread's among them, while
// it starts Qt). Heaps ready in full from the start, and filled with huge
// pages, take 2 MiB at a fault rather than 4 KiB: a third as many faults,
// and with 10,000 documents the first frame comes a quarter sooner, for
// some 12 MiB more memory (each reader's last huge page is partly empty).
//
// While one of these lives, the heap glibc makes for a new thread is ready
// in full; once the last is gone, heaps grow as the process's do.
class ReadingHeaps {
public:
    ReadingHeaps();
    ~ReadingHeaps();
    ReadingHeaps(const ReadingHeaps &) = delete;
    ReadingHeaps &operator=(const ReadingHeaps &) = delete;

    // Every heap keeps 4 MiB ready beyond its blocks when it grows,
    // outside a reading. Main sets it before any other thread runs.
    static void useProcessPad();
    // The calling thread's heap takes huge pages wherever it is ready in
    // full. Once per thread; nothing on the main heap, or where the system
    // gives no huge pages.
    static void adviseThisThread();
};
