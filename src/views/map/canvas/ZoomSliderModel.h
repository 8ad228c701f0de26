#pragma once

#include <QObject>
#include <QString>
#include <qqmlintegration.h>

// The rules of the zoom slider: where the thumb and the 100 % mark sit on the
// logarithmic track, which zoom a press or drag asks for, what the buttons
// ask for, the help text and how faint the slider is. It keeps no zoom of its
// own; the canvas applies and clamps what is asked for.
class ZoomSliderModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal zoom READ zoom WRITE setZoom NOTIFY changed)
    Q_PROPERTY(qreal minZoom READ minZoom WRITE setMinZoom NOTIFY changed)
    Q_PROPERTY(qreal maxZoom READ maxZoom WRITE setMaxZoom NOTIFY changed)
    Q_PROPERTY(qreal trackHeight READ trackHeight WRITE setTrackHeight NOTIFY changed)
    Q_PROPERTY(qreal thumb READ thumb WRITE setThumb NOTIFY changed)
    Q_PROPERTY(bool hovering READ hovering WRITE setHovering NOTIFY changed)
    Q_PROPERTY(bool dragging READ dragging NOTIFY changed)
    Q_PROPERTY(qreal thumbOffset READ thumbOffset NOTIFY changed)
    Q_PROPERTY(qreal markOffset READ markOffset NOTIFY changed)
    Q_PROPERTY(qreal opacity READ opacity NOTIFY changed)
    Q_PROPERTY(QString helpText READ helpText NOTIFY changed)
    Q_PROPERTY(QString plusText READ plusText CONSTANT)
    Q_PROPERTY(QString minusText READ minusText CONSTANT)
    Q_PROPERTY(QString plusName READ plusName CONSTANT)
    Q_PROPERTY(QString minusName READ minusName CONSTANT)
public:
    using QObject::QObject;

    qreal zoom() const { return m_zoom; }
    void setZoom(qreal zoom);
    qreal minZoom() const { return m_minZoom; }
    void setMinZoom(qreal zoom);
    qreal maxZoom() const { return m_maxZoom; }
    void setMaxZoom(qreal zoom);
    qreal trackHeight() const { return m_trackHeight; }
    void setTrackHeight(qreal height);
    qreal thumb() const { return m_thumb; }
    void setThumb(qreal side);
    bool hovering() const { return m_hovering; }
    void setHovering(bool hovering);
    bool dragging() const { return m_dragging; }

    qreal thumbOffset() const;
    qreal markOffset() const;
    // Clear while hovered or dragged, faint otherwise.
    qreal opacity() const { return m_hovering || m_dragging ? 0.9 : 0.35; }
    QString helpText() const;
    static QString plusText() { return QStringLiteral("+"); }
    static QString minusText() { return QStringLiteral("\u2212"); }
    // What a reader says for the signs.
    static QString plusName() { return QStringLiteral("Zoom In"); }
    static QString minusName() { return QStringLiteral("Zoom Out"); }

    // A press or drag on the track at y (from its top): dragging from now
    // until dragEnded; gives the zoom to ask for.
    Q_INVOKABLE qreal dragTo(qreal y);
    Q_INVOKABLE void dragEnded();
    Q_INVOKABLE qreal plusZoom() const;
    Q_INVOKABLE qreal minusZoom() const;

signals:
    void changed();

private:
    void update(qreal &field, qreal value);
    qreal m_zoom = 1;
    qreal m_minZoom = 0.25;
    qreal m_maxZoom = 3;
    qreal m_trackHeight = 120;
    qreal m_thumb = 9;
    bool m_hovering = false;
    bool m_dragging = false;
};
