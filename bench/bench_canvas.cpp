// Draws the mind-map canvas in a 1280 × 800 window on documents of 200, 2,000
// and 10,000 nodes: the time from the document to its first frame, the
// frame times of 300 frames of panning and 100 frames of zooming (median and
// 95th percentile) and the peak memory.
//   DISPLAY=:N build/bench/bench_canvas
// Goals: 2,000 nodes — first frame ≤ 300 ms, panning ≤ 16 ms a frame
// (median); 10,000 nodes — panning ≤ 33 ms a frame, memory ≤ 300 MB.

#include "FrameWait.h"
#include "ui/theme/FontService.h"
#include "ui/theme/SceneDrawing.h"
#include "views/map/canvas/CanvasController.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

namespace {

MindMapDocument randomTree(int count, std::mt19937 &random) {
    MindMapDocument document;
    std::uniform_int_distribution<int> length(5, 60);
    std::uniform_int_distribution<int> letter('a', 'z');
    for (int i = 0; i < count; ++i) {
        QString label(length(random), QLatin1Char(' '));
        for (qsizetype c = 0; c < label.size(); ++c)
            if (c % 7 != 6)
                label[c] = QLatin1Char(char(letter(random)));
        std::optional<QString> parent;
        if (i > 0) {
            // Mind maps are wide and shallow: most nodes hang near the top.
            const int span = std::max(1, std::min(i, 8 + i / 4));
            parent = QString::number(std::uniform_int_distribution<int>(0, span - 1)(random));
        }
        document.nodes.append({QString::number(i), parent, label});
    }
    return document;
}

struct Stats {
    double median;
    double p95;
};

Stats stats(QList<double> times) {
    std::sort(times.begin(), times.end());
    return {times.at(times.size() / 2), times.at(qsizetype(std::ceil(times.size() * 0.95)) - 1)};
}

double peakMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    FontService::shared().registerFonts();
    FontService::useDesktopTextRendering();
    SceneDrawing::drawWithoutDepthOrStencil();
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.loadData("import QtQuick\nimport QtQuick.Window\nimport Quillory\n"
                    "Window { width: 1280; height: 800; visible: true; color: Theme.paper\n"
                    "  MindMapCanvas { anchors.fill: parent } }");
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    auto *canvas = window->findChild<CanvasController *>();
    if (!canvas)
        return 1;
    nextFrame(window);
    std::printf("renderer: %s\n",
                window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software
                    ? "software"
                    : "OpenGL (llvmpipe under Xvfb)");

    std::mt19937 random(20261216);
    bool met = true;
    for (int count : {200, 2000, 10000}) {
        const MindMapDocument document = randomTree(count, random);
        canvas->setDocument(MindMapDocument());
        nextFrame(window);
        canvas->resetZoom();
        QElapsedTimer start;
        start.start();
        canvas->setDocument(document);
        window->update();
        const double first = waitForFrame(window, start);

        // Panning: a drag back and forth across the window.
        QList<double> panning;
        canvas->press(640, 400);
        for (int frame = 0; frame < 300; ++frame) {
            canvas->moveTo(640 + 300 * std::sin(frame / 20.0), 400 + 200 * std::sin(frame / 31.0));
            panning.append(nextFrame(window));
        }
        canvas->release();

        // Zooming: a pinch in and out about the window's centre.
        QList<double> zooming;
        for (int frame = 0; frame < 100; ++frame) {
            canvas->pinchChanged(1.0 + 0.8 * std::sin(frame / 15.0) + 0.02, 640, 400);
            zooming.append(nextFrame(window));
        }
        canvas->pinchEnded();

        const Stats pan = stats(panning);
        const Stats zoom = stats(zooming);
        const double memory = peakMegabytes();
        std::printf("%6d nodes: first frame %7.1f ms | panning median %6.2f ms, p95 %6.2f ms | "
                    "zooming median %6.2f ms, p95 %6.2f ms | peak memory %6.1f MB\n",
                    count, first, pan.median, pan.p95, zoom.median, zoom.p95, memory);
        if (count == 2000)
            met = met && first <= 300 && pan.median <= 16;
        if (count == 10000)
            met = met && pan.median <= 33 && memory <= 300;
    }
    std::printf("goals %s\n", met ? "met" : "NOT met");
    return met ? 0 : 1;
}
