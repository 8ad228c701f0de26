#include "views/home/HomeListModel.h"

#include "model/DocumentCoding.h"
#include "views/home/CardRules.h"
#include "views/home/HomeTexts.h"
#include "views/home/MapFilter.h"

#include <QHash>
#include <QVariantList>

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
} // namespace

void HomeListModel::setDocuments(const QList<MindMapDocument> &documents) {
    m_documents = documents;
    refilter(true);
}

void HomeListModel::setSearch(const QString &search) {
    if (search == m_search)
        return;
    m_search = search;
    refilter(false);
}

void HomeListModel::setSelected(const QSet<QString> &ids) {
    if (ids == m_selected)
        return;
    m_selected = ids;
    if (!m_ids.isEmpty())
        emit dataChanged(index(0), index(count() - 1), {SelectedRole});
}

void HomeListModel::refilter(bool documentsChanged) {
    const int before = count();
    const QList<int> targetRows = MapFilter(m_search).apply(m_documents);
    QList<QUuid> target;
    target.reserve(targetRows.size());
    for (int row : targetRows)
        target.append(m_documents.at(row).id);
    const QSet<QUuid> targetSet(target.begin(), target.end());
    bool structure = false;

    // Rows whose document is no longer listed go first, a run at a time.
    for (int last = count() - 1; last >= 0;) {
        if (targetSet.contains(m_ids.at(last))) {
            --last;
            continue;
        }
        int first = last;
        while (first > 0 && !targetSet.contains(m_ids.at(first - 1)))
            --first;
        beginRemoveRows({}, first, last);
        m_ids.remove(first, last - first + 1);
        m_rows.remove(first, last - first + 1);
        endRemoveRows();
        structure = true;
        last = first - 1;
    }

    // The rows left all stay; they now point into the present list.
    QHash<QUuid, int> targetIndex;
    targetIndex.reserve(target.size());
    for (int i = 0; i < target.size(); ++i)
        targetIndex.insert(target.at(i), targetRows.at(i));
    for (int i = 0; i < m_ids.size(); ++i)
        m_rows[i] = targetIndex.value(m_ids.at(i));

    // Then the listed ones are put in order: moved when present, else
    // inserted, a run at a time.
    QSet<QUuid> present(m_ids.begin(), m_ids.end());
    for (int i = 0; i < target.size(); ++i) {
        const QUuid &id = target.at(i);
        if (i < m_ids.size() && m_ids.at(i) == id)
            continue;
        if (present.contains(id)) {
            const int from = int(m_ids.indexOf(id, i + 1));
            beginMoveRows({}, from, from, {}, i);
            m_ids.move(from, i);
            m_rows.move(from, i);
            endMoveRows();
            structure = true;
            continue;
        }
        int end = i;
        while (end < target.size() && !present.contains(target.at(end)))
            ++end;
        beginInsertRows({}, i, end - 1);
        for (int k = i; k < end; ++k) {
            m_ids.insert(k, target.at(k));
            m_rows.insert(k, targetRows.at(k));
            present.insert(target.at(k));
        }
        endInsertRows();
        structure = true;
        i = end - 1;
    }

    // Positions (and so automatic colours) and contents may have changed
    // for any row; only the cells that exist read them again.
    if ((documentsChanged || structure) && !m_ids.isEmpty())
        emit dataChanged(index(0), index(count() - 1));
    if (count() != before)
        emit countChanged();
}

QStringList HomeListModel::ids() const {
    QStringList list;
    list.reserve(m_ids.size());
    for (const QUuid &id : m_ids)
        list.append(DocumentCoding::uuidText(id));
    return list;
}

int HomeListModel::indexOf(const QString &id) const {
    const auto uuid = DocumentCoding::parseUuid(id);
    return uuid ? int(m_ids.indexOf(*uuid)) : -1;
}

const MindMapDocument &HomeListModel::documentAt(int row) const {
    return m_documents.at(m_rows.at(row));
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
            {SelectedRole, "selected"}};
}
