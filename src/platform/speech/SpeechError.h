#pragma once

#include "platform/audio/AudioError.h"

#include <QMetaType>
#include <QString>

// Why the speech layer could not do what it was asked; `description` is the
// sentence a caller shows.
struct SpeechError {
    enum class Kind {
        ModelMissing,      // the language's model files are not (all) installed
        ModelLoadFailed,   // the files are there but the recognizer refused them
        AudioFile,         // the audio could not be opened or decoded (see `audio`)
        RecognitionFailed, // the recognizer failed part-way
    };

    Kind kind = Kind::RecognitionFailed;
    QString description;
    AudioError audio;
};

Q_DECLARE_METATYPE(SpeechError)
