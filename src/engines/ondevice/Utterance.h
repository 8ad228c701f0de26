#pragma once

#include <QString>
#include <QStringList>

// One spoken sentence of a transcript, as tokens (see SpokenText), with the
// speaker's name when the transcript labels its speakers.
struct Utterance {
    QString speaker;
    QStringList tokens;
    bool question = false;
    int order = 0; // position in the transcript, for keeping spoken order
};
