/*
 * Keeps a position in the outline entries that MapOutline builds from the placed nodes, and
 * answers for name, level and box from the entry there. The position is -1 exactly while there are
 * no entries. A key goes through moveByKey to setCurrent, which signals real moves only.
 */
#include "views/map/canvas/NodeFocus.h"

NodeFocus::NodeFocus(QObject *parent) : QObject(parent) {}

void NodeFocus::setNodes(const QList<PlacedNode> &nodes, bool masked) {
    // Copied before the entries are replaced, since the old index means nothing in the new list.
    const MapOutline::Entry before = m_current >= 0 ? m_entries.at(m_current) : MapOutline::Entry();
    m_entries = MapOutline::entries(nodes, masked);
    // The same node by its name and depth: a change of orientation moves
    // every box, but keeps the nodes and their order.
    int found = m_entries.isEmpty() ? -1 : 0;
    for (qsizetype i = 0; m_current >= 0 && i < m_entries.size(); ++i) {
        if (m_entries.at(i).name == before.name && m_entries.at(i).depth == before.depth) {
            found = int(i);
            break;
        }
    }
    m_current = found;
    // Sent even when the index stays the same, because the frame or the count may have changed.
    emit currentChanged();
}

QRectF NodeFocus::frame() const {
    return m_current >= 0 ? m_entries.at(m_current).frame : QRectF();
}

QString NodeFocus::name() const {
    return m_current >= 0 ? m_entries.at(m_current).name : QString();
}

QString NodeFocus::levelText() const {
    return m_current >= 0 ? MapOutline::levelText(m_entries.at(m_current).depth) : QString();
}

bool NodeFocus::moveByKey(int key) {
    const int last = int(m_entries.size()) - 1;
    switch (key) {
    case Qt::Key_Down:
    case Qt::Key_Right:
        // Without entries last is -1, and setCurrent then ignores whatever index comes out.
        setCurrent(qMin(m_current + 1, last));
        return true;
    case Qt::Key_Up:
    case Qt::Key_Left:
        setCurrent(qMax(m_current - 1, 0));
        return true;
    case Qt::Key_Home:
        setCurrent(0);
        return true;
    case Qt::Key_End:
        setCurrent(last);
        return true;
    default:
        return false;
    }
}

void NodeFocus::setCurrent(int index) {
    if (m_entries.isEmpty() || index == m_current)
        return;
    m_current = index;
    emit currentChanged();
}
