#pragma once

#include <QStringList>
#include <QTextStream>

#include <functional>

// One command group of the tool ("doc", ...): it gets the words after its
// name and returns the process's exit status.
struct Verb {
    const char *name;
    const char *usage; // one line per sub-command
    std::function<int(const QStringList &args, QTextStream &out, QTextStream &err)> run;
};

// Each group lives in its own file and is listed in main.cpp.
Verb docVerb();
Verb storeVerb();
Verb journalVerb();
Verb keyVerb();
Verb outputVerb();
Verb tapVerb();
Verb promptVerb();
Verb generateVerb();
Verb noteVerb();
Verb transcribeVerb();
Verb languagesVerb();
Verb recordVerb();
Verb processVerb();
Verb addTextVerb();
Verb importVerb();
Verb layoutVerb();
