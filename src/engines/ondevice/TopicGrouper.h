#pragma once

#include "engines/ondevice/NotePoint.h"

#include <QList>

// Groups points into themes and names each theme by its own words.
//
// 1. Seeds: the content words said in the most points become theme seeds,
//    most frequent first, skipping a word that mostly occurs together with a
//    seed already taken; about one theme per six points, 2 to 7 in all (one
//    for fewer than six points).
// 2. Each point joins the seed it contains; a point without a seed joins the
//    theme whose points share most of its words, and one that shares none
//    stays with the point spoken before it (speech keeps to a topic).
// 3. One pass re-scores the points without a seed against the themes as
//    formed; a theme left with a single point joins its closest theme.
// 4. Headings: the theme's most distinctive word, or the pair of words it is
//    most often said in ("marketing budget"); themes in spoken order.
namespace TopicGrouper {

struct Group {
    QString heading;
    QList<int> members; // indices into the points, in spoken order
};

QList<Group> group(const QList<NotePoint> &points);
// One theme's heading from its points (for a theme that is already known).
QString heading(const QList<NotePoint> &all, const QList<int> &members);

// The theme words said in the most points, most frequent first (ties in
// spoken order), as heading words; none of the stems in skip, no fillers.
QStringList commonWords(const QList<NotePoint> &points, const QSet<QString> &skip);

} // namespace TopicGrouper
