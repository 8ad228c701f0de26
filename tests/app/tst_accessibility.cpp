#include "MainWindowRig.h"
#include "TestMain.h"
#include "app/QuilloryApp.h"
#include "capture/RecordingSession.h"
#include "store/MindMapStore.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickWindow>

#include <functional>

namespace {

// The document of the fixtures whose map and note the screens show.
const QString built = MainWindowRig::builtDocument();
const QString maskedTitle = QStringLiteral("Private salary talk");

// (role, name) pairs that a screen must expose.
using Expected = QList<QPair<int, QString>>;

// One element of the accessible tree as an assistive technology gets it.
struct Exposed {
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QString description;
    QString text; // the text interface's whole text, where there is one
    QAccessible::State state;
    bool hasValue = false;
};

QString roleName(QAccessible::Role role) {
    return QString::number(int(role), 16);
}

QString describe(const Exposed &e) {
    return QStringLiteral("[role 0x%1] '%2'").arg(roleName(e.role), e.name);
}

// Depth first from the interface, in the order a reader walks it.
void collect(QAccessibleInterface *iface, QList<Exposed> &out, int depth = 0) {
    if (!iface || !iface->isValid() || depth > 100)
        return;
    Exposed e;
    e.role = iface->role();
    e.name = iface->text(QAccessible::Name);
    e.description = iface->text(QAccessible::Description);
    e.state = iface->state();
    if (QAccessibleTextInterface *text = iface->textInterface())
        e.text = text->text(0, text->characterCount());
    if (QAccessibleValueInterface *value = iface->valueInterface())
        e.hasValue = value->currentValue().isValid();
    out.append(e);
    for (int i = 0; i < iface->childCount(); ++i)
        collect(iface->child(i), out, depth + 1);
}

// The roles a user acts on, which a reader announces by their name.
bool isControl(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::PageTab:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::Link:
    case QAccessible::MenuItem:
    case QAccessible::ListItem:
    case QAccessible::TreeItem:
        return true;
    default:
        return false;
    }
}

QString labelOf(const QJsonObject &node) {
    return node.value(QStringLiteral("label")).toString();
}

// The fixture's node labels, each node followed by its subtree, children in
// the document's order (the layout's order for this small map).
QStringList readingOrder(const QJsonArray &nodes) {
    QStringList labels;
    std::function<void(const QString &)> visit = [&](const QString &parent) {
        for (const QJsonValue &value : nodes) {
            const QJsonObject node = value.toObject();
            // The root has no parent id.
            if (node.value(QStringLiteral("parentId")).toString() != parent)
                continue;
            labels.append(labelOf(node));
            visit(node.value(QStringLiteral("id")).toString());
        }
    };
    visit(QString());
    return labels;
}

} // namespace

// Every screen as a screen reader meets it: each control has a role and a
// name, the map's nodes and the note's text are in the tree, and a masked
// document's title is exposed nowhere.
class TestAccessibility : public QObject {
    Q_OBJECT

    MainWindowRig m_rig;
    QString m_maskedId;

    // Opens the main window in the named state (see MainWindowRig::open);
    // "about" opens the About window over it.
    bool open(const QString &route) {
        QQuickWindow *window = m_rig.open(route);
        if (!window)
            return false;
        if (route == QLatin1String("about")) {
            // Opened before the main window showed, it waits for it.
            auto *about = window->property("aboutWindow").value<QQuickWindow *>();
            if (!about || !QMetaObject::invokeMethod(about, "open"))
                return false;
            return QTest::qWaitForWindowExposed(about);
        }
        return true;
    }

    // What every shown window exposes (the main window, the About window,
    // the floating widget).
    static QList<Exposed> exposed() {
        QList<Exposed> all;
        for (QWindow *window : QGuiApplication::topLevelWindows()) {
            if (window->isVisible())
                collect(QAccessible::queryAccessibleInterface(window), all);
        }
        return all;
    }

    static QString screenOf(const QString &route) {
        QString screen = route;
        screen.replace(QLatin1String("BUILT"), built);
        return screen;
    }

private slots:
    void initTestCase() {
        QVERIFY(MainWindowRig::copyFixtures());
        QuilloryApp::startUp();

        MindMapDocument masked;
        masked.title = maskedTitle;
        masked.masked = true;
        masked.nodes = {{QStringLiteral("root"), std::nullopt, maskedTitle},
                        {QStringLiteral("a"), QStringLiteral("root"), QStringLiteral("Raise")}};
        MindMapStore::shared().save(masked);
        m_maskedId = masked.id.toString(QUuid::WithoutBraces).toUpper();

        QTRY_VERIFY2_WITH_TIMEOUT(QAccessible::isActive(),
                                  "no accessibility bridge: needs an X display and the "
                                  "session bus's accessibility bus",
                                  10000);
    }
    void cleanup() {
        m_rig.close();
        // The recovery prompt would otherwise stand over the next screen (the
        // settings panel's request ends with its root view), and hide it: a
        // recording screen's session stays in the journal, which the next
        // launch reads.
        // A closed recording screen files its recording a moment later, and
        // its processing locks every screen behind its panel until done.
        QTest::qWait(500);
        const auto idle = [] { return !MindMapStore::shared().processing()->isBusy(); };
        if (!QTest::qWaitFor(idle, 20000))
            qWarning("processing still runs after the screen closed");
        MindMapStore::shared().recordings()->setUnfinishedRecordings({});
        QDir(MindMapStore::shared().recordings()->journalDir()).removeRecursively();
    }

    // A masked document's title is in no name, description or text of any
    // screen that shows the document, nor in the window's title.
    void maskedTitleIsNeverExposed_data() {
        QTest::addColumn<QString>("screen");
        QTest::newRow("home") << "home";
        QTest::newRow("map") << "map:MASKED";
        QTest::newRow("notes") << "map:MASKED:notes";
        QTest::newRow("add note") << "add-note:MASKED";
        // A session that adds to the masked document.
        QTest::newRow("recovery") << "recovery";
    }

    void maskedTitleIsNeverExposed() {
        QFETCH(QString, screen);
        screen.replace(QLatin1String("MASKED"), m_maskedId);
        if (screen == QLatin1String("recovery")) {
            RecordingSession session;
            session.mapId = QUuid::fromString(m_maskedId);
            MindMapStore::shared().recordings()->setUnfinishedRecordings({session});
        }
        QVERIFY(open(screen));
        const QList<Exposed> all = exposed();
        bool readsMasked = false;
        for (const Exposed &e : all) {
            for (const QString &said : {e.name, e.description, e.text})
                QVERIFY2(!said.contains(maskedTitle), qPrintable(describe(e)));
            readsMasked = readsMasked || e.name == QLatin1String("Masked mind map");
        }
        // Where a dialog covers the document's screen, the screen is not read.
        if (screen != QLatin1String("recovery") && !screen.startsWith(QLatin1String("add-note")))
            QVERIFY(readsMasked);
        if (screen == QLatin1String("recovery")) {
            QVERIFY(std::any_of(all.cbegin(), all.cend(), [](const Exposed &e) {
                return e.name == QStringLiteral("New idea for \u201CMasked mind map\u201D");
            }));
        }
        for (QWindow *window : QGuiApplication::topLevelWindows())
            QVERIFY(!window->title().contains(maskedTitle));
    }

    // Each layer as a reader meets it: what it must offer (role and name,
    // shown and enabled) and what must not be offered at all, because a
    // cover hides it or it is only a sign on the screen.
    void layersOfferWhatIsReachable_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<Expected>("offered");
        QTest::addColumn<QStringList>("absent");
        using E = Expected;
        const int button = QAccessible::Button;
        const QString card = QStringLiteral("Autumn launch retrospective");
        const QStringList home{QStringLiteral("Grid view"), QStringLiteral("Select"), card};
        QTest::newRow("home") << "home"
                              << E{{QAccessible::Heading, QStringLiteral("All Mind Maps")},
                                   {button, QStringLiteral("Select")},
                                   {button, QStringLiteral("Grid view")},
                                   {button, card}}
                              << QStringList{};
        QTest::newRow("home under settings") << "settings"
                                             << E{{QAccessible::Dialog, QStringLiteral("Settings")},
                                                  {QAccessible::Heading, QStringLiteral("Theme")},
                                                  {button, QStringLiteral("Close")},
                                                  {QAccessible::CheckBox, QStringLiteral("Milano")}}
                                             << home + QStringList{QStringLiteral("Clean & clear")};
        QTest::newRow("home under the recording screen")
            << "recording"
            << E{{QAccessible::Clock, QStringLiteral("00:0*")},
                 {button, QStringLiteral("Stop & Save")},
                 {QAccessible::ButtonMenu, QStringLiteral("Spoken: *")}}
            << home;
        QTest::newRow("home under the new note dialog")
            << "add-note"
            << E{{QAccessible::Dialog, QStringLiteral("New Note")},
                 {QAccessible::StaticText, QStringLiteral("0 words")}}
            << home;
        QTest::newRow("home under its delete dialog")
            << "home:delete"
            << E{{QAccessible::Dialog, QStringLiteral("Delete Quillory")},
                 {button, QStringLiteral("Cancel")},
                 {button, QStringLiteral("Yes, Delete")}}
            << home;
        QTest::newRow("home under its rename dialog")
            << "home:rename" << E{{QAccessible::Dialog, QStringLiteral("Rename Quillory")}} << home;
        QTest::newRow("home under its card menu")
            << "home:menu" << E{{QAccessible::MenuItem, QStringLiteral("Rename\u2026")}} << home;
        QTest::newRow("map") << "map:BUILT"
                             << E{{button, QStringLiteral("Zoom In")},
                                  {button, QStringLiteral("Zoom Out")},
                                  {button, QStringLiteral("Horizontal")},
                                  {button, QStringLiteral("Fit")}}
                             << QStringList{QStringLiteral("+"), QStringLiteral("\u2212"),
                                            QStringLiteral("Grid view")};
        QTest::newRow("notes") << "map:BUILT:notes"
                               << E{{QAccessible::PageTab, QStringLiteral("Notes")}}
                               << QStringList{QStringLiteral("Grid view")};
    }

    void layersOfferWhatIsReachable() {
        QFETCH(QString, screen);
        QFETCH(Expected, offered);
        QFETCH(QStringList, absent);
        QVERIFY(open(screenOf(screen)));
        const QList<Exposed> all = exposed();
        for (const auto &[role, name] : offered) {
            const bool prefix = name.endsWith(QLatin1Char('*'));
            const bool suffix = name.startsWith(QLatin1Char('*'));
            const QString stem = prefix ? name.chopped(1) : suffix ? name.mid(1) : name;
            const bool found = std::any_of(all.cbegin(), all.cend(), [&](const Exposed &e) {
                const bool named = prefix   ? e.name.startsWith(stem)
                                   : suffix ? e.name.endsWith(stem)
                                            : e.name == stem;
                return int(e.role) == role && named && !e.state.invisible && !e.state.disabled;
            });
            QVERIFY2(found, qPrintable(QStringLiteral("no shown [role 0x%1] '%2'")
                                           .arg(roleName(QAccessible::Role(role)), name)));
        }
        for (const Exposed &e : all)
            QVERIFY2(!absent.contains(e.name),
                     qPrintable(describe(e) + QStringLiteral(" offered")));
    }

    // The tree has every node of the fixture's map, drawn or not, in
    // reading order, each with its level.
    void mapExposesEveryNode() {
        QFile file(QStringLiteral(QUILLORY_FIXTURES "/mapscreen/Quillory/Maps/") + built +
                   QStringLiteral(".json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonArray nodes = QJsonDocument::fromJson(file.readAll())
                                     .object()
                                     .value(QStringLiteral("nodes"))
                                     .toArray();
        QVERIFY(open(screenOf(QStringLiteral("map:BUILT"))));
        QStringList labels;
        QStringList levels;
        for (const Exposed &e : exposed()) {
            // The outline's rows, not the node the keyboard is on.
            if (e.role == QAccessible::ListItem && !e.state.focusable &&
                e.description.startsWith(QLatin1String("Level "))) {
                labels.append(e.name);
                levels.append(e.description);
            }
        }
        QCOMPARE(labels, readingOrder(nodes));
        QCOMPARE(levels.value(0), QStringLiteral("Level 1"));
        QCOMPARE(levels.value(1), QStringLiteral("Level 2"));
        QCOMPARE(levels.value(2), QStringLiteral("Level 3"));
    }

    // Each screen: no control without a name, and the controls named here
    // with their role ("*" ends a name that goes on with a changing part).
    void everyControlIsNamed_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<Expected>("expected");
        using E = Expected;
        const int button = QAccessible::Button;
        QTest::newRow("home") << QStringLiteral("home")
                              << E{{button, QStringLiteral("Grid view")},
                                   {button, QStringLiteral("List view")},
                                   {QAccessible::EditableText, QStringLiteral("Search")},
                                   {button, QStringLiteral("Autumn launch retrospective")},
                                   {button, QStringLiteral("Masked mind map")}};
        QTest::newRow("map") << QStringLiteral("map:BUILT")
                             << E{{button, QStringLiteral("Autumn launch retrospective")},
                                  {QAccessible::PageTab, QStringLiteral("Map")},
                                  {QAccessible::PageTab, QStringLiteral("Notes")},
                                  {QAccessible::Slider, QStringLiteral("Drag to zoom (*")},
                                  {button, QStringLiteral("Fit")},
                                  {QAccessible::List, QStringLiteral("Map")},
                                  {QAccessible::ListItem,
                                   QStringLiteral("Autumn launch retrospective")}};
        QTest::newRow("notes")
            << QStringLiteral("map:BUILT:notes")
            << E{{QAccessible::Slider, QStringLiteral("Text size")},
                 {QAccessible::Heading, QStringLiteral("What went well")},
                 {QAccessible::StaticText, QStringLiteral("The autumn launch reached*")},
                 {QAccessible::StaticText, QStringLiteral("Book the venue for the spring event")},
                 {QAccessible::Heading, QStringLiteral("Next Steps")},
                 {QAccessible::List, QStringLiteral("Recordings & Notes")},
                 {QAccessible::PageTab, QStringLiteral("Notes")}};
        QTest::newRow("settings") << QStringLiteral("settings")
                                  << E{{button, QStringLiteral("Close")},
                                       {QAccessible::CheckBox, QStringLiteral("Vintage")},
                                       {QAccessible::CheckBox, QStringLiteral("Modern")}};
        QTest::newRow("about") << QStringLiteral("about")
                               << E{{button, QStringLiteral("Website")},
                                    {button, QStringLiteral("Get Help")}};
        QTest::newRow("recovery") << QStringLiteral("recovery")
                                  << E{{button, QStringLiteral("Resume")},
                                       {button, QStringLiteral("Decide Later")}};
        QTest::newRow("recording") << "recording"
                                   << E{{button, QStringLiteral("Cancel")},
                                        {button, QStringLiteral("Stop & Save")},
                                        {QAccessible::StaticText, QStringLiteral("*")}};
        QTest::newRow("widget") << QStringLiteral("widget")
                                << E{{button, QStringLiteral("Open Quillory")}};
        QTest::newRow("card menu") << QStringLiteral("home:menu")
                                   << E{{QAccessible::MenuItem, QStringLiteral("Rename\u2026")}};
        QTest::newRow("rename") << QStringLiteral("home:rename")
                                << E{{QAccessible::EditableText, QStringLiteral("Name")},
                                     {QAccessible::Heading, QStringLiteral("Rename Quillory")}};
        QTest::newRow("delete") << QStringLiteral("home:delete")
                                << E{{button, QStringLiteral("Cancel")}};
        QTest::newRow("select") << "home:select" << E{};
        QTest::newRow("new note") << "add-note" << E{};
        QTest::newRow("add note") << "add-note:BUILT" << E{};
        QTest::newRow("update") << "update:found" << E{};
        QTest::newRow("processing") << QStringLiteral("processing")
                                    << E{{QAccessible::Indicator, QStringLiteral("PROCESSING")},
                                         {button, QStringLiteral("Stop processing")}};
    }

    void everyControlIsNamed() {
        QFETCH(QString, screen);
        QFETCH(Expected, expected);
        QVERIFY(open(screenOf(screen)));
        const QList<Exposed> all = exposed();
        // For a person comparing with what a reader says.
        if (qEnvironmentVariableIsSet("QUILLORY_ACCESSIBLE_DUMP")) {
            for (const Exposed &e : all)
                qInfo().noquote() << describe(e) << e.description
                                  << (e.state.invisible ? "invisible" : "");
        }
        QStringList unnamed;
        for (const Exposed &e : all) {
            if (e.state.invisible || !isControl(e.role))
                continue;
            if (e.name.trimmed().isEmpty())
                unnamed.append(describe(e));
            if (e.role == QAccessible::Slider && !e.hasValue)
                unnamed.append(describe(e) + QStringLiteral(" without a value"));
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1String(", "))));
        for (const auto &[role, name] : expected) {
            const bool prefix = name.endsWith(QLatin1Char('*'));
            const QString stem = prefix ? name.chopped(1) : name;
            const bool found = std::any_of(all.cbegin(), all.cend(), [&](const Exposed &e) {
                return int(e.role) == role && (prefix ? e.name.startsWith(stem) : e.name == stem);
            });
            QVERIFY2(found, qPrintable(QStringLiteral("no [role 0x%1] '%2'")
                                           .arg(roleName(QAccessible::Role(role)), name)));
        }
    }
};

// The accessible tree exists only while a platform bridge is active: here
// the AT-SPI one, which needs the X display and the session bus that
// scripts/test starts, and an accessibility bus, which it asks the session
// bus to start.
int main(int argc, char *argv[]) {
    TestSandbox sandbox;
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    QGuiApplication app(argc, argv);
    if (QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface())
        bus->startService(QStringLiteral("org.a11y.Bus"));
    TestAccessibility tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_accessibility.moc"
