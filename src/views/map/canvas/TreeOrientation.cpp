/*
 * Turns the two orientations into text and back; rawValue is the single table behind the parsing,
 * the button name, the stored setting and the hash.
 */
#include "views/map/canvas/TreeOrientation.h"

#include "model/AppSettings.h"

#include <QHashFunctions>

namespace TreeOrientations {

QList<TreeOrientation> allCases() {
    return {TreeOrientation::Horizontal, TreeOrientation::Vertical};
}

QString rawValue(TreeOrientation orientation) {
    return orientation == TreeOrientation::Vertical ? QStringLiteral("vertical")
                                                    : QStringLiteral("horizontal");
}

std::optional<TreeOrientation> fromRawValue(const QString &raw) {
    // Compares with rawValue's own output, so both directions agree; the match is case-sensitive,
    // and "Vertical" gives none.
    for (TreeOrientation orientation : allCases()) {
        if (raw == rawValue(orientation))
            return orientation;
    }
    return std::nullopt;
}

QString displayName(TreeOrientation orientation) {
    const QString raw = rawValue(orientation);
    return raw.left(1).toUpper() + raw.mid(1);
}

TreeOrientation stored() {
    return fromRawValue(AppSettings::shared().mapOrientation())
        .value_or(TreeOrientation::Horizontal);
}

void store(TreeOrientation orientation) {
    AppSettings::shared().setMapOrientation(rawValue(orientation));
}

} // namespace TreeOrientations

// Equal orientations have equal raw names, hence equal hashes for the same seed.
size_t qHash(TreeOrientation orientation, size_t seed) {
    return qHash(TreeOrientations::rawValue(orientation), seed);
}
