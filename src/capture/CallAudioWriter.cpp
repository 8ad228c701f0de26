/*
 * Passes captured samples on to a CAF file that is open from creation until destruction.
 */
#include "capture/CallAudioWriter.h"

#include "platform/audio/CafWriter.h"

CallAudioWriter::CallAudioWriter() : m_file(std::make_unique<CafWriter>()) {}

CallAudioWriter::~CallAudioWriter() {
    if (m_file->isOpen())
        m_file->close();
}

std::unique_ptr<CallAudioWriter> CallAudioWriter::create(const QString &path, QString *error) {
    // The constructor is private, which std::make_unique cannot reach. On failure the unopened
    // writer is simply dropped.
    std::unique_ptr<CallAudioWriter> writer(new CallAudioWriter);
    if (!writer->m_file->open(path, error))
        return nullptr;
    return writer;
}

void CallAudioWriter::write(const int16_t *samples, size_t count) {
    if (count == 0)
        return;
    m_file->write(samples, int64_t(count));
}
