#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>

class CafWriter;

// Writes one call-audio clip: a CAF file of 16-bit little-endian PCM, 16000
// samples per second, one channel. The capture already turns what the output
// plays (any rate, any channels) into that format, its channels averaged, so
// the writer only stores it.
//
// Made on the main thread, then used on the capture's thread only; dropping
// it closes the file with its final length.
class CallAudioWriter {
public:
    // Creates the clip file; null with the file's error in *error when it
    // cannot be made.
    static std::unique_ptr<CallAudioWriter> create(const QString &path, QString *error = nullptr);
    ~CallAudioWriter();
    CallAudioWriter(const CallAudioWriter &) = delete;
    CallAudioWriter &operator=(const CallAudioWriter &) = delete;

    // Appends one captured block. An empty block is ignored; a block the
    // file cannot take is dropped and the clip goes on with the next one.
    void write(const int16_t *samples, size_t count);

private:
    CallAudioWriter();

    std::unique_ptr<CafWriter> m_file;
};
