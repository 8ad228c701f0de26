#pragma once

#include <QHashFunctions>
#include <QString>

// A record's identity: its name within a zone.
struct RecordID {
    QString zone;
    QString name;

    friend bool operator==(const RecordID &, const RecordID &) = default;
};

inline size_t qHash(const RecordID &id, size_t seed = 0) {
    return qHashMulti(seed, id.zone, id.name);
}
