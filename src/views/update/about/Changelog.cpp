/*
 * Holds the release notes as one list that is filled on the first call and handed out by reference
 * afterwards. Position carries the meaning: AboutViewModel shows the first entry as the newest
 * release and the rest as older ones, without comparing version strings.
 */
#include "views/update/about/Changelog.h"

namespace Changelog {

// The reference stays valid until static objects are destroyed at exit, so callers can keep it
// while they loop without copying the list. Initialization of a local static is thread-safe, and
// later calls return the same object.
const QList<Release> &releases() {
    // A new release goes at the front, which moves the present first entry among the older ones.
    // Fields are filled by position: version, summary, changes. The first two are both strings, so
    // swapping them would still compile. Versions are bare, as in "1.3", because the view model
    // adds "Version " or "What's New in " before them, and older changes get their dash there too.
    // Adjacent literals are joined with nothing between them, so a piece that continues on the
    // next line needs its trailing space.
    static const QList<Release> list = {
        {QStringLiteral("1.4"),
         QStringLiteral("Sync across your devices, spoken languages, and updates that install "
                        "themselves."),
         {
             QStringLiteral("Cloud Sync: your mind maps, notes and recordings stay the same on "
                            "all your computers (Settings \u2192 Cloud Sync)"),
             QStringLiteral("Choose the spoken language on the recording screen: this computer "
                            "transcribes US English"),
             QStringLiteral("Notes and flowcharts are always written in English, whatever "
                            "language was spoken"),
             QStringLiteral("Automatic updates: Quillory tells you when a new version is out and "
                            "installs it with one click (Settings \u2192 Updates)"),
             QStringLiteral("Recording and Meeting Mode use less CPU and battery: the recording "
                            "screen and floating widget no longer redraw 20 times a second"),
             QStringLiteral("Five fresh fonts: Lucca, Amalfi, Trieste, Capri and Siena have new "
                            "typefaces (Settings \u2192 Font)"),
             QStringLiteral("More reliable Claude maps: if Claude sends back an empty map, "
                            "Quillory quietly asks again"),
         }},
        {QStringLiteral("1.3"),
         QStringLiteral("Meeting Mode, a floating recorder, and recordings that are never lost."),
         {
             QStringLiteral("Automatic headphones / speakers detection, so meetings are recorded "
                            "without echo"),
             QStringLiteral("Floating recording widget: timer, pause and stop, above every app "
                            "while you're on a call"),
             QStringLiteral("Meeting notes list decisions and action items with who does what, "
                            "and by when"),
             QStringLiteral("Your computer stays awake while recording, so long meetings aren't "
                            "cut off"),
             QStringLiteral("Nothing is lost: cancelled or interrupted recordings can be resumed, "
                            "built into a mind map, or kept in the Trash"),
             QStringLiteral("New Note and Add Note: start a mind map from typed or pasted text"),
             QStringLiteral("Notes page: centred or full-width page, and a text size slider"),
             QStringLiteral("22 cover colours, and choose any map's colour when renaming it"),
             QStringLiteral("Smoother zooming on the mind map"),
         }},
        {QStringLiteral("1.0"),
         QStringLiteral("First release."),
         {
             QStringLiteral("Speak freely and get a structured note and a mind map, transcribed "
                            "privately on your computer"),
         }},
    };
    return list;
}

} // namespace Changelog
