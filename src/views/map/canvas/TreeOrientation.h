#pragma once

#include <QList>
#include <QString>

#include <optional>

// How the mind map's tree is laid out: the root on the left with one column
// per depth, or the root on top with the branches as indented columns.
enum class TreeOrientation { Horizontal, Vertical };

namespace TreeOrientations {

// Both orientations, horizontal first.
QList<TreeOrientation> allCases();
// "horizontal" or "vertical".
QString rawValue(TreeOrientation orientation);
// The orientation of a raw name; none for any other text.
std::optional<TreeOrientation> fromRawValue(const QString &raw);
// The name shown on its button: the raw name capitalised.
QString displayName(TreeOrientation orientation);

// The user's choice, kept under "mapOrientation"; horizontal when absent or
// not one of the two raw names.
TreeOrientation stored();
void store(TreeOrientation orientation);

} // namespace TreeOrientations

size_t qHash(TreeOrientation orientation, size_t seed = 0);
