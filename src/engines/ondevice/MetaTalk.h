#pragma once

#include <QStringList>

// Talk about the talk: greetings, thanks, openings ("let's begin"), closings
// ("that's all for today", "see you next week") and remarks on the note
// itself ("so those are the action items"). They carry nothing a note keeps.
// A sentence is looked at clause by clause (its commas); a clause that is
// talk about the talk goes, and a sentence made only of such clauses goes
// whole.
namespace MetaTalk {

// The sentence's tokens without its clauses of talk about the talk; empty
// when nothing else is left.
QStringList withoutMeta(const QStringList &tokens);

} // namespace MetaTalk
