#pragma once

#include "platform/fonts/FontPlatform.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The font machinery on Linux: font files registered with Qt's font
// database, and the PostScript names, families and weights that Qt does not
// expose, read from each file's own name and OS/2 tables. Face names are
// looked up through FontAliases. Main thread only.
class FontLibrary : public FontPlatform {
public:
    // What one registered font file provides.
    struct Face {
        QString postScriptName;
        QString family;   // typographic family, else the legacy family
        QString style;    // typographic subfamily, else the legacy subfamily
        QString qtFamily; // the family Qt registered the file under
        int weightClass = 5;
        bool italic = false;
    };

    static FontLibrary &shared();

    // The face described by a font file's tables, or none when they cannot
    // be read.
    static std::optional<Face> readFace(const QByteArray &fontData);
    // One table (tag: four characters, "name") of a TrueType or OpenType
    // file, found through the file's table directory; empty when the file
    // has no such table or is no such file. Read so rather than through a
    // raw font, which sets up a font engine for the file: that cost 20 ms
    // at start-up for the bundled files.
    static QByteArray fontTable(const QByteArray &fontData, const char *tag);
    // The weight class (0 to 15; 5 regular, 9 bold) of a style name such as
    // "SemiBold Italic", or none when the name says nothing of the weight.
    static std::optional<int> weightClassOfStyle(const QString &style);
    // The weight class of an OS/2 weight (100 thin to 900 black).
    static int weightClassOfOs2Weight(int usWeightClass);

    Created createFont(const QString &postScriptName, qreal size) override;
    QList<Member> familyMembers(const QString &family) override;
    std::optional<QFont> fontWithName(const QString &postScriptName, qreal size) override;
    QFont fontByName(const QString &name, qreal size) override;
    QFont systemFont(qreal size) override;
    QFont monospacedSystemFont(qreal size, QFont::Weight weight) override;
    bool registerFontFile(const QString &path) override;

    const QList<Face> &faces() const { return m_faces; }

private:
    const Face *find(const QString &postScriptName) const;
    static QFont fontFor(const Face &face, qreal size);

    QList<Face> m_faces;
};
