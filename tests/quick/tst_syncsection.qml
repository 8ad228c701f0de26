import QtQuick
import QtTest
import Quillory

// The Cloud Sync section: with sync off it shows the switch and caption,
// no Sync Now button and no status line.
TestCase {
    name: "SyncSection"
    when: windowShown
    width: 500
    height: 300

    Component {
        id: sectionComponent
        SyncSection {
            width: 460
        }
    }

    function test_offShowsSwitchAndCaptionOnly() {
        const section = createTemporaryObject(sectionComponent, this);
        verify(section);
        compare(section.model.heading, "Cloud Sync");
        verify(!section.model.showsHeaderControls);
        verify(section.implicitHeight > 40);
    }
}
