/*
 * Feeds the stored zoom, range and sizes to ZoomTrack's arithmetic and hands back offsets, a text
 * and zooms. The setters and the drag calls share one signal, so a change to any input has the
 * bound results read again.
 */
#include "views/map/canvas/ZoomSliderModel.h"

#include "views/map/canvas/ZoomTrack.h"

void ZoomSliderModel::update(qreal &field, qreal value) {
    // An equal value stays silent, so a binding that writes back what it read cannot keep
    // signalling.
    if (field == value)
        return;
    field = value;
    emit changed();
}

void ZoomSliderModel::setZoom(qreal zoom) {
    update(m_zoom, zoom);
}

void ZoomSliderModel::setMinZoom(qreal zoom) {
    update(m_minZoom, zoom);
}

void ZoomSliderModel::setMaxZoom(qreal zoom) {
    update(m_maxZoom, zoom);
}

void ZoomSliderModel::setTrackHeight(qreal height) {
    update(m_trackHeight, height);
}

void ZoomSliderModel::setThumb(qreal side) {
    update(m_thumb, side);
}

void ZoomSliderModel::setHovering(bool hovering) {
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    emit changed();
}

qreal ZoomSliderModel::thumbOffset() const {
    return ZoomTrack::thumbOffset(m_zoom, m_minZoom, m_maxZoom, m_trackHeight, m_thumb);
}

qreal ZoomSliderModel::markOffset() const {
    return ZoomTrack::markOffset(m_minZoom, m_maxZoom, m_trackHeight);
}

QString ZoomSliderModel::helpText() const {
    return ZoomTrack::helpText(m_zoom);
}

qreal ZoomSliderModel::dragTo(qreal y) {
    if (!m_dragging) {
        m_dragging = true;
        emit changed();
    }
    // The zoom is only returned: m_zoom, and the thumb with it, moves when setZoom is called.
    return ZoomTrack::zoomAt(y, m_minZoom, m_maxZoom, m_trackHeight, m_thumb);
}

void ZoomSliderModel::dragEnded() {
    if (!m_dragging)
        return;
    m_dragging = false;
    emit changed();
}

qreal ZoomSliderModel::plusZoom() const {
    // Not clamped here: at zoom 3 this gives 3.6, whatever m_maxZoom is.
    return m_zoom * ZoomTrack::buttonFactor;
}

qreal ZoomSliderModel::minusZoom() const {
    return m_zoom / ZoomTrack::buttonFactor;
}
