// A 5 MB typed note, about what a person pastes from a long log or a book:
// the time from pressing Paste in the add-note dialog to the frame that
// shows it, a key typed at the end of it, the time from loading the notes
// page of a document holding it to its first frame, the frame that opens
// its row, and scrolling down the open text. Goals: paste within 300 ms, the
// notes page's first frame within 1 s; no frame after them as long.
//   bench_large_text [MEGABYTES]   5 unless given
#include "FrameWait.h"
#include "SampleLibrary.h"
#include "model/DocumentCoding.h"
#include "store/MindMapStore.h"
#include "ui/theme/FontService.h"
#include "ui/theme/SceneDrawing.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Paragraphs of a few sentences, each on a line of its own.
QString largeText(qsizetype length) {
    QString text;
    text.reserve(length + 1000);
    for (int n = 0; text.size() < length; ++n)
        text += sampleSentence(n, 200 + (n * 37) % 400) + QLatin1Char('\n');
    return text;
}

QQuickItem *findItem(QQuickItem *item, const QString &name) {
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

QQuickWindow *load(QQmlApplicationEngine &engine, const QByteArray &content) {
    engine.loadData("import QtQuick\nimport QtQuick.Window\nimport Quillory\n"
                    "Window { width: 1100; height: 720; visible: true; color: Theme.paper\n" +
                    content + "\n}");
    return qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
}

void type(QQuickWindow *window, int key, const QString &text) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(window, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(window, &up);
}

int paste(const QString &text) {
    QGuiApplication::clipboard()->setText(text);
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQuickWindow *window = load(engine, "AddTextDialog { anchors.fill: parent }");
    if (!window)
        return 1;
    QElapsedTimer timer;
    timer.start();
    waitForFrame(window, timer);
    QQuickItem *button = findItem(window->contentItem(), QStringLiteral("pasteButton"));
    QQuickItem *editor = findItem(window->contentItem(), QStringLiteral("noteEditor"));
    if (!button || !editor)
        return 1;
    timer.restart();
    QMetaObject::invokeMethod(button, "clicked");
    const double pasted = waitForFrame(window, timer);
    if (editor->property("length").toInt() != text.size()) {
        std::fprintf(stderr, "the editor holds %d characters\n",
                     editor->property("length").toInt());
        return 1;
    }
    double slowest = 0;
    for (int i = 0; i < 10; ++i)
        slowest = std::max(slowest, nextFrame(window));
    QList<double> keys;
    for (int i = 0; i < 10; ++i) {
        timer.restart();
        type(window, Qt::Key_A, QStringLiteral("a"));
        keys.append(waitForFrame(window, timer));
    }
    std::sort(keys.begin(), keys.end());
    std::printf("paste of %.1f MB: %.0f ms to its frame (slowest frame after it %.1f ms); a key "
                "typed at its end median %.1f ms (worst %.1f)\n",
                text.size() / 1e6, pasted, slowest, keys.at(keys.size() / 2), keys.last());
    return 0;
}

int notesPage(const QString &text) {
    MindMapDocument d;
    d.title = QStringLiteral("A long typed note");
    Recording typed;
    typed.isText = true;
    typed.transcript = text;
    d.recordings.append(typed);
    d.note.overview = sampleSentence(1, 300);
    d.nodes.append({QStringLiteral("root"), std::nullopt, d.title});
    MindMapStore::shared().save(d);
    const QString id = DocumentCoding::uuidText(d.id);

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QElapsedTimer timer;
    timer.start();
    QQuickWindow *window = load(engine, "NotesView { objectName: \"notes\"; anchors.fill: parent; "
                                        "hasAddText: true; mapId: \"" +
                                            id.toLatin1() + "\" }");
    if (!window)
        return 1;
    const double first = waitForFrame(window, timer);
    QQuickItem *label = findItem(window->contentItem(), QStringLiteral("recordingRowLabel"));
    QQuickItem *scroller = findItem(window->contentItem(), QStringLiteral("notesScroller"));
    if (!label || !scroller)
        return 1;
    timer.restart();
    // The row's own action, as a click on it.
    QMetaObject::invokeMethod(label->parentItem(), "toggled");
    const double opened = waitForFrame(window, timer);
    const double height = scroller->property("contentHeight").toDouble();
    QList<double> frames;
    for (int i = 0; i < 100; ++i) {
        scroller->setProperty(
            "contentY",
            std::min(height - scroller->height(), scroller->property("contentY").toDouble() + 200));
        frames.append(nextFrame(window));
    }
    // A jump to the far end, as a drag of the scroll bar would.
    timer.restart();
    scroller->setProperty("contentY",
                          scroller->property("contentHeight").toDouble() - scroller->height());
    const double jump = waitForFrame(window, timer);
    int laidOut = 0;
    std::function<void(QQuickItem *)> count = [&](QQuickItem *item) {
        laidOut += item->objectName() == QLatin1String("readingText");
        for (QQuickItem *child : item->childItems())
            count(child);
    };
    count(window->contentItem());
    std::sort(frames.begin(), frames.end());
    std::printf(
        "notes page with a note of %.1f MB: first frame %.0f ms; opening its row %.0f ms; "
        "scrolling median %.1f ms a frame (worst %.1f); a jump to the end %.0f ms (%d pieces "
        "laid out)\n",
        text.size() / 1e6, first, opened, frames.at(frames.size() / 2), frames.last(), jump,
        laidOut);
    return 0;
}

} // namespace

int main(int argc, char *argv[]) {
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    QGuiApplication app(argc, argv);
    FontService::shared().registerFonts();
    FontService::useDesktopTextRendering();
    SceneDrawing::drawWithoutDepthOrStencil();
    const double megabytes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 5;
    const QString text = largeText(qsizetype(megabytes * 1e6));
    int result = paste(text);
    result |= notesPage(text);
    return result;
}
