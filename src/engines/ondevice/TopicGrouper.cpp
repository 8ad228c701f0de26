/*
 * Sorts a note's points into at most seven themes and gives each a heading taken from the points'
 * own words. Grouping picks seed stems that recur across points but seldom together, gives each
 * point to the seed theme it shares most with, rebuilds the themes' profiles from that result and
 * assigns once more. One-point themes are then merged, and the themes are put in the order of
 * their earliest point. Themes hold indexes into the caller's list of points, so the result is
 * meaningful only beside that same list. Headings come last, because a word's weight depends on
 * how many finished themes use it.
 */
#include "engines/ondevice/TopicGrouper.h"

#include "engines/ondevice/SpokenText.h"

#include <QHash>

#include <algorithm>
#include <cmath>

using namespace SpokenText;

namespace TopicGrouper {

namespace {

const int kPointsPerTheme = 6;
const int kMaxThemes = 7;

int themeCount(qsizetype points) {
    if (points < kPointsPerTheme)
        return 1;
    return std::clamp(int(std::lround(double(points) / kPointsPerTheme)), 2, kMaxThemes);
}

// Takes a stem, not a written word, so entries in these lists must be in stemmed form, as "minut"
// is. A stem rejected here can neither seed a theme nor head one, but it still counts when points
// are compared through their profiles.
bool isThemeWord(const QString &stem) {
    for (const QChar c : stem)
        if (c.isDigit())
            return false;
    // Units measure a theme; they do not name one.
    static const QSet<QString> units = {
        QStringLiteral("dollar"),  QStringLiteral("euro"),     QStringLiteral("pound"),
        QStringLiteral("percent"), QStringLiteral("minut"),    QStringLiteral("second"),
        QStringLiteral("hour"),    QStringLiteral("month"),    QStringLiteral("year"),
        QStringLiteral("week"),    QStringLiteral("people"),   QStringLiteral("person"),
        QStringLiteral("plan"),    QStringLiteral("idea"),     QStringLiteral("point"),
        QStringLiteral("bit"),     QStringLiteral("take"),     QStringLiteral("thank"),
        QStringLiteral("morning"), QStringLiteral("everyone"), QStringLiteral("yesterday"),
        QStringLiteral("tonight"), QStringLiteral("fine"),     QStringLiteral("night"),
        QStringLiteral("quarter"), QStringLiteral("talk"),     QStringLiteral("work"),
        QStringLiteral("mean")};
    // Sounds a recogniser writes for breath and noise name nothing either.
    static const QSet<QString> fillers = {
        QStringLiteral("ahh"), QStringLiteral("uhh"), QStringLiteral("umm"),  QStringLiteral("uhm"),
        QStringLiteral("hmm"), QStringLiteral("mmm"), QStringLiteral("ooh"),  QStringLiteral("huh"),
        QStringLiteral("hey"), QStringLiteral("wow"), QStringLiteral("whoa"), QStringLiteral("oop"),
        QStringLiteral("aha"), QStringLiteral("yep")};
    return stem.size() >= 3 && !units.contains(stem) && !fillers.contains(stem) &&
           !SpokenText::isNumber(stem) && !SpokenText::isMonth(stem) &&
           !SpokenText::isWeekday(stem);
}

using Profile = QHash<QString, double>;

// Each stem's average number of uses per member, so that large and small themes compare on one
// scale: a stem used once in 3 of 4 members weighs 0.75. With no members the loop never divides,
// and the profile is empty.
Profile profileOf(const QList<NotePoint> &points, const QList<int> &members) {
    Profile p;
    for (int i : members)
        for (const QString &s : points[i].stems)
            p[s] += 1.0 / members.size();
    return p;
}

// Sums the profile's weights over the point's stems. Zero means nothing is shared. The sum is not
// scaled by the point's length, so compare the fits of one point to several themes, not those of
// different points.
double fit(const NotePoint &point, const Profile &profile) {
    double score = 0;
    for (const QString &s : point.stems)
        score += profile.value(s);
    return score;
}

QString titleCased(const QString &word) {
    return capitalizedFirst(word);
}

// The commonest written form of a stem in these points, capitalised as a
// heading word.
QString surfaceOf(const QList<NotePoint> &all, const QList<int> &members, const QString &stemText) {
    QHash<QString, int> forms;
    for (int i : members)
        for (qsizetype k = 0; k < all[i].tokens.size(); ++k) {
            const QString &t = all[i].tokens[k];
            // Case is kept only for a name-like word after the first token, as the first word may
            // be capitalised merely for opening the sentence. Other uses are counted in folded
            // form.
            if (!isPunctuation(t) && stem(folded(t)) == stemText)
                ++forms[k > 0 && isNameLike(t) ? t : folded(t)];
        }
    QString best;
    int bestCount = 0;
    // On equal counts the shorter form wins: "garden" and "gardens" said twice each give "Garden".
    for (auto it = forms.cbegin(); it != forms.cend(); ++it)
        if (it.value() > bestCount || (it.value() == bestCount && it.key().size() < best.size())) {
            best = it.key();
            bestCount = it.value();
        }
    return titleCased(best.isEmpty() ? stemText : best);
}

// The theme's heading: its most distinctive word (said often in it, seldom in
// the other themes), or the pair of adjacent content words that word is
// most often said in.
QString headingFor(const QList<NotePoint> &all, const QList<QList<int>> &groups, qsizetype g) {
    // Counts the themes that hold a stem, not its uses; the set makes repeats within one theme
    // count once.
    QHash<QString, int> inGroups;
    for (const QList<int> &members : groups) {
        QSet<QString> seen;
        for (int i : members)
            for (const QString &s : all[i].stems)
                seen.insert(s);
        for (const QString &s : seen)
            ++inGroups[s];
    }
    QHash<QString, int> tf;
    QHash<QString, int> firstSeen;
    for (int i : groups[g])
        for (const QString &s : all[i].stems) {
            ++tf[s];
            if (!firstSeen.contains(s))
                firstSeen[s] = all[i].order;
        }
    QString best;
    double bestScore = -1;
    for (auto it = tf.cbegin(); it != tf.cend(); ++it) {
        if (!isThemeWord(it.key()))
            continue;
        // With 3 themes, a stem used 4 times here but present in all of them scores 4 × ln 2,
        // about 2.8, and loses to one used 3 times only here, at 3 × ln 4, about 4.2.
        const double score =
            it.value() * std::log(1.0 + double(groups.size()) / inGroups.value(it.key(), 1));
        // Equal scores go to the stem met in the earlier point. The tolerance keeps rounding from
        // hiding a tie, which hash order would then settle.
        if (score > bestScore + 1e-9 ||
            (std::abs(score - bestScore) < 1e-9 && firstSeen[it.key()] < firstSeen[best])) {
            best = it.key();
            bestScore = score;
        }
    }
    if (best.isEmpty())
        return QStringLiteral("Notes");

    // The commonest pair of adjacent content words holding the best word.
    QHash<QString, int> pairs;
    QHash<QString, QString> pairText;
    for (int i : groups[g]) {
        const QStringList &t = all[i].tokens;
        for (qsizetype k = 0; k + 1 < t.size(); ++k) {
            const QString a = folded(t[k]), b = folded(t[k + 1]);
            if (isPunctuation(a) || isPunctuation(b) || isStopword(a) || isStopword(b) ||
                a.size() < 3 || b.size() < 3 || isNumber(a) || isNumber(b))
                continue;
            if (stem(a) != best && stem(b) != best)
                continue;
            // Pairs are counted by stem, so singular and plural uses add up; the text shown is
            // that of the latest use.
            const QString key = stem(a) + QLatin1Char(' ') + stem(b);
            ++pairs[key];
            pairText[key] = titleCased(isNameLike(t[k]) ? t[k] : a) + QLatin1Char(' ') +
                            titleCased(isNameLike(t[k + 1]) ? t[k + 1] : b);
        }
    }
    QString pair;
    int pairCount = 0;
    // Ties go to the alphabetically smaller key, so the choice does not depend on hash order.
    for (auto it = pairs.cbegin(); it != pairs.cend(); ++it)
        if (it.value() > pairCount || (it.value() == pairCount && it.key() < pair)) {
            pair = it.key();
            pairCount = it.value();
        }
    // A pair must occur at least twice and cover half the uses of the best word. If that word is
    // used 5 times, a pair heard 3 times becomes the heading, while one heard twice leaves the
    // single word.
    if (pairCount >= 2 && pairCount * 2 >= tf.value(best))
        return pairText.value(pair);
    return surfaceOf(all, groups[g], best);
}

} // namespace

// Every point lands in exactly one group, with indexes ascending inside a group. An empty list
// gives no groups.
QList<Group> group(const QList<NotePoint> &points) {
    if (points.isEmpty())
        return {};
    const int wanted = themeCount(points.size());

    // 1. Seeds.
    QHash<QString, QList<int>> where;
    QStringList byFirstUse;
    for (qsizetype i = 0; i < points.size(); ++i)
        for (const QString &s : points[i].stems) {
            if (!where.contains(s))
                byFirstUse.append(s);
            where[s].append(int(i));
        }
    QStringList candidates;
    for (const QString &s : byFirstUse)
        if (where[s].size() >= 2 && isThemeWord(s))
            candidates.append(s);
    // The sort must be stable: stems found in equally many points stay in order of first use, and
    // the loop below takes seeds from the front.
    std::stable_sort(candidates.begin(), candidates.end(), [&](const QString &a, const QString &b) {
        return where[a].size() > where[b].size();
    });
    QStringList seeds;
    for (const QString &c : candidates) {
        if (seeds.size() >= wanted)
            break;
        const QSet<int> mine(where[c].begin(), where[c].end());
        bool distinct = true;
        for (const QString &s : seeds) {
            const QSet<int> theirs(where[s].begin(), where[s].end());
            const qsizetype together = QSet<int>(mine).intersect(theirs).size();
            // A candidate is dropped when it shares more than half the points of the rarer stem
            // with a seed already chosen, since both would then describe one theme. For stems in 5
            // and 3 points, sharing 1 is accepted and sharing 2 is not.
            if (together * 2 > std::min(mine.size(), theirs.size()))
                distinct = false;
        }
        if (distinct)
            seeds.append(c);
    }

    QList<QList<int>> groups;
    if (seeds.size() <= 1 || wanted == 1) {
        QList<int> all;
        for (qsizetype i = 0; i < points.size(); ++i)
            all.append(int(i));
        groups.append(all);
    } else {
        // 2. Membership.
        QList<int> owner(points.size(), -1);
        QList<Profile> profiles;
        for (const QString &s : seeds)
            profiles.append(profileOf(points, where[s]));
        // A point that contains seeds can go only to one of their themes, even if another fits
        // better. Among several, the best fit wins and a tie stays with the earlier seed.
        auto seedOf = [&](qsizetype i) {
            int found = -1;
            for (qsizetype s = 0; s < seeds.size(); ++s)
                if (points[i].stems.contains(seeds[s]) &&
                    (found < 0 || fit(points[i], profiles[s]) > fit(points[i], profiles[found])))
                    found = int(s);
            return found;
        };
        // Recomputes every owner from the current profiles, so the profiles must be up to date
        // before each call.
        auto assign = [&]() {
            for (qsizetype i = 0; i < points.size(); ++i) {
                int chosen = seedOf(i);
                if (chosen < 0) {
                    double best = 0;
                    for (qsizetype s = 0; s < seeds.size(); ++s) {
                        const double f = fit(points[i], profiles[s]);
                        if (f > best + 1e-9) {
                            best = f;
                            chosen = int(s);
                        }
                    }
                }
                owner[i] = chosen;
            }
            // A point that shares nothing stays with its neighbour.
            for (qsizetype i = 0; i < points.size(); ++i)
                if (owner[i] < 0 && i > 0)
                    owner[i] = owner[i - 1];
            // After the forward pass only points at the very start can lack an owner; walking
            // backwards hands them the owner of the first point that has one. If no point has one,
            // all go to theme 0.
            for (qsizetype i = points.size() - 1; i >= 0; --i)
                if (owner[i] < 0)
                    owner[i] = i + 1 < points.size() ? owner[i + 1] : 0;
        };
        assign();
        // 3. One pass against the themes as formed.
        auto membersOf = [&](int s) {
            QList<int> m;
            for (qsizetype i = 0; i < points.size(); ++i)
                if (owner[i] == s)
                    m.append(int(i));
            return m;
        };
        for (qsizetype s = 0; s < seeds.size(); ++s)
            profiles[s] = profileOf(points, membersOf(int(s)));
        assign();
        for (qsizetype s = 0; s < seeds.size(); ++s) {
            const QList<int> m = membersOf(int(s));
            // A seed can lose all its points to other themes, and later steps call first() on each
            // group, so empty ones must not get in.
            if (!m.isEmpty())
                groups.append(m);
        }
        // A theme of one point joins its closest theme.
        for (bool changed = true; changed && groups.size() > 1;) {
            changed = false;
            for (qsizetype g = 0; g < groups.size(); ++g) {
                if (groups[g].size() != 1)
                    continue;
                const int lone = groups[g].first();
                // Used when the point shares nothing with any other theme: it joins the preceding
                // one in the list, or the second if it is itself the first. The loop's size check
                // guarantees that a second exists.
                qsizetype target = g == 0 ? 1 : g - 1;
                double best = 0;
                for (qsizetype h = 0; h < groups.size(); ++h) {
                    if (h == g)
                        continue;
                    const double f = fit(points[lone], profileOf(points, groups[h]));
                    if (f > best + 1e-9) {
                        best = f;
                        target = h;
                    }
                }
                groups[target].append(lone);
                std::sort(groups[target].begin(), groups[target].end());
                // Removal shifts the later indexes, so it comes after the append to the target,
                // and the scan then restarts. Each round leaves one theme fewer, so the loop ends.
                groups.removeAt(g);
                changed = true;
                break;
            }
        }
        std::sort(groups.begin(), groups.end(),
                  [](const QList<int> &a, const QList<int> &b) { return a.first() < b.first(); });
    }

    // 4. Headings.
    QList<Group> out;
    QStringList used;
    for (qsizetype g = 0; g < groups.size(); ++g) {
        QString h = headingFor(points, groups, g);
        // Two themes can arrive at the same heading; the later one gets its position, as in "Notes
        // (3)" for the third theme.
        if (used.contains(h, Qt::CaseInsensitive))
            h += QStringLiteral(" (") + QString::number(g + 1) + QLatin1Char(')');
        used.append(h);
        out.append({h, groups[g]});
    }
    return out;
}

// With a single group, the distinctiveness factor is ln 2 for every stem, so the most used theme
// word decides.
QString heading(const QList<NotePoint> &all, const QList<int> &members) {
    return headingFor(all, {members}, 0);
}

// Gives written forms, most used first and ties by first use. The words to skip must be given as
// stems.
QStringList commonWords(const QList<NotePoint> &points, const QSet<QString> &skip) {
    QHash<QString, int> count;
    QStringList byFirstUse;
    QList<int> everyPoint;
    for (qsizetype i = 0; i < points.size(); ++i) {
        everyPoint.append(int(i));
        for (const QString &s : points[i].stems) {
            if (!isThemeWord(s) || skip.contains(s))
                continue;
            if (!count.contains(s))
                byFirstUse.append(s);
            ++count[s];
        }
    }
    std::stable_sort(byFirstUse.begin(), byFirstUse.end(),
                     [&](const QString &a, const QString &b) { return count[a] > count[b]; });
    QStringList words;
    for (const QString &s : byFirstUse)
        words.append(surfaceOf(points, everyPoint, s));
    return words;
}

} // namespace TopicGrouper
