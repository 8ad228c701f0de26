import QtQuick
import QtTest
import Quillory

// The effects a theme draws with, which load the first time a theme draws
// them: the modern theme's rounded clip, panel shadow and hover shadow; the
// vintage theme draws none of them.
TestCase {
    id: testCase
    name: "ThemeEffects"
    when: windowShown
    width: 300
    height: 200
    visible: true

    Component {
        id: clipComponent
        Rectangle {
            width: 120
            height: 80
            color: Theme.paper
            readonly property alias themeClip: clip
            ThemeClip {
                id: clip
                x: 20
                y: 20
                width: 80
                height: 40
                radius: 10
                Rectangle {
                    width: 80
                    height: 40
                    color: "red"
                }
            }
        }
    }

    Component {
        id: shadowComponent
        Rectangle {
            width: 160
            height: 120
            color: Theme.paper
            PanelShadow {
                x: 20
                y: 20
                width: 100
                height: 50
                Rectangle {
                    anchors.fill: parent
                    color: Theme.paper
                }
            }
        }
    }

    Component {
        id: liftComponent
        Rectangle {
            width: 160
            height: 120
            color: Theme.paper
            readonly property alias lift: lift
            HoverLift {
                id: lift
                x: 20
                y: 20
                width: 100
                height: 50
                Rectangle {
                    anchors.fill: parent
                    color: Theme.paper
                }
            }
        }
    }

    // Two cards of one size, as in the grid: they draw their shadow from
    // one picture.
    Component {
        id: sharedLiftComponent
        Rectangle {
            width: 280
            height: 120
            color: Theme.paper
            readonly property alias shadow: shadow
            readonly property alias first: first
            readonly property alias second: second
            SoftShadow {
                id: shadow
                viewWidth: 100
                viewHeight: 50
            }
            HoverLift {
                id: first
                x: 20
                y: 20
                width: 100
                height: 50
                shadow: shadow
                Rectangle {
                    anchors.fill: parent
                    color: Theme.paper
                }
            }
            HoverLift {
                id: second
                x: 160
                y: 20
                width: 100
                height: 50
                shadow: shadow
                Rectangle {
                    anchors.fill: parent
                    color: Theme.paper
                }
            }
        }
    }

    function init() {
        MindMapStore.appearance.appTheme = Appearance.Vintage
    }
    function cleanupTestCase() {
        MindMapStore.appearance.appTheme = Appearance.Vintage
    }

    function make(component) {
        const object = createTemporaryObject(component, testCase)
        waitForRendering(object)
        return object
    }

    function isPaper(color) {
        return Qt.colorEqual(color, Theme.paper)
    }

    function test_clipRoundsCornersInTheModernThemeOnly_data() {
        return [
            { tag: "vintage", theme: Appearance.Vintage, rounded: false },
            { tag: "modern", theme: Appearance.Modern, rounded: true },
            // A theme chosen after the clip was made clips it too.
            { tag: "modern after vintage", theme: Appearance.Modern, rounded: true, late: true }
        ]
    }
    function test_clipRoundsCornersInTheModernThemeOnly(data) {
        if (!data.late)
            MindMapStore.appearance.appTheme = data.theme
        const host = make(clipComponent)
        MindMapStore.appearance.appTheme = data.theme
        tryVerify(() => {
            const image = grabImage(host)
            return Qt.colorEqual(image.pixel(60, 40), "red")
                && Qt.colorEqual(image.pixel(20, 20), "red") !== data.rounded
        }, 2000, "the clip's corner")
    }

    function test_panelShadowInEachTheme_data() {
        return [
            { tag: "vintage", theme: Appearance.Vintage },
            { tag: "modern", theme: Appearance.Modern }
        ]
    }
    function test_panelShadowInEachTheme(data) {
        MindMapStore.appearance.appTheme = data.theme
        const host = make(shadowComponent)
        const shadow = Theme.panelShadow(4)
        // Just below the panel's bottom edge, where each theme's shadow falls.
        tryVerify(() => !isPaper(grabImage(host).pixel(70, 70 + Math.max(1, shadow.dy / 2))),
                  2000, "a shadow below the panel")
    }

    function test_modernCardCastsAShadowWhileHovered() {
        MindMapStore.appearance.appTheme = Appearance.Modern
        const host = make(liftComponent)
        verify(isPaper(grabImage(host).pixel(70, 74)))
        host.lift.hovering = true
        tryVerify(() => !isPaper(grabImage(host).pixel(70, 74)), 2000, "a shadow below the card")
        host.lift.hovering = false
        tryVerify(() => isPaper(grabImage(host).pixel(70, 74)), 2000, "no shadow at rest")
    }

    function test_cardsOfOneSizeShareTheirShadow() {
        MindMapStore.appearance.appTheme = Appearance.Modern
        const host = make(sharedLiftComponent)
        compare(host.shadow.picture, null, "no blur before a card lifts")
        host.first.hovering = true
        tryVerify(() => !isPaper(grabImage(host).pixel(70, 74)), 2000, "a shadow below the first card")
        const picture = host.shadow.picture
        verify(picture !== null)
        host.first.hovering = false
        host.second.hovering = true
        tryVerify(() => {
            const image = grabImage(host)
            return isPaper(image.pixel(70, 74)) && !isPaper(image.pixel(210, 74))
        }, 2000, "the shadow follows the pointer to the second card")
        compare(host.shadow.picture, picture, "the second card draws the same picture")
    }
}
