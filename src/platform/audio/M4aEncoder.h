#pragma once

#include <QString>
#include <QtGlobal>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;

// Encodes 16-bit mono samples, handed over block by block, as AAC into an
// M4A file. Blocks may have any size; the encoder buffers less than one AAC
// frame between calls, so a long recording never sits in memory. The file
// is complete only after finish() succeeded; a file left behind by a failed
// or abandoned encoder is for the caller to delete.
class M4aEncoder {
public:
    explicit M4aEncoder(int sampleRate = 16000, int bitRate = 64000);
    ~M4aEncoder();
    M4aEncoder(const M4aEncoder &) = delete;
    M4aEncoder &operator=(const M4aEncoder &) = delete;

    // Creates the file, replacing one that exists, and writes its header.
    bool open(const QString &path);
    bool write(const qint16 *samples, qsizetype count);
    // Encodes what is buffered, drains the encoder and writes the index.
    bool finish();

    // The number of samples handed to write() so far.
    qint64 samplesWritten() const { return m_samplesIn; }
    QString errorString() const { return m_error; }

private:
    bool fail(const QString &what, int averror);
    bool encodeFrame(bool flush);
    bool drainPackets();
    void close();

    int m_sampleRate;
    int m_bitRate;
    AVFormatContext *m_format = nullptr;
    AVCodecContext *m_codec = nullptr;
    AVFrame *m_frame = nullptr;
    AVPacket *m_packet = nullptr;
    int m_streamIndex = 0;
    int m_frameFill = 0; // samples waiting in m_frame
    qint64 m_nextPts = 0;
    qint64 m_samplesIn = 0;
    bool m_headerWritten = false;
    bool m_finished = false;
    QString m_error;
};
