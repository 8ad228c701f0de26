/*
 * Each font file serves twice: its own tables are parsed here for names, weight and slant, and Qt
 * gets the same bytes to draw with. registerFontFile() joins the two in a Face, whose qtFamily is
 * the name Qt knows it by, and appends it to m_faces. Lookups by PostScript name or family members
 * search that list, so a file has to be registered before its face is found. They accept a name as
 * given or as FontAliases swaps it.
 */
#include "platform/fonts/FontLibrary.h"

#include "platform/fonts/FontAliases.h"

#include <QFile>
#include <QFontDatabase>
#include <QResource>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A read past either end gives 0 instead of failing, so a missing table shows zero counts and the
// loops over it do not run.
quint16 u16(const QByteArray &data, qsizetype at) {
    if (at < 0 || at + 2 > data.size())
        return 0;
    return qFromBigEndian<quint16>(data.constData() + at);
}

quint32 u32(const QByteArray &data, qsizetype at) {
    if (at < 0 || at + 4 > data.size())
        return 0;
    return qFromBigEndian<quint32>(data.constData() + at);
}

// The best English text of one name id: Windows Unicode first, then Mac
// Roman.
QString nameRecord(const QByteArray &table, int wantedId) {
    const int count = u16(table, 2);
    const int storage = u16(table, 4);
    QString mac;
    for (int i = 0; i < count; ++i) {
        const qsizetype record = 6 + qsizetype(i) * 12;
        if (record + 12 > table.size())
            break;
        const int platform = u16(table, record);
        const int encoding = u16(table, record + 2);
        const int language = u16(table, record + 4);
        const int nameId = u16(table, record + 6);
        const int length = u16(table, record + 8);
        const qsizetype offset = storage + qsizetype(u16(table, record + 10));
        // A record whose text would run past the table is passed over, and the search goes on with
        // the next.
        if (nameId != wantedId || offset + length > table.size())
            continue;
        const char *bytes = table.constData() + offset;
        if (platform == 3 && (encoding == 1 || encoding == 10) && language == 0x409) {
            QString text;
            // The text is big-endian UTF-16, one unit per two bytes; an odd last byte is left out.
            for (int j = 0; j + 1 < length; j += 2)
                text.append(QChar(qFromBigEndian<quint16>(bytes + j)));
            return text;
        }
        // Kept aside, not returned, because a Windows record may still follow.
        if (platform == 1 && encoding == 0 && language == 0 && mac.isEmpty())
            mac = QString::fromLatin1(bytes, length);
    }
    return mac;
}

} // namespace

FontLibrary &FontLibrary::shared() {
    static FontLibrary library;
    return library;
}

std::optional<int> FontLibrary::weightClassOfStyle(const QString &style) {
    // "Semi Bold", "semi-bold" and "Semi_Bold" all become "semibold" and give 8.
    QString s = style.toLower();
    s.remove(QLatin1Char(' '));
    s.remove(QLatin1Char('-'));
    s.remove(QLatin1Char('_'));
    // Longer words first, so that "semibold" is not read as "bold".
    static const std::pair<const char *, int> words[] = {
        {"extrablack", 13}, {"ultrablack", 13}, {"extralight", 2}, {"ultralight", 2},
        {"extrabold", 10},  {"ultrabold", 10},  {"semibold", 8},   {"demibold", 7},
        {"hairline", 1},    {"thin", 1},        {"light", 3},      {"book", 4},
        {"regular", 5},     {"normal", 5},      {"roman", 5},      {"medium", 6},
        {"demi", 7},        {"bold", 9},        {"heavy", 11},     {"black", 12},
    };
    for (const auto &[word, weight] : words) {
        if (s.contains(QLatin1String(word)))
            return weight;
    }
    return std::nullopt;
}

int FontLibrary::weightClassOfOs2Weight(int usWeightClass) {
    // 100 thin … 900 black on the same scale as weightClassOfStyle.
    static const int classes[] = {1, 2, 3, 5, 6, 8, 9, 10, 12};
    // Rounded to the nearest hundred and held to 1 to 9: 350 gives step 4 and class 5, 1000 gives
    // step 9 and class 12.
    const int step = std::clamp(int(std::lround(usWeightClass / 100.0)), 1, 9);
    return classes[step - 1];
}

// Gives the empty array for a missing table, a damaged directory or an unknown file kind; a font
// collection, which starts with "ttcf", is among the latter.
QByteArray FontLibrary::fontTable(const QByteArray &fontData, const char *tag) {
    const quint32 version = u32(fontData, 0);
    if (version != 0x00010000 && version != 0x4F54544F /* OTTO */ &&
        version != 0x74727565 /* true */)
        return {};
    // The comparison below reads four bytes of the tag, whatever its length.
    if (std::strlen(tag) != 4)
        return {};
    const int count = u16(fontData, 4);
    for (int i = 0; i < count; ++i) {
        const qsizetype record = 12 + qsizetype(i) * 16;
        if (record + 16 > fontData.size())
            return {};
        if (std::memcmp(fontData.constData() + record, tag, 4) != 0)
            continue;
        const qsizetype offset = u32(fontData, record + 8);
        const qsizetype length = u32(fontData, record + 12);
        if (offset + length > fontData.size())
            return {};
        return fontData.mid(offset, length);
    }
    return {};
}

std::optional<FontLibrary::Face> FontLibrary::readFace(const QByteArray &fontData) {
    const QByteArray names = fontTable(fontData, "name");
    if (names.isEmpty())
        return std::nullopt;
    Face face;
    face.postScriptName = nameRecord(names, 6);
    // Ids 16 and 17 hold the full family and style. Ids 1 and 2 may split a large family into
    // small groups, "Inter Light" with "Regular" for instance, so they serve only where the others
    // are missing.
    face.family = nameRecord(names, 16);
    if (face.family.isEmpty())
        face.family = nameRecord(names, 1);
    face.style = nameRecord(names, 17);
    if (face.style.isEmpty())
        face.style = nameRecord(names, 2);
    if (face.postScriptName.isEmpty() || face.family.isEmpty())
        return std::nullopt;
    const QByteArray os2 = fontTable(fontData, "OS/2");
    const int usWeight = u16(os2, 4);
    const int fsSelection = u16(os2, 62);
    // A weight word in the style wins over the OS/2 number. "Italic" has none, so a number of 700
    // gives class 9; without a number either, the face counts as regular, 5.
    face.weightClass = weightClassOfStyle(face.style)
                           .value_or(usWeight > 0 ? weightClassOfOs2Weight(usWeight) : 5);
    face.italic = (os2.size() >= 64 && (fsSelection & 1)) ||
                  face.style.contains(QLatin1String("Italic"), Qt::CaseInsensitive) ||
                  face.style.contains(QLatin1String("Oblique"), Qt::CaseInsensitive);
    return face;
}

const FontLibrary::Face *FontLibrary::find(const QString &postScriptName) const {
    for (const QString &name : {postScriptName, FontAliases::standIn(postScriptName)}) {
        for (const Face &face : m_faces) {
            if (face.postScriptName == name)
                return &face;
        }
    }
    return nullptr;
}

QFont FontLibrary::fontFor(const Face &face, qreal size) {
    QFont font;
    font.setFamilies({face.qtFamily});
    font.setStyleName(face.style);
    font.setItalic(face.italic);
    // Qt takes whole pixels above zero only: 12.5 becomes 13, and 0.3 would round to 0 but becomes
    // 1.
    font.setPixelSize(qMax(1, int(std::lround(size))));
    return font;
}

FontPlatform::Created FontLibrary::createFont(const QString &postScriptName, qreal size) {
    if (const Face *face = find(postScriptName))
        return {fontFor(*face, size), postScriptName};
    // Like the platform, hand back another face when the one asked for is
    // not there; its name tells the caller.
    return {systemFont(size), QString()};
}

QList<FontPlatform::Member> FontLibrary::familyMembers(const QString &family) {
    const QString wanted = FontAliases::standIn(family);
    QList<const Face *> found;
    for (const Face &face : m_faces) {
        if (face.family == wanted || face.family == family)
            found.append(&face);
    }
    // Stable, so faces of equal weight, such as an upright and its italic, stay in the order they
    // were registered.
    std::stable_sort(found.begin(), found.end(),
                     [](const Face *a, const Face *b) { return a->weightClass < b->weightClass; });
    QList<Member> members;
    for (const Face *face : found)
        members.append(
            {face->postScriptName, face->style, face->weightClass, face->italic ? 1 : 0});
    return members;
}

std::optional<QFont> FontLibrary::fontWithName(const QString &postScriptName, qreal size) {
    if (const Face *face = find(postScriptName))
        return fontFor(*face, size);
    return std::nullopt;
}

QFont FontLibrary::fontByName(const QString &name, qreal size) {
    // Goes straight to Qt's own matching without m_faces, so a family name works here, and an
    // unknown one still gives some font.
    QFont font(FontAliases::standIn(name));
    font.setPixelSize(qMax(1, int(std::lround(size))));
    return font;
}

QFont FontLibrary::systemFont(qreal size) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(qMax(1, int(std::lround(size))));
    // The desktop's font may be set bold or italic; only its family should come through.
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

QFont FontLibrary::monospacedSystemFont(qreal size, QFont::Weight weight) {
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    QFont font;
    // Tried in order: the bundled family, then the system's fixed one; the style hint helps Qt
    // choose if neither is there.
    font.setFamilies({FontAliases::monospacedFamily(), fixed.family()});
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setWeight(weight);
    font.setPixelSize(qMax(1, int(std::lround(size))));
    return font;
}

namespace {

// A font file among the resources is used where it lies, when it is stored
// uncompressed, rather than copied: a copy of the bundled fonts is 9 MB of
// memory, and only the tables a face is drawn with need reading.
std::optional<QByteArray> fontFileData(const QString &path) {
    const QResource resource(path);
    // The array only points at the resource's bytes, so the resource must stay registered while
    // the array or a font made from it is in use.
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression)
        return QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()),
                                       resource.size());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace

bool FontLibrary::registerFontFile(const QString &path) {
    const std::optional<QByteArray> read = fontFileData(path);
    if (!read)
        return false;
    const QByteArray &data = *read;
    const std::optional<Face> face = readFace(data);
    // A second file with a face that is already there adds nothing.
    if (face && std::any_of(m_faces.cbegin(), m_faces.cend(), [&](const Face &known) {
            return known.postScriptName == face->postScriptName;
        }))
        return false;
    const int id = QFontDatabase::addApplicationFontFromData(data);
    if (id < 0)
        return false;
    // A file whose names could not be read is still given to Qt and counts as registered, but
    // find() and familyMembers() do not know it.
    if (face) {
        Face registered = *face;
        // Qt may report another family name than the one parsed, and fontFor() has to ask by Qt's;
        // the parsed one fills in if Qt lists none.
        registered.qtFamily = QFontDatabase::applicationFontFamilies(id).value(0, face->family);
        m_faces.append(registered);
    }
    return true;
}
