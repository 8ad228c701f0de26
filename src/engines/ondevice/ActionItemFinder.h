#pragma once

#include "engines/ondevice/Utterance.h"

#include <optional>

// Recognises a commitment or next step in a cleaned sentence and writes it as
// an imperative item: "we need to send the budget by Friday" gives "Send the
// budget by Friday". When a person is named as the one who will do it
// ("Kessa will...", "Bram, can you..."), or the speaker of a labelled
// transcript commits ("I'll..."), the item starts with that person:
// "Kessa: send the budget by Friday".
//
// Recognised forms: a subject (I, we, you, someone, a name) with "need to",
// "have to", "should", "must", "will"/"'ll", "going to"/"gonna", "got to";
// "let's", "remember to", "don't forget to", "make sure", "be sure to",
// "please", "the next step is to", "the thing we need to do is", "can you" /
// "could you" requests. Negated forms and verbs of opinion ("I'll say",
// "we'll see") are not next steps.
namespace ActionItemFinder {

struct Found {
    QString item;
    // What the sentence goes on to say after the step, as a clause of its
    // own ("..., I think it's $29 a month"); empty when nothing.
    QStringList rest;
};

std::optional<Found> find(const Utterance &sentence, const QStringList &speakers);

} // namespace ActionItemFinder
