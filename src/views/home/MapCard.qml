import QtQuick
import Quillory

// A document as a card: its cover with the map's preview, a divider, and
// its title, date, recordings and status on paper.
HoverLift {
    id: card

    property string title
    property string dateText
    property string recordingsText
    property string statusText
    property string statusTone
    property var bars: []
    property var swatch
    // The grid gives every card the same text area.
    property real textHeight: 92

    distance: 3
    outlineWidth: look.cardStroke
    implicitHeight: 110 + look.ruleHeight + textHeight

    // Fill, cover and outline: the rounded corners are drawn by the shapes
    // themselves rather than by a mask or a clip, so a card costs neither a
    // layer nor a draw call of its own for a clipped cover. The grid
    // lies on the same paper, so the fill is drawn only while the card is
    // raised over something: a card's whole area drawn again each frame
    // is what scrolling cost most.
    BoxShape {
        anchors.fill: parent
        visible: card.raised
        radius: card.look.radius
        fillColor: Theme.paper
    }
    Item {
        id: cover
        width: card.width
        height: 110

        BoxShape {
            anchors.fill: parent
            radius: card.look.radius
            roundedCorners: BoxShape.TopLeft | BoxShape.TopRight
            fillColor: card.swatch ? card.swatch.fill : Theme.paper
        }
        MiniMap {
            x: 14
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 14
            width: parent.width - 28
            bars: card.bars
            tint: card.swatch ? card.swatch.text : Theme.ink
        }
    }
    BoxShape {
        y: 110
        width: card.width
        height: card.look.ruleHeight
        fillColor: Theme.line
    }
    Column {
        x: 14
        y: 110 + card.look.ruleHeight + 14
        width: card.width - 28
        spacing: 6

        Text {
            width: parent.width
            clip: HomeStyle.titleOverflows(card.title)
            text: card.title
            font: Theme.font(17, Font.Bold)
            color: Theme.ink
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        // Three texts of their own rather than a list of them, which a card
        // handed another document would make again.
        Row {
            spacing: 8
            Text {
                text: card.dateText
                font: Theme.font(12, Font.Normal)
                color: Theme.muted
            }
            Text {
                text: HomeTexts.dot
                font: Theme.font(12, Font.Normal)
                color: Theme.muted
            }
            Text {
                text: card.recordingsText
                font: Theme.font(12, Font.Normal)
                color: Theme.muted
            }
        }
        StatusLabel {
            text: card.statusText
            tone: card.statusTone
        }
    }
    BoxShape {
        width: card.width
        height: card.height
        radius: card.look.radius
        strokeColor: Theme.line
        strokeWidth: card.look.cardStroke
    }
}
