/*
 * Checks the FilePicker model on its own, then the QML dialog built on it, then which platform
 * theme DesktopFileDialog chooses. The model tests share a temporary home folder filled once at
 * the start, and go through clicks, typed paths and double clicks to the URLs that open() or
 * activate() returns. The dialog test drives a real window with mouse and keys and reads the
 * picked signal. The theme tests change environment variables of the whole process and put them
 * back.
 */
#include "TestMain.h"

#include "platform/windowing/DesktopFileDialog.h"
#include "views/home/FilePicker.h"

#include <QDir>
#include <QFile>
#include <QJSValue>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

#include <optional>

// The import dialog the home screen shows where the desktop has none of its
// own: it starts in the home folder, lists folders and the files Import
// takes, picks several files, and reads a typed path.
class TestFilePicker : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;

    // An empty name gives the home folder itself; any other name is joined to it without a check
    // that the file exists, which the row for a missing file needs.
    QString home(const QString &name = QString()) const {
        return name.isEmpty() ? m_home.path() : m_home.filePath(name);
    }
    // Reads the selection through the model's roles, from the first row down, so the names come in
    // the order of the list and not of the clicks.
    static QStringList selected(const FilePicker &picker) {
        QStringList names;
        for (int row = 0; row < picker.rowCount(); ++row) {
            const QModelIndex index = picker.index(row);
            if (index.data(FilePicker::SelectedRole).toBool())
                names.append(index.data(FilePicker::NameRole).toString());
        }
        return names;
    }
    static QStringList names(const FilePicker &picker) {
        QStringList names;
        for (int row = 0; row < picker.rowCount(); ++row)
            names.append(picker.index(row).data(FilePicker::NameRole).toString());
        return names;
    }
    // The files a picked signal carried.
    static QList<QUrl> urlsOf(const QList<QVariant> &arguments) {
        // A list sent by a QML signal can arrive as a QJSValue wrapping a JavaScript array;
        // toVariant() unwraps it so that toList() below works for both forms.
        QVariant value = arguments.constFirst();
        if (value.userType() == qMetaTypeId<QJSValue>())
            value = value.value<QJSValue>().toVariant();
        QList<QUrl> urls;
        for (const QVariant &url : value.toList())
            urls.append(url.toUrl());
        return urls;
    }
    // Depth first through the visual children, since items a view creates need not be QObject
    // children of the item they show in. Returns null when nothing has the name, which lets the
    // caller try again.
    static QQuickItem *find(QQuickItem *root, const QString &name) {
        if (root->objectName() == name)
            return root;
        for (QQuickItem *child : root->childItems())
            if (QQuickItem *found = find(child, name))
                return found;
        return nullptr;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_home.isValid());
        // Has to come before the first FilePicker is made, as the picker starts in the folder HOME
        // names.
        qputenv("HOME", m_home.path().toUtf8());
        // The folder must exist before the loop can create Talks/c.mp3 in it.
        QVERIFY(QDir(home()).mkpath(QStringLiteral("Talks")));
        // The files are empty, as the tests need just their names. They are made out of order, and
        // with a text file and a hidden one, so that the listing has something to sort and to
        // leave out.
        for (const char *name : {"b.m4a", "a.wav", "notes.txt", ".hidden.wav", "Talks/c.mp3"}) {
            QFile file(home(QLatin1String(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }

    void startsAtHomeWithFoldersThenImportableFiles() {
        FilePicker picker;
        QCOMPARE(picker.folder(), QDir(home()).absolutePath());
        QCOMPARE(names(picker), (QStringList{QStringLiteral("Talks"), QStringLiteral("a.wav"),
                                             QStringLiteral("b.m4a")}));
        QVERIFY(!picker.canOpen());
    }

    // Clicks as rows and modifiers, and the files selected afterwards
    // (rows: 0 Talks, 1 a.wav, 2 b.m4a).
    void clicksSelect_data() {
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QList<int>>("modifiers");
        QTest::addColumn<QStringList>("chosen");
        // Plain ints, because the column holds QList<int> and click() is handed the modifiers in
        // that form.
        const int none = Qt::NoModifier, ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
        QTest::newRow("one") << QList<int>{1} << QList<int>{none}
                             << QStringList{QStringLiteral("a.wav")};
        QTest::newRow("another replaces it")
            << QList<int>{1, 2} << QList<int>{none, none} << QStringList{QStringLiteral("b.m4a")};
        QTest::newRow("ctrl adds") << QList<int>{1, 2} << QList<int>{none, ctrl}
                                   << QStringList{QStringLiteral("a.wav"), QStringLiteral("b.m4a")};
        // Row 1 selects a.wav, Ctrl on row 2 adds b.m4a, and Ctrl on row 1 again takes a.wav out,
        // leaving b.m4a.
        QTest::newRow("ctrl again removes") << QList<int>{1, 2, 1} << QList<int>{none, ctrl, ctrl}
                                            << QStringList{QStringLiteral("b.m4a")};
        // The first click on row 0 selects nothing but still marks where the range begins; Shift
        // on row 2 then covers rows 0 to 2, less the folder.
        QTest::newRow("shift takes the range, not the folder")
            << QList<int>{0, 2} << QList<int>{none, shift}
            << QStringList{QStringLiteral("a.wav"), QStringLiteral("b.m4a")};
        // The plain click on the folder also drops a.wav, which the first click had selected.
        QTest::newRow("a folder is not chosen")
            << QList<int>{1, 0} << QList<int>{none, none} << QStringList{};
    }
    void clicksSelect() {
        QFETCH(QList<int>, rows);
        QFETCH(QList<int>, modifiers);
        QFETCH(QStringList, chosen);
        FilePicker picker;
        for (qsizetype i = 0; i < rows.size(); ++i)
            picker.click(rows[i], modifiers[i]);
        QCOMPARE(selected(picker), chosen);
        QCOMPARE(picker.canOpen(), !chosen.isEmpty());
        QList<QUrl> urls;
        for (const QString &name : chosen)
            urls.append(QUrl::fromLocalFile(home(name)));
        // Order matters here: open() returns the URLs from the top of the list down, and an empty
        // list when nothing is selected.
        QCOMPARE(picker.open(), urls);
    }

    // What Open does with a typed path: a folder opens, a file is chosen,
    // a missing one is a problem.
    void typedPath_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("folder"); // relative to home
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<bool>("problem");
        QTest::newRow("home shorthand") << "~/Talks"
                                        << "Talks" << QStringList{} << false;
        QTest::newRow("relative folder") << "Talks/"
                                         << "Talks" << QStringList{} << false;
        QTest::newRow("file") << "a.wav" << QStringLiteral("")
                              << QStringList{QStringLiteral("a.wav")} << false;
        // The spaces around the path are dropped. The folder column stays empty because choosing a
        // file inside Talks does not move the picker there.
        QTest::newRow("file in a folder") << " Talks/c.mp3 " << QStringLiteral("")
                                          << QStringList{QStringLiteral("Talks/c.mp3")} << false;
        QTest::newRow("missing") << "gone.wav"
                                 << "" << QStringList{} << true;
    }
    void typedPath() {
        QFETCH(QString, typed);
        QFETCH(QString, folder);
        QFETCH(QStringList, chosen);
        QFETCH(bool, problem);
        FilePicker picker;
        picker.setPathText(typed);
        // Typed text alone enables Open, even for "gone.wav"; whether the path leads anywhere is
        // found out by open().
        QVERIFY(picker.canOpen());
        QList<QUrl> urls;
        for (const QString &name : chosen)
            urls.append(QUrl::fromLocalFile(home(name)));
        // Must run before the two checks below, which look at the folder and the problem that
        // open() leaves behind.
        QCOMPARE(picker.open(), urls);
        QCOMPARE(picker.folder(), QDir(home(folder)).absolutePath());
        QCOMPARE(!picker.problem().isEmpty(), problem);
    }

    void doubleClickOpensAFolderAndUpComesBack() {
        FilePicker picker;
        // Entering a folder returns no URLs and replaces the rows, so the same call on row 0
        // further down means c.mp3 and returns its URL.
        QCOMPARE(picker.activate(0), QList<QUrl>{});
        QCOMPARE(names(picker), QStringList{QStringLiteral("c.mp3")});
        QCOMPARE(picker.activate(0),
                 QList<QUrl>{QUrl::fromLocalFile(home(QStringLiteral("Talks/c.mp3")))});
        picker.goUp();
        QCOMPARE(picker.folder(), QDir(home()).absolutePath());
    }

    // The dialog itself, with mouse clicks and keys: two files picked with
    // Ctrl, then a file typed into the path field.
    void dialogPicksSeveralFiles() {
        QQmlEngine engine;
        // The Quillory QML module is compiled into the resources, and the engine finds it there by
        // this path.
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        // The alias is how the test gets at the dialog, which is not looked up as a visual item.
        // The outer Item has a size so that the dialog has room to lay itself out.
        component.setData("import QtQuick\nimport Quillory\n"
                          "Item { width: 800; height: 600\n"
                          "  property alias dialog: d\n"
                          "  FilePickerDialog { id: d } }",
                          QUrl());
        std::unique_ptr<QObject> made(component.create());
        QVERIFY2(made, qPrintable(component.errorString()));
        auto *root = qobject_cast<QQuickItem *>(made.get());
        QQuickWindow window;
        window.resize(800, 600);
        // Sets the visual parent only: the root still belongs to "made", which is declared before
        // the window and so is destroyed after it.
        root->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        auto *dialog = root->property("dialog").value<QObject *>();
        // The signal is declared in QML, so there is no C++ member to point at and the string form
        // is needed.
        QSignalSpy picked(dialog, SIGNAL(picked(QVariant)));
        QMetaObject::invokeMethod(dialog, "open");
        QTRY_VERIFY(dialog->property("opened").toBool());
        // Waits until the item exists, is visible and has a width, since rows appear some time
        // after the dialog opens, and then clicks its centre in window coordinates. The search
        // starts at the window's content item because the dialog is shown outside the root item.
        const auto clickOn = [&](const QString &name, Qt::KeyboardModifiers held = {}) {
            QQuickItem *item = nullptr;
            QTRY_VERIFY((item = find(window.contentItem(), name)) != nullptr);
            QTRY_VERIFY(item->isVisible() && item->width() > 0);
            const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
            QTest::mouseClick(&window, Qt::LeftButton, held, at.toPoint());
        };
        clickOn(QStringLiteral("fileRow_a.wav"));
        clickOn(QStringLiteral("fileRow_b.m4a"), Qt::ControlModifier);
        clickOn(QStringLiteral("openButton"));
        QTRY_COMPARE(picked.count(), 1);
        QCOMPARE(picked.constFirst().constFirst().value<QList<QUrl>>(),
                 (QList<QUrl>{QUrl::fromLocalFile(home(QStringLiteral("a.wav"))),
                              QUrl::fromLocalFile(home(QStringLiteral("b.m4a")))}));
        // The dialog must be gone before it is opened again, or the wait for "opened" below could
        // be met by the first showing.
        QTRY_VERIFY(!dialog->property("visible").toBool());

        QMetaObject::invokeMethod(dialog, "open");
        QTRY_VERIFY(dialog->property("opened").toBool());
        // The click gives the field the keyboard focus; without it the keys below would go
        // elsewhere.
        clickOn(QStringLiteral("pathField"));
        for (const QChar c : QStringLiteral("Talks/c.mp3"))
            QTest::keyClick(&window, c.toLatin1());
        QTest::keyClick(&window, Qt::Key_Return);
        // The spy is not cleared between the rounds, so the second pick makes two, and constLast()
        // is the one to read.
        QTRY_COMPARE(picked.count(), 2);
        QCOMPARE(urlsOf(picked.constLast()),
                 QList<QUrl>{QUrl::fromLocalFile(home(QStringLiteral("Talks/c.mp3")))});
    }

    // Without a portal no platform theme is asked for, wherever the
    // application shows: GTK as the theme would slow every launch, and its
    // dialog comes on demand instead (GtkFileChooser).
    void noThemeWithoutAPortal_data() {
        // An empty value in these columns means that the variable is unset.
        QTest::addColumn<QByteArray>("platform");
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArray>("wayland");
        QTest::newRow("offscreen") << QByteArray("offscreen") << QByteArray(":99") << QByteArray();
        QTest::newRow("X11") << QByteArray() << QByteArray(":99") << QByteArray();
        QTest::newRow("xcb") << QByteArray("xcb") << QByteArray(":99") << QByteArray();
        QTest::newRow("Wayland") << QByteArray("wayland;xcb") << QByteArray()
                                 << QByteArray("wayland-0");
    }
    void noThemeWithoutAPortal() {
        QFETCH(QByteArray, platform);
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, wayland);
        const QList<QByteArray> names = {"QT_QPA_PLATFORMTHEME", "QT_QPA_PLATFORM", "DISPLAY",
                                         "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"};
        // An optional for each variable keeps "not set" apart from "set to nothing", so the
        // environment can be put back as it was.
        QList<std::optional<QByteArray>> saved;
        for (const QByteArray &name : names)
            saved.append(qEnvironmentVariableIsSet(name.constData())
                             ? std::optional<QByteArray>(qgetenv(name.constData()))
                             : std::nullopt);
        // No bus: the portal is out of the choice.
        qunsetenv("QT_QPA_PLATFORMTHEME");
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        const auto set = [](const char *name, const QByteArray &value) {
            if (value.isEmpty())
                qunsetenv(name);
            else
                qputenv(name, value);
        };
        set("QT_QPA_PLATFORM", platform);
        set("DISPLAY", display);
        set("WAYLAND_DISPLAY", wayland);
        // Kept in a variable so that the environment is restored before the comparison; a failing
        // QCOMPARE leaves the function and would pass the changed variables on to the next test.
        const QString chosen = DesktopFileDialog::chosenPlatformTheme();
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (saved[i])
                qputenv(names[i].constData(), *saved[i]);
            else
                qunsetenv(names[i].constData());
        }
        QCOMPARE(chosen, QString());
    }

    // A platform theme the user names wins; one without a file dialog
    // leaves Import to the screen's own dialog.
    void desktopDialogFollowsThePlatformTheme() {
        const QByteArray before = qgetenv("QT_QPA_PLATFORMTHEME");
        qputenv("QT_QPA_PLATFORMTHEME", "generic");
        QCOMPARE(DesktopFileDialog::chosenPlatformTheme(), QStringLiteral("generic"));
        QVERIFY(!DesktopFileDialog::isAvailable());
        qputenv("QT_QPA_PLATFORMTHEME", before);
    }
};

QUILLORY_TEST_MAIN(TestFilePicker)
#include "tst_filepicker.moc"
