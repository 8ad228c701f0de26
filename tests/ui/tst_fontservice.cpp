/*
 * Checks how FontService turns a style, size and weight into a font, with a fake in place of the
 * system's fonts. A test fills the fake with installed names and families, builds a service on it,
 * asks for fonts and then reads the result and the fake's counters. The fake writes the route
 * taken into the family name of the fonts it returns, so comparing that name shows which lookup
 * answered, and the counters show whether the cache spared a second lookup.
 */
#include "TestMain.h"

#include "ui/theme/FontService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A font machinery with a chosen set of faces and families, counting what
// is asked of it.
class FakePlatform : public FontPlatform {
public:
    QStringList installed; // PostScript names
    QHash<QString, QList<Member>> families;
    QStringList registered;
    // Counts every createFont call, including those for names that are not installed, so a
    // repeated miss would show up too.
    int creations = 0;
    int listings = 0;

    // The family name serves as a label and need not exist on the machine. The size is cut to an
    // integer, not rounded: 13.5 would give 13, so a pixel size of 14 shows that the service
    // rounded before asking.
    static QFont tagged(const QString &name, qreal size) {
        QFont font(name);
        font.setPixelSize(int(size));
        return font;
    }
    // A missing name does not fail here: a substitute comes back under a different PostScript
    // name. The caller can notice the miss only by comparing the returned name with the one it
    // asked for.
    Created createFont(const QString &name, qreal size) override {
        ++creations;
        if (installed.contains(name))
            return {tagged(name, size), name};
        return {tagged(QStringLiteral("Substitute"), size), QStringLiteral("Substitute-Regular")};
    }
    // An unknown family gives an empty list, the same as a family without members.
    QList<Member> familyMembers(const QString &family) override {
        ++listings;
        return families.value(family);
    }
    // Unlike createFont, a miss is reported as no font at all, and the call is not counted.
    std::optional<QFont> fontWithName(const QString &name, qreal size) override {
        if (!installed.contains(name))
            return std::nullopt;
        return tagged(name, size);
    }
    QFont fontByName(const QString &name, qreal size) override {
        return tagged(QStringLiteral("byname:") + name, size);
    }
    QFont systemFont(qreal size) override { return tagged(QStringLiteral("System"), size); }
    // The weight is kept as passed, so a test can see which weight the service really asked for.
    QFont monospacedSystemFont(qreal size, QFont::Weight weight) override {
        QFont font = tagged(QStringLiteral("SystemMono"), size);
        font.setWeight(weight);
        return font;
    }
    // The path is recorded in call order and the file is never opened, so empty files are enough
    // for the tests.
    bool registerFontFile(const QString &path) override {
        registered.append(path);
        return true;
    }
};

// Traits default to 0, an upright face; passing std::nullopt stands for a face that reports none.
// The name is always set, so the row for a missing name builds its member by hand.
FontPlatform::Member member(const QString &name, std::optional<int> weight,
                            std::optional<int> traits = 0) {
    return {name, QString(), weight, traits};
}

} // namespace

class TestFontService : public QObject {
    Q_OBJECT
private slots:
    void finalSizes_data() {
        QTest::addColumn<FontStyle>("style");
        QTest::addColumn<qreal>("size");
        QTest::addColumn<qreal>("expected");
        QTest::newRow("genova 15") << FontStyle::Genova << 15.0 << 14.0; // 13.5, half to even
        QTest::newRow("genova 25") << FontStyle::Genova << 25.0 << 22.0; // 22.5, half to even
        QTest::newRow("genova 13") << FontStyle::Genova << 13.0 << 12.0; // 11.7
        // Milano sizes are rounded without scaling, while Genova's are first taken times 0.9. The
        // halves come in two kinds because 13.5 gives 14 under plain rounding up as well; only
        // 22.5 giving 22 proves half to even.
        QTest::newRow("scaled size") << FontStyle::Milano << 19.55 << 20.0;
        QTest::newRow("half, odd below") << FontStyle::Milano << 13.5 << 14.0;
        QTest::newRow("half, even below") << FontStyle::Milano << 22.5 << 22.0;
    }
    void finalSizes() {
        QFETCH(FontStyle, style);
        QFETCH(qreal, size);
        QFETCH(qreal, expected);
        QCOMPARE(FontService::finalSize(style, size), expected);
    }

    void genovaIsTheLightMonospacedSystemFontAndNotCached() {
        FakePlatform platform;
        FontService service(platform);
        // Bold is asked for on purpose: the Light weight checked below shows that this style
        // ignores the requested weight.
        const QFont font = service.themeFont(FontStyle::Genova, 15, QFont::Bold);
        QCOMPARE(font.family(), QStringLiteral("SystemMono"));
        QCOMPARE(font.pixelSize(), 14);
        QCOMPARE(font.weight(), QFont::Light);
        QCOMPARE(service.themeFont(FontStyle::Genova, 25, QFont::Normal).pixelSize(), 22);
        QCOMPARE(service.themeFont(FontStyle::Genova, 13, QFont::Normal).pixelSize(), 12);
        // Still zero after three requests at three sizes.
        QCOMPARE(service.cachedCount(), 0);
    }

    void staticFaceIsCachedBySizeAlone() {
        FakePlatform platform;
        platform.installed = {QStringLiteral("InterTight-Regular")};
        FontService service(platform);
        const QFont bold = service.themeFont(FontStyle::Milano, 13, QFont::Bold);
        const QFont regular = service.themeFont(FontStyle::Milano, 13, QFont::Normal);
        QCOMPARE(bold, regular);
        QCOMPARE(bold.family(), QStringLiteral("InterTight-Regular"));
        // One creation for two requests: the second weight was answered from the entry the first
        // one made.
        QCOMPARE(platform.creations, 1);
        QCOMPARE(service.cachedCount(), 1);
        // The key holds the face name and the size with one decimal, and the Bold passed in leaves
        // no trace in it. That is what lets all weights of a static face share an entry.
        QCOMPARE(FontService::cacheKey(fontFace(FontStyle::Milano), QFont::Bold, 13),
                 QStringLiteral("InterTight-Regular|13.0"));
    }

    void familyIsCachedPerWeight() {
        FakePlatform platform;
        platform.installed = {QStringLiteral("Fut-Book"), QStringLiteral("Fut-Bold")};
        // Member weights use the scale of weightClass: Normal maps to 5 and Bold to 9, so each
        // request has an exact match.
        platform.families.insert(QStringLiteral("Futura"), {member(QStringLiteral("Fut-Book"), 5),
                                                            member(QStringLiteral("Fut-Bold"), 9)});
        FontService service(platform);
        const QFont bold = service.themeFont(FontStyle::Torino, 13, QFont::Bold);
        const QFont regular = service.themeFont(FontStyle::Torino, 13, QFont::Normal);
        QCOMPARE(bold.family(), QStringLiteral("Fut-Bold"));
        QCOMPARE(regular.family(), QStringLiteral("Fut-Book"));
        QCOMPARE(service.cachedCount(), 2);
        QVERIFY(FontService::cacheKey(fontFace(FontStyle::Torino), QFont::Bold, 13) !=
                FontService::cacheKey(fontFace(FontStyle::Torino), QFont::Normal, 13));
        // Repeats the first request. The family was listed once for each of the two weights, and a
        // third listing would mean the cache was missed.
        service.themeFont(FontStyle::Torino, 13, QFont::Bold);
        QCOMPARE(platform.listings, 2);
    }

    void missingFaceFallsBackAndTheFallbackIsCached() {
        FakePlatform platform;
        FontService service(platform);
        // Nothing is installed, so createFont hands back its substitute. The service must refuse
        // it and take the system font, which keeps its normal weight although Bold was asked for.
        const QFont font = service.themeFont(FontStyle::Milano, 17, QFont::Bold);
        QCOMPARE(font.family(), QStringLiteral("System"));
        QCOMPARE(font.pixelSize(), 17);
        QCOMPARE(font.weight(), QFont::Normal);
        QCOMPARE(service.themeFont(FontStyle::Milano, 17, QFont::Bold), font);
        // The failed attempt counts as a creation, so a count of one after two requests shows that
        // the fallback itself was cached.
        QCOMPARE(platform.creations, 1);
    }

    void familyWithoutMembersUsesTheFontByName() {
        FakePlatform platform;
        FontService service(platform);
        // The fake knows no families, so the member list is empty and the service asks for the
        // family's own name instead.
        const QFont font = service.themeFont(FontStyle::Como, 12, QFont::Normal);
        QCOMPARE(font.family(), QStringLiteral("byname:Switzer Variable"));
        QCOMPARE(font.pixelSize(), 12);
    }

    void weightClasses_data() {
        QTest::addColumn<int>("weight");
        QTest::addColumn<int>("expected");
        QTest::newRow("thin") << int(QFont::Thin) << 3;
        QTest::newRow("ultra-light") << int(QFont::ExtraLight) << 3;
        QTest::newRow("light") << int(QFont::Light) << 3;
        QTest::newRow("regular") << int(QFont::Normal) << 5;
        QTest::newRow("medium") << int(QFont::Medium) << 6;
        QTest::newRow("semibold") << int(QFont::DemiBold) << 8;
        QTest::newRow("bold") << int(QFont::Bold) << 9;
        QTest::newRow("heavy") << int(QFont::ExtraBold) << 9;
        QTest::newRow("black") << int(QFont::Black) << 9;
        // 450 lies between Normal at 400 and Medium at 500 and takes the class of the lower one.
        QTest::newRow("in between") << 450 << 5;
    }
    void weightClasses() {
        QFETCH(int, weight);
        QFETCH(int, expected);
        QCOMPARE(FontService::weightClass(QFont::Weight(weight)), expected);
    }

    void variableFontChoice_data() {
        using Members = QList<FontPlatform::Member>;
        QTest::addColumn<Members>("members");
        QTest::addColumn<int>("weight");
        QTest::addColumn<QString>("expected"); // empty: none
        // Normal is class 5, so 4 and 6 are both one step away and the heavier wins.
        QTest::newRow("tie goes to the heavier")
            << Members{member(QStringLiteral("W4"), 4), member(QStringLiteral("W6"), 6)}
            << int(QFont::Normal) << QStringLiteral("W6");
        // Medium is class 6: W7 is one step away and W3 three.
        QTest::newRow("nearest wins")
            << Members{member(QStringLiteral("W3"), 3), member(QStringLiteral("W7"), 7)}
            << int(QFont::Medium) << QStringLiteral("W7");
        QTest::newRow("equal weights keep the earlier")
            << Members{member(QStringLiteral("A5"), 5), member(QStringLiteral("B5"), 5)}
            << int(QFont::Normal) << QStringLiteral("A5");
        // Bold is class 9, which Italic9 matches exactly, yet the upright face six steps away is
        // chosen: slant is decided before weight.
        QTest::newRow("italics only when nothing else")
            << Members{member(QStringLiteral("Italic9"), 9, 1),
                       member(QStringLiteral("Upright3"), 3)}
            << int(QFont::Bold) << "Upright3";
        QTest::newRow("only italics") << Members{member(QStringLiteral("Italic3"), 3, 1),
                                                 member(QStringLiteral("Italic9"), 9, 3)}
                                      << int(QFont::Bold) << "Italic9";
        QTest::newRow("missing traits count as upright")
            << Members{member(QStringLiteral("NoTraits"), 9, std::nullopt)} << int(QFont::Bold)
            << QStringLiteral("NoTraits");
        // A missing weight is read as 5, an exact match for Normal, while W3 is two steps off.
        QTest::newRow("missing weight counts as regular")
            << Members{member(QStringLiteral("Unknown"), std::nullopt),
                       member(QStringLiteral("W3"), 3)}
            << int(QFont::Normal) << "Unknown";
        QTest::newRow("no members") << Members{} << int(QFont::Normal) << "";
        QTest::newRow("name missing")
            << Members{{std::nullopt, QString(), 5, 0}} << int(QFont::Normal) << "";
        QTest::newRow("name gives no font") << Members{member(QStringLiteral("NotInstalled"), 5)}
                                            << int(QFont::Normal) << QStringLiteral("");
    }
    void variableFontChoice() {
        QFETCH(QList<FontPlatform::Member>, members);
        QFETCH(int, weight);
        QFETCH(QString, expected);
        FakePlatform platform;
        for (const auto &m : members) {
            // Every named member is installed except NotInstalled, so that one is chosen from the
            // family but yields no font by its name.
            if (m.postScriptName && *m.postScriptName != QLatin1String("NotInstalled"))
                platform.installed.append(*m.postScriptName);
        }
        platform.families.insert(QStringLiteral("Fam"), members);
        FontService service(platform);
        const auto font = service.variableFont(QStringLiteral("Fam"), QFont::Weight(weight), 13);
        QCOMPARE(font.has_value(), !expected.isEmpty());
        if (font) {
            QCOMPARE(font->family(), expected);
            QCOMPARE(font->pixelSize(), 13);
        }
    }

    void registerFontsLooksInTheTopAndFontsFoldersOnce() {
        QTemporaryDir root;
        QDir dir(root.path());
        QVERIFY(dir.mkdir(QStringLiteral("Fonts")));
        for (const QString &name :
             {QStringLiteral("a.otf"), QStringLiteral("b.ttf"), QStringLiteral("Fonts/c.ttf"),
              QStringLiteral("Fonts/d.otf"), QStringLiteral("notes.txt")}) {
            // Opening for writing is enough to create the file, which stays empty.
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // The same file reached through a second name is one location.
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("b.ttf")),
                            dir.filePath(QStringLiteral("Fonts/e.ttf"))));
        FakePlatform platform;
        FontService service(platform);
        service.registerFonts(root.path());
        QStringList names;
        for (const QString &path : platform.registered)
            names.append(QDir(root.path()).relativeFilePath(path));
        // The order matters: the top folder comes before Fonts, and within each folder the ttf
        // files before the otf files. The text file is passed over, and Fonts/e.ttf is absent
        // because it leads to b.ttf, already registered.
        QCOMPARE(names,
                 (QStringList{QStringLiteral("b.ttf"), QStringLiteral("a.otf"),
                              QStringLiteral("Fonts/c.ttf"), QStringLiteral("Fonts/d.otf")}));

        // A folder with no font files and no Fonts subfolder registers nothing.
        FakePlatform none;
        FontService empty(none);
        QTemporaryDir bare;
        empty.registerFonts(bare.path());
        QVERIFY(none.registered.isEmpty());
    }
};

QUILLORY_TEST_MAIN(TestFontService)
#include "tst_fontservice.moc"
