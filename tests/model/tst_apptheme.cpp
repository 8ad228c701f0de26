/*
 * Runs loadAppTheme and loadFontStyle against values placed in UserDefaults and checks which theme
 * or font each gives, including the fallback for absent or unknown text. A table row holds one
 * stored value, or none, with the result expected. The store is shared and outlives a single row,
 * so it has to be emptied before each one. A last test takes the font styles through their raw
 * strings and back.
 */
#include "TestMain.h"
#include "model/AppTheme.h"
#include "platform/settings/UserDefaults.h"

class TestAppTheme : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init() before each data row as well as before each test function, so a row
    // that stores nothing really reads an empty store.
    void init() { UserDefaults::shared().clear(); }

    void loadAppTheme_data() {
        QTest::addColumn<QVariant>("stored"); // invalid: absent
        QTest::addColumn<AppTheme>("expected");
        QTest::newRow("absent") << QVariant() << AppTheme::Vintage;
        QTest::newRow("modern") << QVariant(QStringLiteral("modern")) << AppTheme::Modern;
        QTest::newRow("vintage") << QVariant(QStringLiteral("vintage")) << AppTheme::Vintage;
        // Matching is case-sensitive: "Modern" is not "modern" and falls back to Vintage like any
        // unknown text.
        QTest::newRow("capitalised") << QVariant(QStringLiteral("Modern")) << AppTheme::Vintage;
        QTest::newRow("other") << QVariant(QStringLiteral("dark")) << AppTheme::Vintage;
    }
    void loadAppTheme() {
        QFETCH(QVariant, stored);
        QFETCH(AppTheme, expected);
        if (stored.isValid())
            UserDefaults::shared().setValue(QStringLiteral("appTheme"), stored);
        // The :: is needed, as inside the class the bare name finds this slot instead of the
        // function under test.
        QCOMPARE(::loadAppTheme(), expected);
    }

    void loadFontStyle_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<AppTheme>("theme");
        QTest::addColumn<FontStyle>("expected");
        QTest::newRow("vintage absent")
            << "fontStyle" << QVariant() << AppTheme::Vintage << FontStyle::Torino;
        QTest::newRow("modern absent")
            << "fontStyleModern" << QVariant() << AppTheme::Modern << FontStyle::Parma;
        QTest::newRow("bold") << QStringLiteral("fontStyle") << QVariant(QStringLiteral("bold"))
                              << AppTheme::Vintage << FontStyle::Torino;
        QTest::newRow("old modern under modern key")
            << QStringLiteral("fontStyleModern") << QVariant(QStringLiteral("modern"))
            << AppTheme::Modern << FontStyle::Milano;
        // "mono" is read as Genova, although Genova's own raw value is "genova".
        QTest::newRow("mono") << QStringLiteral("fontStyleModern")
                              << QVariant(QStringLiteral("mono")) << AppTheme::Modern
                              << FontStyle::Genova;
        QTest::newRow("named") << QStringLiteral("fontStyle") << QVariant(QStringLiteral("capri"))
                               << AppTheme::Vintage << FontStyle::Capri;
        QTest::newRow("unknown vintage")
            << QStringLiteral("fontStyle") << QVariant(QStringLiteral("Capri")) << AppTheme::Vintage
            << FontStyle::Torino;
        QTest::newRow("unknown modern")
            << QStringLiteral("fontStyleModern") << QVariant(QStringLiteral("x"))
            << AppTheme::Modern << FontStyle::Parma;
        // Modern looks under "fontStyleModern", finds nothing there and gives its own default,
        // Parma.
        QTest::newRow("other theme's key ignored")
            << QStringLiteral("fontStyle") << QVariant(QStringLiteral("capri")) << AppTheme::Modern
            << FontStyle::Parma;
    }
    void loadFontStyle() {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(AppTheme, theme);
        QFETCH(FontStyle, expected);
        if (stored.isValid())
            UserDefaults::shared().setValue(key, stored);
        QCOMPARE(::loadFontStyle(theme), expected);
    }

    void rawValuesRoundTrip() {
        // The cast relies on the enum running from 0 to fontStyleCount - 1 without gaps.
        for (int i = 0; i < fontStyleCount; ++i)
            QCOMPARE(fontStyleFromRawValue(rawValue(FontStyle(i))), FontStyle(i));
        // A round trip would still pass if both directions changed together, so the stored
        // spellings are also fixed here.
        QCOMPARE(rawValue(FontStyle::Milano), QStringLiteral("milano"));
        QCOMPARE(rawValue(FontStyle::Genova), QStringLiteral("genova"));
        QCOMPARE(rawValue(AppTheme::Modern), QStringLiteral("modern"));
    }
};

QUILLORY_TEST_MAIN(TestAppTheme)
#include "tst_apptheme.moc"
