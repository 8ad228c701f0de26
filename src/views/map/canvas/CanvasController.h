#pragma once

#include "views/DocumentFollower.h"
#include "views/StoreConnection.h"
#include "views/map/canvas/CanvasState.h"
#include "views/map/canvas/ConnectorLayer.h"
#include "views/map/canvas/MapOutlineModel.h"
#include "views/map/canvas/NodeFocus.h"
#include "views/map/canvas/PlacedNodeModel.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QSizeF>
#include <QTimer>
#include <QVariantAnimation>
#include <qqmlintegration.h>

class QWheelEvent;

// The mind-map canvas behind its view: it follows one document of the store,
// keeps its layout, zoom and pan (CanvasState), moves what is shown towards
// them (at once or with the ease-out animation), sharpens the drawing after
// zooming has rested, and listens to every wheel event of the application
// while the canvas is on screen.
//
// `scale` and `pan` are the state; `shownScale` and `shownPan` are what is
// drawn this frame, equal to them once an animation has ended.
class CanvasController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The id of the document shown.
    Q_PROPERTY(QString doc READ doc WRITE setDoc NOTIFY docChanged)
    Q_PROPERTY(qreal scale READ scale NOTIFY viewChanged)
    Q_PROPERTY(QPointF pan READ pan NOTIFY viewChanged)
    Q_PROPERTY(qreal shownScale READ shownScale NOTIFY shownChanged)
    Q_PROPERTY(QPointF shownPan READ shownPan NOTIFY shownChanged)
    Q_PROPERTY(qreal renderZoom READ renderZoom NOTIFY renderZoomChanged)
    Q_PROPERTY(QSizeF layoutSize READ layoutSize NOTIFY layoutChanged)
    Q_PROPERTY(PlacedNodeModel *nodes READ nodes CONSTANT)
    // Every node in reading order, for assistive technology.
    Q_PROPERTY(MapOutlineModel *outline READ outline CONSTANT)
    Q_PROPERTY(NodeFocus *nodeFocus READ nodeFocus CONSTANT)
    Q_PROPERTY(QString outlineName READ outlineName CONSTANT)
    Q_PROPERTY(ConnectorLayer *connectorLayer READ connectorLayer WRITE setConnectorLayer NOTIFY
                   connectorLayerChanged)
    Q_PROPERTY(int orientation READ orientation NOTIFY orientationChanged)
    Q_PROPERTY(QString percentText READ percentText NOTIFY viewChanged)
    Q_PROPERTY(bool hovering READ hovering NOTIFY hoveringChanged)
    Q_PROPERTY(QString fitText READ fitText CONSTANT)
    Q_PROPERTY(QString zoomOutText READ zoomOutText CONSTANT)
    Q_PROPERTY(QString zoomInText READ zoomInText CONSTANT)
    Q_PROPERTY(QString zoomOutName READ zoomOutName CONSTANT)
    Q_PROPERTY(QString zoomInName READ zoomInName CONSTANT)
    Q_PROPERTY(QString hintText READ hintText CONSTANT)
    Q_PROPERTY(int orientationCount READ orientationCount CONSTANT)
    // The root view's settings panel is wanted: the wheel leaves the map.
    Q_PROPERTY(
        bool settingsShown READ settingsShown WRITE setSettingsShown NOTIFY settingsShownChanged)

public:
    explicit CanvasController(QObject *parent = nullptr);
    ~CanvasController() override;

    QString doc() const { return m_follower.id(); }
    void setDoc(const QString &id);
    // Shows this document as it is (for callers outside the store).
    void setDocument(const MindMapDocument &document);

    const CanvasState &state() const { return m_state; }
    qreal scale() const { return m_state.scale(); }
    QPointF pan() const { return m_state.pan(); }
    qreal shownScale() const { return m_shownScale; }
    QPointF shownPan() const { return m_shownPan; }
    qreal renderZoom() const { return m_state.renderZoom(); }
    QSizeF layoutSize() const { return m_state.layoutSize(); }
    PlacedNodeModel *nodes() { return &m_nodes; }
    MapOutlineModel *outline() { return &m_outline; }
    NodeFocus *nodeFocus() { return &m_nodeFocus; }
    ConnectorLayer *connectorLayer() const { return m_connectorLayer; }
    void setConnectorLayer(ConnectorLayer *layer);
    int orientation() const { return int(m_state.orientation()); }
    QString percentText() const;
    bool hovering() const { return m_state.hoverPoint().has_value(); }
    bool settingsShown() const { return m_settingsShown; }
    void setSettingsShown(bool shown);

    // The outline's name: the map tab's.
    static QString outlineName();
    static QString fitText() { return QStringLiteral("Fit"); }
    static QString zoomOutText() { return QStringLiteral("\u2212"); }
    static QString zoomInText() { return QStringLiteral("+"); }
    // What a reader says for the signs.
    static QString zoomOutName() { return QStringLiteral("Zoom Out"); }
    static QString zoomInName() { return QStringLiteral("Zoom In"); }
    // The zoom hint with the platform's name of the zoom key.
    static QString hintText();
    static int orientationCount() { return int(TreeOrientations::allCases().size()); }
    // An orientation's button label: capitalised, upper case in the vintage
    // theme.
    Q_INVOKABLE static QString orientationLabel(int index, bool modern);
    Q_INVOKABLE static QString orientationName(int index);

    // The canvas area's size as measured: the first real one places the map.
    Q_INVOKABLE void setViewport(qreal width, qreal height);
    Q_INVOKABLE void hoverAt(qreal x, qreal y);
    Q_INVOKABLE void hoverLeft();
    // A drag of the canvas area: it starts once the pointer has moved 2 from
    // the press; press gives false when something covers the map there.
    Q_INVOKABLE bool press(qreal x, qreal y);
    Q_INVOKABLE void moveTo(qreal x, qreal y);
    Q_INVOKABLE void release();
    // A pinch: magnification since its start, about where it started.
    Q_INVOKABLE void pinchChanged(qreal magnification, qreal x, qreal y);
    Q_INVOKABLE void pinchEnded();
    Q_INVOKABLE void zoomTo(qreal target);
    Q_INVOKABLE void zoomIn();
    Q_INVOKABLE void zoomOut();
    Q_INVOKABLE void resetZoom();
    Q_INVOKABLE void fitToView();
    // Pans so that the node with the keyboard shows.
    Q_INVOKABLE void revealFocusedNode();
    Q_INVOKABLE void selectOrientation(int index);

    // While the canvas is on screen every wheel event of the application
    // passes here first; area is the canvas area, which hover and the wheel
    // refer to.
    Q_INVOKABLE void installScrollMonitor(QQuickItem *area);
    Q_INVOKABLE void removeScrollMonitor();
    // Whether the wheel event (in its window's coordinates) is for the map:
    // applies it and gives true when it is consumed.
    bool handleWheel(QWheelEvent *event);
    // Whether the item drawn topmost at a point of the area's window belongs
    // to the canvas (an overlay or dialog above it takes the pointer).
    bool reachesCanvas(QPointF windowPoint) const;

signals:
    void docChanged();
    void viewChanged();
    void shownChanged();
    void renderZoomChanged();
    void layoutChanged();
    void connectorLayerChanged();
    void orientationChanged();
    void hoveringChanged();
    void settingsShownChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reloadFromStore();
    void relayout();
    void apply(const CanvasState::Motion &motion);
    void showNow();
    void setShown(qreal scale, QPointF pan);
    void updateRealizedArea();

    StoreConnection m_store{this};
    DocumentFollower m_follower{m_store};
    CanvasState m_state;
    PlacedNodeModel m_nodes;
    MapOutlineModel m_outline;
    NodeFocus m_nodeFocus;
    QPointer<ConnectorLayer> m_connectorLayer;
    qreal m_shownScale = 1;
    QPointF m_shownPan;
    qreal m_fromScale = 1;
    QPointF m_fromPan;
    QVariantAnimation m_animation;
    QTimer m_sharpen;
    QPointer<QQuickItem> m_area;
    bool m_monitoring = false;
    std::optional<QPointF> m_pressAt;
    bool m_dragging = false;
    bool m_settingsShown = false;
};
