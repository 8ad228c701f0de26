/*
 * Names are swapped by a single lookup in one constant table that holds PostScript names and
 * family names side by side.
 */
#include "platform/fonts/FontAliases.h"

#include <QHash>

namespace FontAliases {

QString standIn(const QString &faceName) {
    // Built on the first call and kept. A key is the whole name, case and spaces included, so
    // "Futura" does not catch "Futura-Bold".
    static const QHash<QString, QString> table{
        // static faces, by PostScript name
        {QStringLiteral("InterTight-Regular"), QStringLiteral("Inter-Regular")},
        {QStringLiteral("HelveticaNeue-Light"), QStringLiteral("Roboto-Light")},
        {QStringLiteral("Ronzino-Regular"), QStringLiteral("Cabin-Regular")},
        {QStringLiteral("LinearGrotesk-Light"), QStringLiteral("OpenSans-Light")},
        {QStringLiteral("Advercase-Regular"), QStringLiteral("Vollkorn-Regular")},
        {QStringLiteral("KMR-Waldenburg-Normal"), QStringLiteral("Karla-Regular")},
        {QStringLiteral("StackSansText-ExtraLight"), QStringLiteral("Inter-ExtraLight")},
        {QStringLiteral("GoogleSans-Regular"), QStringLiteral("Cantarell-Regular")},
        {QStringLiteral("Gambarino-Regular"), QStringLiteral("EBGaramond12-Regular")},
        {QStringLiteral("Outfit-Regular"), QStringLiteral("Quicksand-Regular")},
        // families
        {QStringLiteral("Futura"), QStringLiteral("League Spartan")},
        {QStringLiteral("Switzer Variable"), QStringLiteral("Lato")},
        {QStringLiteral("Clash Grotesk Variable"), QStringLiteral("Manrope")},
        {QStringLiteral("Satoshi Variable"), QStringLiteral("Sora")},
    };
    return table.value(faceName, faceName);
}

QString monospacedFamily() {
    return QStringLiteral("JetBrains Mono");
}

} // namespace FontAliases
