#pragma once

#include <QMetaType>
#include <QString>

// Why an audio file could not be opened or decoded. `code` and `step` record
// the library status and the call that failed (for logs and tests);
// `description` is the sentence a caller shows.
struct AudioError {
    enum class Kind {
        CannotRead,    // missing, unreadable, or an I/O failure
        NotAudio,      // no format we know, or nothing decodable in it
        NoAudioStream, // a container (such as a movie) without an audio track
        DecodeFailed,  // the audio track is broken part-way
        Cancelled,
    };

    Kind kind = Kind::CannotRead;
    int code = 0;
    QString step;
    QString description;
};

Q_DECLARE_METATYPE(AudioError)
