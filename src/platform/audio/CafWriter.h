#pragma once

#include <QString>

#include <cstdint>

// Writes one segment file in the segment format (see CafFormat.h).
//
// The data chunk's size stays "unknown" while samples are written and is
// patched in at close, so a file cut short by a crash or a kill still reads
// up to its last written sample. Every write goes straight to the file
// descriptor (no user-space buffer), so a crash of the process loses nothing
// that write() accepted.
//
// Plain file I/O only: no Qt object that needs an event loop, so a writer may
// be driven from an audio callback thread. A writer is not synchronised: use
// one writer from one thread at a time (hand it over with the usual
// happens-before, e.g. a join or a mutex, if it moves between threads).
class CafWriter {
public:
    CafWriter() = default;
    ~CafWriter(); // closes the file if still open
    CafWriter(const CafWriter &) = delete;
    CafWriter &operator=(const CafWriter &) = delete;

    // Creates (or truncates) the file and writes the headers. False with a
    // description in *error when the file cannot be made.
    bool open(const QString &path, QString *error = nullptr);
    bool isOpen() const { return m_fd >= 0; }

    // Appends samples given in host byte order. False when the file could not
    // take them all (disk full, I/O error); the writer then stays open so
    // close() can still record what was written.
    bool write(const int16_t *samples, int64_t count);

    // Patches the data size, flushes to disk and closes. False when any of
    // that failed (the samples written so far remain readable).
    bool close(QString *error = nullptr);

    int64_t framesWritten() const { return m_bytes / 2; }
    double durationSeconds() const;

private:
    int m_fd = -1;
    int64_t m_bytes = 0; // audio bytes written after the edit count
};
