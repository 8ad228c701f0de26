#include "ui/theme/SceneDrawing.h"

#include <QByteArray>
#include <QSurfaceFormat>
#include <QtGlobal>

namespace SceneDrawing {

void drawWithoutDepthOrStencil() {
    // Qt Quick 6.4 has no application-wide setter for it, and with its
    // per-window one (QQuickGraphicsConfiguration::setDepthBufferFor2D) the
    // renderer still drew with the depth buffer. This variable is the
    // default that setting documents, and reaches the windows QML makes.
    qputenv("QSG_NO_DEPTH_BUFFER", "1");
    // The buffers themselves come with the window's surface, which asks for
    // the default format.
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setDepthBufferSize(0);
    format.setStencilBufferSize(0);
    QSurfaceFormat::setDefaultFormat(format);
}

} // namespace SceneDrawing
