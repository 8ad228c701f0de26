#pragma once

#include "engines/ondevice/Utterance.h"

#include <QList>
#include <QString>

// What a text is about, for its title and the first sentence of its
// overview.
//
// The kind of text shows in what the speaker says of it ("today's lecture",
// "this call", "the next meeting", "ideas for", "a list of things"). The
// subject is the phrase the speaker announces ("the main topic is ...",
// "this call is to plan ...", "we need to settle the plan for ...", "today
// we move on to ...", "ideas for ...", "talking with <name>, who ...")
// up to the end of its clause; the title compounds it ("the launch of the
// app for the bakery" gives "Bakery App Launch", "the plan for the garden"
// gives "Garden Plan") and stops before places and dates. Without an
// announced subject, the content word said most often, with the word it is
// most often said beside, names it.
//
// From a recognizer's transcript only words heard more than once are
// trusted in the title: a misheard word seldom comes out the same twice.
namespace SubjectFinder {

enum class Kind { Unknown, Meeting, Call, Lecture, Interview, Ideas, ToDo };

struct Subject {
    Kind kind = Kind::Unknown;
    QString title;     // 2 to 6 words, title case; empty when nothing names it
    QString phrase;    // the subject as said, for a sentence; may be empty
    bool plan = false; // announced as "the plan for ..."
    // The sentence that announced it (its order), and what of it a point
    // keeps: the subject with its names, places and dates; empty when the
    // overview says all of it.
    int announcedIn = -1;
    QString point;
};

// `all` are the cleaned sentences, talk about the talk included (it often
// names the kind: "thanks for joining this call"); `content` are those that
// the note is written from.
Subject find(const QList<Utterance> &all, const QList<Utterance> &content, bool heard);

// A transcript as a recognizer writes it: some length of words without
// commas, questions, digits or capitalised names, so no word in it can be
// told from a guess by its look.
bool looksHeard(const QList<Utterance> &sentences);

} // namespace SubjectFinder
