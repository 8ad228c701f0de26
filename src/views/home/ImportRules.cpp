/*
 * Decides which files can be imported, along two paths that both consult the system's MIME
 * database. One path gathers the glob patterns of suitable types into a single filter for the file
 * dialog; the other tests dropped URLs one by one, by extension, without opening the file. They
 * differ on video: the dialog lists just the MPEG-4 and QuickTime families, while a drop passes
 * with any video type.
 */
#include "views/home/ImportRules.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QMimeType>

#include <algorithm>

namespace ImportRules {

namespace {

// Looks at the ancestors too, so a type filed under another prefix still counts when one of its
// parents begins with kind.
bool isKind(const QMimeType &type, const QString &kind) {
    if (type.name().startsWith(kind))
        return true;
    const QStringList ancestors = type.allAncestors();
    return std::any_of(ancestors.begin(), ancestors.end(),
                       [&kind](const QString &name) { return name.startsWith(kind); });
}

} // namespace

QStringList dialogNameFilters() {
    QStringList patterns;
    const QMimeDatabase db;
    for (const QMimeType &type : db.allMimeTypes()) {
        const bool movie = type.inherits(QStringLiteral("video/mp4")) ||
                           type.inherits(QStringLiteral("video/quicktime"));
        if (!movie && !isKind(type, QStringLiteral("audio/")))
            continue;
        for (const QString &pattern : type.globPatterns()) {
            // Several types can share a pattern, so each is added once.
            if (!patterns.contains(pattern))
                patterns.append(pattern);
        }
    }
    patterns.sort();
    return {QStringLiteral("Audio and movies (%1)").arg(patterns.join(QLatin1Char(' ')))};
}

bool takesDropped(const QUrl &url) {
    if (!url.isLocalFile())
        return false;
    const QFileInfo info(url.toLocalFile());
    if (info.isDir())
        return false;
    // The part after the last dot of the name only, as the system types a
    // file by its extension.
    const QString name = info.fileName();
    // For "a.b.mp3" the dot is at 3 and the extension is "mp3"; "clip." has its dot at size - 1
    // and is refused.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot == name.size() - 1)
        return false;
    const QString extension = name.mid(dot + 1);
    // The fixed stem keeps the rest of the real name from influencing the lookup. An ambiguous
    // extension can yield several types, and one audio or video type among them is enough.
    const QList<QMimeType> types =
        QMimeDatabase().mimeTypesForFileName(QStringLiteral("file.") + extension);
    return std::any_of(types.begin(), types.end(), [](const QMimeType &type) {
        return isKind(type, QStringLiteral("audio/")) || isKind(type, QStringLiteral("video/"));
    });
}

QList<QUrl> takenFromDrop(const QList<QUrl> &urls) {
    QList<QUrl> taken;
    for (const QUrl &url : urls) {
        if (takesDropped(url))
            taken.append(url);
    }
    return taken;
}

} // namespace ImportRules
