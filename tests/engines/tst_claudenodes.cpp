/*
 * Tests how a list of mind-map nodes is repaired into a single tree. Cases are written as short
 * strings, which nodes turns into input and shape turns back from output, with freshly made ids
 * replaced by numbered stars so that random values can be compared. Besides the expected shape,
 * the main test checks the general promise of unique ids and one root.
 */
#include "TestMain.h"
#include "engines/ClaudeClient.h"

#include <QRegularExpression>

namespace {

// Nodes written as "id<parent" ("id" alone: no parent; "id<" an empty
// parent). In expectations, "*" stands for a new UUID; "*<" a node whose
// parent is the first new UUID.
QList<MapNode> nodes(const QStringList &specs) {
    QList<MapNode> list;
    for (const QString &spec : specs) {
        // No "<" gives -1 and leaves the parent unset, whereas "B<" sets it to an empty string;
        // the two cases are repaired differently.
        const qsizetype at = spec.indexOf(QLatin1Char('<'));
        MapNode node;
        node.id = at < 0 ? spec : spec.left(at);
        if (at >= 0)
            node.parentId = spec.mid(at + 1);
        node.label = QStringLiteral("label ") + node.id;
        list.append(node);
    }
    return list;
}

// Matches upper-case hexadecimal without braces, so an id made in another form stays visible and
// fails the comparison.
bool isNewUuid(const QString &id) {
    static const QRegularExpression form(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    return form.match(id).hasMatch();
}

// Replaces new UUIDs by "*1", "*2"... in order of first appearance.
QStringList shape(const QList<MapNode> &list, const QStringList &knownIds) {
    QHash<QString, QString> names;
    const auto name = [&](const QString &id) {
        // Ids from the input are shown as they are, even if they look like UUIDs.
        if (knownIds.contains(id) || !isNewUuid(id))
            return id;
        // The size is read before the insertion, so the first new id becomes "*1".
        if (!names.contains(id))
            names.insert(id, QStringLiteral("*") + QString::number(names.size() + 1));
        return names.value(id);
    };
    QStringList out;
    for (const MapNode &node : list)
        out.append(name(node.id) +
                   (node.parentId ? QLatin1Char('<') + name(*node.parentId) : QString()));
    return out;
}

} // namespace

class TestClaudeNodes : public QObject {
    Q_OBJECT
private slots:
    void normalize_data() {
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QStringList>("expected");
        using L = QStringList;
        QTest::newRow("a tree stays as it is")
            << L{QStringLiteral("A"), QStringLiteral("B<A"), QStringLiteral("C<B")}
            << L{QStringLiteral("A"), QStringLiteral("B<A"), QStringLiteral("C<B")};
        QTest::newRow("second root goes under the first")
            << L{QStringLiteral("A"), QStringLiteral("D")}
            << L{QStringLiteral("A"), QStringLiteral("D<A")};
        QTest::newRow("unknown parent") << L{QStringLiteral("A"), QStringLiteral("B<X")}
                                        << L{QStringLiteral("A"), QStringLiteral("B<A")};
        QTest::newRow("cycle beside a root")
            << L{QStringLiteral("A"), QStringLiteral("B<C"), QStringLiteral("C<B")}
            << L{QStringLiteral("A"), QStringLiteral("B<A"), QStringLiteral("C<A")};
        // B names an unknown parent and there is no root, so B loses that parent instead of
        // gaining a new root above it.
        QTest::newRow("no root: first dangling node becomes it")
            << L{QStringLiteral("B<X"), QStringLiteral("C<B")}
            << L{QStringLiteral("B"), QStringLiteral("C<B")};
        // Each node has a known parent, so none can be promoted, and a new root is put in front.
        QTest::newRow("cycle without a root gets a titled root")
            << L{QStringLiteral("B<C"), QStringLiteral("C<B")}
            << L{QStringLiteral("*1"), QStringLiteral("B<*1"), QStringLiteral("C<*1")};
        QTest::newRow("duplicate id: children stay with the first")
            << L{QStringLiteral("A"), QStringLiteral("B<A"), QStringLiteral("B<A"),
                 QStringLiteral("C<B")}
            << L{QStringLiteral("A"), QStringLiteral("B<A"), QStringLiteral("*1<A"),
                 QStringLiteral("C<B")};
        QTest::newRow("empty id and empty parent id")
            << L{QStringLiteral("A"), QStringLiteral("<A"), QStringLiteral("B<")}
            << L{QStringLiteral("A"), QStringLiteral("*1<A"), QStringLiteral("B<A")};
        // E hangs under D, but D's original parent X is unknown, so E's chain does not reach the
        // root either. Both end up directly under A, although D alone would have been enough.
        QTest::newRow("walk reads parents before re-attachment")
            << L{QStringLiteral("A"), QStringLiteral("D<X"), QStringLiteral("E<D")}
            << L{QStringLiteral("A"), QStringLiteral("D<A"), QStringLiteral("E<A")};
        // The root keeps its place in the list; the order is not changed.
        QTest::newRow("root not first") << L{QStringLiteral("B<A"), QStringLiteral("A")}
                                        << L{QStringLiteral("B<A"), QStringLiteral("A")};
        // Even no input yields a tree, made of the new root alone.
        QTest::newRow("empty list") << L{} << L{QStringLiteral("*1")};
        QTest::newRow("self parent") << L{QStringLiteral("A"), QStringLiteral("B<B")}
                                     << L{QStringLiteral("A"), QStringLiteral("B<A")};
    }
    void normalize() {
        QFETCH(QStringList, input);
        QFETCH(QStringList, expected);
        const QList<MapNode> in = nodes(input);
        QStringList known;
        // Collected from the input so that shape can tell kept ids from new ones.
        for (const MapNode &n : in)
            known.append(n.id);
        const QList<MapNode> out = ClaudeClient::normalizeNodes(in, QStringLiteral(" Title "));
        QCOMPARE(shape(out, known), expected);

        // The promise: one root, unique ids, every chain reaches the root.
        QSet<QString> ids;
        int roots = 0;
        for (const MapNode &n : out) {
            ids.insert(n.id);
            roots += n.parentId ? 0 : 1;
        }
        QCOMPARE(ids.size(), out.size());
        QCOMPARE(roots, 1);
        for (const MapNode &n : out) {
            // Input labels all begin with "label ", so only a made root can carry the title,
            // spaces included.
            if (n.label == QStringLiteral(" Title ")) // a made root keeps the title as given
                QVERIFY(!n.parentId);
        }
    }

    // Ids are compared exactly, so " A " keeps its spaces and its child still finds it. Labels
    // lose Unicode spaces at both ends as well, such as U+2003 and U+00A0.
    void idsKeptLabelsTrimmed() {
        const QList<MapNode> out = ClaudeClient::normalizeNodes(
            {{QStringLiteral(" A "), std::nullopt, QStringLiteral(" \n\u2003Root\t\r\n")},
             {QStringLiteral("B"), QStringLiteral(" A "), QStringLiteral("\u00A0Leaf \u2028")}},
            QStringLiteral("T"));
        QCOMPARE(out.size(), 2);
        QCOMPARE(out[0].id, QStringLiteral(" A "));
        QCOMPARE(out[0].label, QStringLiteral("Root"));
        QCOMPARE(out[1].parentId, std::optional<QString>(QStringLiteral(" A ")));
        QCOMPARE(out[1].label, QStringLiteral("Leaf"));
    }

    void longCycleEnds() {
        // 300 nodes in one loop: the walk is bounded by the node count.
        QList<MapNode> loop;
        // Each node names the next as its parent, and the last, 299, points back to 0.
        for (int i = 0; i < 300; ++i)
            loop.append({QString::number(i), QString::number((i + 1) % 300), QString()});
        const QList<MapNode> out = ClaudeClient::normalizeNodes(loop, QStringLiteral("T"));
        // The 300 nodes plus the made root, which comes first.
        QCOMPARE(out.size(), 301);
        // Starts at 1 because the root has no parent to dereference.
        for (qsizetype i = 1; i < out.size(); ++i)
            QCOMPARE(*out[i].parentId, out[0].id);
    }
};

QUILLORY_TEST_MAIN(TestClaudeNodes)
#include "tst_claudenodes.moc"
