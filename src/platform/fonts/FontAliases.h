#pragma once

#include <QString>

// The faces the font styles name are not ours to ship. Each name (a
// PostScript name or a family name) stands for a freely licensed face that
// is bundled with the application; the font layer looks names up through
// this table, so the styles keep their names, cache keys and fallbacks.
namespace FontAliases {

// The bundled stand-in for a face name, or the name itself when it has none.
QString standIn(const QString &faceName);

// The family that serves as the system's monospaced design.
QString monospacedFamily();

} // namespace FontAliases
