#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

class QWindow;

// The GTK file chooser, for sessions whose desktop has no file dialog portal.
// GTK is loaded and started the first time a dialog opens, not with the
// application: made the application's platform theme, it costs every launch
// about a fifth of its time to the first frame and 10 MB, which only an
// import needs.
class GtkFileChooser : public QObject {
    Q_OBJECT

public:
    // One entry of the choice of file types, from a Qt name filter such as
    // "Audio (*.mp3 *.wav)".
    struct Filter {
        QString name;
        QStringList patterns;
        bool operator==(const Filter &) const = default;
    };
    static Filter parseNameFilter(const QString &nameFilter);
    // GTK matches patterns case-sensitively; "*.mp3" → "*.[mM][pP]3", as
    // files from other systems often end in "MP3".
    static QString caseInsensitivePattern(const QString &pattern);

    explicit GtkFileChooser(QObject *parent = nullptr);
    ~GtkFileChooser() override;

    // Shows the dialog for one or more existing files, above parent (on
    // X11), starting in folder. False, and nothing shown, where GTK is not
    // installed or cannot open the application's display; true while a
    // dialog from an earlier call is still open.
    bool openFiles(QWindow *parent, const QString &title, const QString &folder,
                   const QStringList &nameFilters);

signals:
    void accepted(const QList<QUrl> &urls);
    void rejected();

private:
    static void onResponse(void *dialog, int response, void *self);
    void finish(int response);

    void *m_dialog = nullptr;
};
