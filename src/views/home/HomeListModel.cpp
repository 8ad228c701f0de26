#include "views/home/HomeListModel.h"

#include "model/DocumentCoding.h"
#include "views/home/CardRules.h"
#include "views/home/HomeTexts.h"

#include <QHash>
#include <QVariantList>

#include <algorithm>
#include <utility>

namespace {
template <typename T> QVariant optionalValue(const std::optional<T> &value) {
    return value ? QVariant::fromValue(*value) : QVariant();
}

QString toneName(CardRules::Tone tone) {
    switch (tone) {
    case CardRules::Tone::Blue:
        return QStringLiteral("blue");
    case CardRules::Tone::Red:
        return QStringLiteral("red");
    case CardRules::Tone::None:
        break;
    }
    return {};
}

// The roles whose values differ between two versions of one document.
QList<int> changedRoles(const MindMapDocument &was, const MindMapDocument &is) {
    using R = HomeListModel::Role;
    QList<int> roles;
    const bool title = was.title != is.title;
    const bool masked = was.masked.value_or(false) != is.masked.value_or(false);
    if (title)
        roles.append(R::TitleRole);
    if (title || masked)
        roles.append({R::ShownTitleRole, R::AccessibleNameRole});
    if (masked)
        roles.append(R::MaskedRole);
    if (was.coverColor != is.coverColor)
        roles.append(R::CoverColorRole);
    if (was.coverColorModern != is.coverColorModern)
        roles.append(R::CoverColorModernRole);
    if (was.updatedAt != is.updatedAt)
        roles.append(R::DateTextRole);
    if (was.recordings.size() != is.recordings.size())
        roles.append(R::RecordingsTextRole);
    if (!(was.state == is.state))
        roles.append({R::StatusTextRole, R::StatusToneRole});
    if (was.nodes.size() != is.nodes.size() ||
        !std::equal(was.nodes.cbegin(), was.nodes.cend(), is.nodes.cbegin(),
                    [](const MapNode &a, const MapNode &b) {
                        return a.id == b.id && a.parentId == b.parentId;
                    }))
        roles.append(R::MiniMapBarsRole);
    return roles;
}
} // namespace

void HomeListModel::setDocuments(const QList<MindMapDocument> &documents) {
    m_leaving = std::exchange(m_documents, documents);
    m_searchIndex.setDocuments(m_documents);
    // Where each id stands now: the first document with it, which stands
    // for the id in the lookups of each keystroke.
    QHash<QUuid, int> indexOfId;
    indexOfId.reserve(m_documents.size());
    m_firstWithSameId.resize(m_documents.size());
    for (int i = 0; i < m_documents.size(); ++i) {
        const auto at = indexOfId.constFind(m_documents.at(i).id);
        m_firstWithSameId[i] = at == indexOfId.cend() ? i : *at;
        if (at == indexOfId.cend())
            indexOfId.insert(m_documents.at(i).id, i);
    }
    refilter(&indexOfId);
}

void HomeListModel::setSearch(const QString &search) {
    if (search == m_search)
        return;
    m_search = search;
    m_leaving = m_documents;
    refilter(nullptr);
}

void HomeListModel::setSelected(const QSet<QString> &ids) {
    if (ids == m_selected)
        return;
    const QSet<QString> was = std::exchange(m_selected, ids);
    QList<QList<int>> rolesOfRow(count());
    for (int row = 0; row < count(); ++row) {
        const QString id = DocumentCoding::uuidText(rowAt(row).id);
        if (was.contains(id) != m_selected.contains(id))
            rolesOfRow[row] = {SelectedRole};
    }
    emitChanged(rolesOfRow);
}

void HomeListModel::refilter(const QHash<QUuid, int> *indexOfId) {
    const int before = count();
    const QList<int> matches = m_searchIndex.matches(m_search);
    // The rows wanted, each id once, and where each id goes: looked up by
    // the index of its first document rather than by the id itself, as a
    // keystroke touches every row of a big library.
    QList<Row> target;
    target.reserve(matches.size());
    QList<qsizetype> place(m_documents.size(), -1);
    for (int document : matches) {
        qsizetype &at = place[m_firstWithSameId.at(document)];
        if (at >= 0)
            continue;
        at = target.size();
        target.append({document, m_documents.at(document).id});
    }
    // A search that every listed document still holds, as while a word
    // they share is typed, leaves the rows as they are.
    if (!indexOfId &&
        std::equal(m_rows.cbegin(), m_rows.cend(), target.cbegin(), target.cend(),
                   [](const Row &a, const Row &b) { return a.document == b.document; })) {
        m_leaving = {};
        return;
    }

    // Every row learns its document in the present list before any signal
    // goes out, so whatever a view reads in between is consistent; the rows
    // that go keep reading the list they came from until they are removed.
    // A row that stays compares its document's old and new version, so
    // that only what changed is read again. Each row that stays notes the
    // place it had, so that only rows that change place are told so.
    QList<int> wasAt(target.size(), -1);
    QHash<QUuid, QList<int>> changed;
    for (int was = 0; was < m_rows.size(); ++was) {
        Row &row = m_rows[was];
        // A row's document is in the present list unless the documents
        // changed; then its id finds it there.
        const int first =
            indexOfId ? indexOfId->value(row.id, -1) : m_firstWithSameId.at(row.document);
        const qsizetype at = first >= 0 ? place.at(first) : -1;
        if (at < 0) {
            row.document = -(row.document + 1);
        } else {
            const int now = target.at(at).document;
            if (indexOfId) {
                QList<int> roles = changedRoles(m_leaving.at(row.document), m_documents.at(now));
                if (!roles.isEmpty())
                    changed.insert(row.id, std::move(roles));
            }
            row.document = now;
            wasAt[at] = was;
        }
    }
    dropUnlisted();
    m_leaving = {};

    // The rows that stay, in the order they are to have.
    QList<QUuid> order;
    order.reserve(m_rows.size());
    for (qsizetype i = 0; i < target.size(); ++i) {
        if (wasAt.at(i) >= 0)
            order.append(target.at(i).id);
    }
    putInOrder(order);
    insertArriving(target, wasAt);

    // Only what changed is announced, with its roles: a row that stays
    // learns its new place here, once, rather than from each run of rows
    // that came or went before it; an arriving row reads it as it comes.
    QList<QList<int>> rolesOfRow(count());
    for (int row = 0; row < count(); ++row) {
        if (!changed.isEmpty())
            rolesOfRow[row] = changed.value(rowAt(row).id);
        if (wasAt.at(row) >= 0 && wasAt.at(row) != row)
            rolesOfRow[row].append(PositionRole);
    }
    emitChanged(rolesOfRow);
    if (count() != before)
        emit countChanged();
}

// Removes the rows marked as leaving, a run at a time.
void HomeListModel::dropUnlisted() {
    m_built.reserve(m_rows.size());
    while (m_rest < m_rows.size()) {
        if (m_rows.at(m_rest).document >= 0) {
            m_built.append(m_rows.at(m_rest++));
            continue;
        }
        qsizetype end = m_rest + 1;
        while (end < m_rows.size() && m_rows.at(end).document < 0)
            ++end;
        const int first = int(m_built.size());
        beginRemoveRows({}, first, first + int(end - m_rest) - 1);
        m_rest = end;
        endRemoveRows();
    }
    finishEdit();
}

// Moves the rows into the given order, which holds the same ids. A row out
// of place is brought up together with the rows that follow it in both
// orders, so a document that changes place moves in one step.
void HomeListModel::putInOrder(const QList<QUuid> &order) {
    for (qsizetype i = 0; i < order.size(); ++i) {
        if (m_rows.at(i).id == order.at(i))
            continue;
        qsizetype from = i + 1;
        while (m_rows.at(from).id != order.at(i))
            ++from;
        qsizetype length = 1;
        while (from + length < m_rows.size() && m_rows.at(from + length).id == order.at(i + length))
            ++length;
        beginMoveRows({}, int(from), int(from + length - 1), {}, int(i));
        std::rotate(m_rows.begin() + i, m_rows.begin() + from, m_rows.begin() + from + length);
        endMoveRows();
        i += length - 1;
    }
}

// Inserts the target's rows that did not stay (had no place before), a run
// at a time; the ones that stayed are already in the target's order.
void HomeListModel::insertArriving(const QList<Row> &target, const QList<int> &wasAt) {
    if (m_rows.size() == target.size())
        return;
    m_built.reserve(target.size());
    for (qsizetype t = 0; t < target.size();) {
        if (wasAt.at(t) >= 0) {
            m_built.append(m_rows.at(m_rest++));
            ++t;
            continue;
        }
        qsizetype end = t + 1;
        while (end < target.size() && wasAt.at(end) < 0)
            ++end;
        const int first = int(m_built.size());
        beginInsertRows({}, first, first + int(end - t) - 1);
        m_built.append(target.mid(t, end - t));
        endInsertRows();
        t = end;
    }
    finishEdit();
}

// One signal for each run of neighbouring rows with the same changed roles.
void HomeListModel::emitChanged(const QList<QList<int>> &rolesOfRow) {
    for (int row = 0; row < rolesOfRow.size();) {
        if (rolesOfRow.at(row).isEmpty()) {
            ++row;
            continue;
        }
        int end = row + 1;
        while (end < rolesOfRow.size() && rolesOfRow.at(end) == rolesOfRow.at(row))
            ++end;
        emit dataChanged(index(row), index(end - 1), rolesOfRow.at(row));
        row = end;
    }
}

const HomeListModel::Row &HomeListModel::rowAt(int row) const {
    return row < m_built.size() ? m_built.at(row) : m_rows.at(m_rest + row - m_built.size());
}

void HomeListModel::finishEdit() {
    m_rows = std::exchange(m_built, {});
    m_rest = 0;
}

QStringList HomeListModel::ids() const {
    QStringList list;
    list.reserve(count());
    for (int row = 0; row < count(); ++row)
        list.append(DocumentCoding::uuidText(rowAt(row).id));
    return list;
}

int HomeListModel::indexOf(const QString &id) const {
    const auto uuid = DocumentCoding::parseUuid(id);
    if (!uuid)
        return -1;
    for (int row = 0; row < count(); ++row) {
        if (rowAt(row).id == *uuid)
            return row;
    }
    return -1;
}

const MindMapDocument &HomeListModel::documentAt(int row) const {
    const Row &r = rowAt(row);
    return r.document >= 0 ? m_documents.at(r.document) : m_leaving.at(-r.document - 1);
}

int HomeListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant HomeListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= count())
        return {};
    const MindMapDocument &d = documentAt(index.row());
    switch (role) {
    case DocumentIdRole:
        return DocumentCoding::uuidText(d.id);
    case TitleRole:
        return d.title;
    case ShownTitleRole:
        return CardRules::shownTitle(d);
    case MaskedRole:
        return d.masked.value_or(false);
    case AccessibleNameRole:
        return CardRules::accessibleName(d);
    case CoverColorRole:
        return optionalValue(d.coverColor);
    case CoverColorModernRole:
        return optionalValue(d.coverColorModern);
    case DateTextRole:
        return CardRules::dateText(d.updatedAt);
    case RecordingsTextRole:
        return HomeTexts::recordings(int(d.recordings.size()));
    case StatusTextRole:
        return CardRules::status(d.state).text;
    case StatusToneRole:
        return toneName(CardRules::status(d.state).tone);
    case MiniMapBarsRole: {
        QVariantList bars;
        for (qreal width : CardRules::miniMapBars(d))
            bars.append(width);
        return bars;
    }
    case SelectedRole:
        return m_selected.contains(DocumentCoding::uuidText(d.id));
    case PositionRole:
        return index.row();
    }
    return {};
}

QHash<int, QByteArray> HomeListModel::roleNames() const {
    return {{DocumentIdRole, "documentId"},
            {TitleRole, "title"},
            {ShownTitleRole, "shownTitle"},
            {MaskedRole, "masked"},
            {AccessibleNameRole, "accessibleName"},
            {CoverColorRole, "coverColor"},
            {CoverColorModernRole, "coverColorModern"},
            {DateTextRole, "dateText"},
            {RecordingsTextRole, "recordingsText"},
            {StatusTextRole, "statusText"},
            {StatusToneRole, "statusTone"},
            {MiniMapBarsRole, "miniMapBars"},
            {SelectedRole, "selected"},
            {PositionRole, "position"}};
}
