import QtQuick
import QtTest
import Quillory

// The settings switches: blue when on, the theme's muted grey when off,
// in both themes, and a click turns them on.
TestCase {
    name: "ThemeSwitch"
    when: windowShown
    width: 400
    height: 100

    Component {
        id: switchComponent
        ThemeSwitch {
            text: "Check for new versions"
        }
    }

    function test_tint_data() {
        return [{ tag: "modern", theme: Appearance.Modern }, { tag: "vintage", theme: Appearance.Vintage }];
    }
    function test_tint(data) {
        MindMapStore.appearance.appTheme = data.theme;
        const toggle = createTemporaryObject(switchComponent, this);
        verify(toggle);
        compare(toggle.indicator.color, Theme.muted);
        toggle.toggle();
        verify(toggle.checked);
        compare(toggle.indicator.color, Theme.blue);
        MindMapStore.appearance.appTheme = Appearance.Modern;
    }
}
