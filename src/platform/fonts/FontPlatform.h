#pragma once

#include <QFont>
#include <QList>
#include <QString>

#include <optional>

// What the font layer needs of the platform's font machinery. The real one
// is FontLibrary (src/platform/fonts); tests put a fake in its place.
class FontPlatform {
public:
    // One member of a font family. A value the platform could not give is
    // empty.
    struct Member {
        std::optional<QString> postScriptName;
        QString styleName;
        std::optional<int> weightClass; // 0 to 15: 5 regular, 9 bold
        std::optional<int> traits;      // bit 0: italic
    };

    // A font made from a PostScript name, with the PostScript name of the
    // face actually obtained (another one when the platform substituted).
    struct Created {
        QFont font;
        QString postScriptName;
    };

    virtual ~FontPlatform() = default;

    virtual Created createFont(const QString &postScriptName, qreal size) = 0;
    virtual QList<Member> familyMembers(const QString &family) = 0;
    // The font of exactly that PostScript name, or none.
    virtual std::optional<QFont> fontWithName(const QString &postScriptName, qreal size) = 0;
    // The UI toolkit's font looked up by family or face name.
    virtual QFont fontByName(const QString &name, qreal size) = 0;
    virtual QFont systemFont(qreal size) = 0;
    virtual QFont monospacedSystemFont(qreal size, QFont::Weight weight) = 0;
    // Makes a font file available to the process; false when it could not.
    virtual bool registerFontFile(const QString &path) = 0;
};
