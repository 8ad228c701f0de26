/*
 * Reads a mind map document from a file, lays it out for a given width and orientation, and prints
 * the placed nodes, connectors and total size as one line of JSON. Arguments are read in a single
 * pass, and a bad one ends the verb with 2 before the document is opened. The JSON is assembled as
 * text from small helpers, which fix the key order and the form of numbers.
 */
#include "DocumentFile.h"
#include "Verb.h"

#include "views/map/canvas/TreeLayout.h"
#include "views/map/canvas/TreeOrientation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

#include <cmath>

namespace {

// Shortest text that reads back as the same double.
QString number(double value) {
    // QString::number ignores the user's locale, so the decimal sign is a point, as JSON demands:
    // 0.1 prints as 0.1, not as a long run of digits.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString jsonString(const QString &text) {
    // The text is wrapped in an array of one to let Qt do the quoting and escaping, then the two
    // brackets are cut off: a tab in the text comes back as a backslash and a t, between quotes.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

QString point(QPointF p) {
    return QLatin1Char('[') + number(p.x()) + QLatin1Char(',') + number(p.y()) + QLatin1Char(']');
}

// The result in its own order (placement, then creation), keys in a fixed
// order, so that two runs can be compared as text.
QString resultJson(const LayoutResult &result) {
    // Written as text because QJsonObject sorts its keys, which would put branch before depth and
    // id last. Commas go before each entry but the first, so an empty list gives a valid [].
    QString text = QStringLiteral("{\"nodes\":[");
    for (qsizetype i = 0; i < result.nodes.size(); ++i) {
        const PlacedNode &placed = result.nodes.at(i);
        if (i > 0)
            text += QLatin1Char(',');
        // Printed as left, top, width, height: a node at (10, 20) that is 100 wide and 40 high has
        // the frame [10,20,100,40].
        const QRectF f = placed.frame;
        text += QStringLiteral("{\"id\":%1,\"depth\":%2,\"branch\":%3,\"frame\":[%4,%5,%6,%7]}")
                    .arg(jsonString(placed.node.id))
                    .arg(placed.depth)
                    .arg(placed.branch)
                    .arg(number(f.x()), number(f.y()), number(f.width()), number(f.height()));
    }
    text += QStringLiteral("],\"connectors\":[");
    for (qsizetype i = 0; i < result.connectors.size(); ++i) {
        const Connector &connector = result.connectors.at(i);
        if (i > 0)
            text += QLatin1Char(',');
        text += QStringLiteral("{\"points\":[");
        for (qsizetype j = 0; j < connector.points.size(); ++j) {
            if (j > 0)
                text += QLatin1Char(',');
            text += point(connector.points.at(j));
        }
        // The points stay in the connector's own order, as pairs: a heavy one from (0, 0) to (5,
        // 8) has the points [[0,0],[5,8]] and heavy true.
        text += QStringLiteral("],\"heavy\":%1}")
                    .arg(connector.heavy ? QStringLiteral("true") : QStringLiteral("false"));
    }
    text += QStringLiteral("],\"size\":[%1,%2]}")
                .arg(number(result.size.width()), number(result.size.height()));
    return text;
}

int usage(QTextStream &err) {
    err << "usage: quillory-tool layout DOC.json [--orientation horizontal|vertical] [--width W]"
        << Qt::endl;
    return 2;
}

} // namespace

Verb layoutVerb() {
    return {"layout",
            "layout DOC.json [--orientation horizontal|vertical] [--width W]\n"
            "                   print the mind map's layout as JSON",
            [](const QStringList &args, QTextStream &out, QTextStream &err) {
                QString path;
                // Stays empty unless the option is given, which is how the stored orientation is
                // known to apply further down.
                std::optional<TreeOrientation> orientation;
                double width = 1200;
                // An option takes the next argument by moving i on. As the last argument it has no
                // value, fails both option tests and, starting with two dashes, ends in the usage
                // text. A repeated option overrides the earlier one.
                for (qsizetype i = 0; i < args.size(); ++i) {
                    const QString &arg = args.at(i);
                    if (arg == QLatin1String("--orientation") && i + 1 < args.size()) {
                        orientation = TreeOrientations::fromRawValue(args.at(++i));
                        if (!orientation) {
                            err << "unknown orientation: " << args.at(i) << Qt::endl;
                            return 2;
                        }
                    } else if (arg == QLatin1String("--width") && i + 1 < args.size()) {
                        bool ok = false;
                        width = args.at(++i).toDouble(&ok);
                        if (!ok || !std::isfinite(width)) {
                            err << "not a width: " << args.at(i) << Qt::endl;
                            return 2;
                        }
                    } else if (path.isEmpty() && !arg.startsWith(QLatin1String("--"))) {
                        // Taken once: a second plain argument finds path filled and leads to the
                        // usage text.
                        path = arg;
                    } else {
                        return usage(err);
                    }
                }
                if (path.isEmpty())
                    return usage(err);
                const auto document = readDocumentFile(path, err);
                if (!document)
                    return 1;
                const LayoutResult result = TreeLayout::layoutDocument(
                    *document, orientation.value_or(TreeOrientations::stored()), width);
                out << resultJson(result) << Qt::endl;
                return 0;
            }};
}
