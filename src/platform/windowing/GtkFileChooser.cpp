#include "platform/windowing/GtkFileChooser.h"

#include <QAbstractEventDispatcher>
#include <QFile>
#include <QGuiApplication>
#include <QLibrary>
#include <QRegularExpression>
#include <QWindow>

#include <optional>

namespace {

// GTK's values and the one structure read here; its other types stay opaque.
constexpr int actionOpen = 0;      // GTK_FILE_CHOOSER_ACTION_OPEN
constexpr int responseAccept = -3; // GTK_RESPONSE_ACCEPT
constexpr int responseCancel = -6; // GTK_RESPONSE_CANCEL
struct ListNode {                  // GSList
    void *data;
    ListNode *next;
};
using Callback = void (*)();
using ErrorHandler = int (*)(void *, void *);
using IoErrorHandler = int (*)(void *);

int ignoreXError(void *, void *) {
    return 0;
}

// The calls the dialog makes, looked up in GTK (and the libraries it links)
// once, when the first dialog opens.
struct Gtk {
    void (*setAllowedBackends)(const char *);
    int (*initCheck)(int *, char ***);
    void *(*dialogNew)(const char *, void *, int, const char *, ...);
    void (*setSelectMultiple)(void *, int);
    int (*setCurrentFolder)(void *, const char *);
    void *(*filterNew)();
    void (*filterSetName)(void *, const char *);
    void (*filterAddPattern)(void *, const char *);
    void (*addFilter)(void *, void *);
    ListNode *(*getFilenames)(void *);
    void (*free)(void *);
    void (*listFree)(ListNode *);
    unsigned long (*connect)(void *, const char *, Callback, void *, void *, int);
    void (*setModal)(void *, int);
    void (*realize)(void *);
    void *(*widgetWindow)(void *);
    void *(*windowDisplay)(void *);
    void *(*xDisplay)(void *);
    unsigned long (*xWindow)(void *);
    int (*setTransientFor)(void *, unsigned long, unsigned long);
    ErrorHandler (*setErrorHandler)(ErrorHandler);
    IoErrorHandler (*setIoErrorHandler)(IoErrorHandler);
    void (*present)(void *);
    void (*destroy)(void *);
    bool x11 = false;
};

template <typename F> bool resolve(QLibrary &library, const char *name, F &into) {
    into = reinterpret_cast<F>(library.resolve(name));
    return into != nullptr;
}

std::optional<Gtk> loadGtk() {
    const QString platform = QGuiApplication::platformName();
    Gtk gtk;
    gtk.x11 = platform == QLatin1String("xcb");
    if (!gtk.x11 && !platform.startsWith(QLatin1String("wayland")))
        return std::nullopt;
    // GTK runs in GLib's main loop, which Qt's event loop drives only when
    // it is built on it; otherwise the dialog would never answer.
    const QAbstractEventDispatcher *loop = QAbstractEventDispatcher::instance();
    if (!loop || !loop->inherits("QEventDispatcherGlib"))
        return std::nullopt;
    QLibrary library(QStringLiteral("gtk-3"), 0);
    if (!library.load())
        return std::nullopt;
    // GTK links GDK, GLib and Xlib; their symbols are found through it.
    const bool found =
        resolve(library, "gdk_set_allowed_backends", gtk.setAllowedBackends) &&
        resolve(library, "gtk_init_check", gtk.initCheck) &&
        resolve(library, "gtk_file_chooser_dialog_new", gtk.dialogNew) &&
        resolve(library, "gtk_file_chooser_set_select_multiple", gtk.setSelectMultiple) &&
        resolve(library, "gtk_file_chooser_set_current_folder", gtk.setCurrentFolder) &&
        resolve(library, "gtk_file_filter_new", gtk.filterNew) &&
        resolve(library, "gtk_file_filter_set_name", gtk.filterSetName) &&
        resolve(library, "gtk_file_filter_add_pattern", gtk.filterAddPattern) &&
        resolve(library, "gtk_file_chooser_add_filter", gtk.addFilter) &&
        resolve(library, "gtk_file_chooser_get_filenames", gtk.getFilenames) &&
        resolve(library, "g_free", gtk.free) && resolve(library, "g_slist_free", gtk.listFree) &&
        resolve(library, "g_signal_connect_data", gtk.connect) &&
        resolve(library, "gtk_window_set_modal", gtk.setModal) &&
        resolve(library, "gtk_widget_realize", gtk.realize) &&
        resolve(library, "gtk_widget_get_window", gtk.widgetWindow) &&
        resolve(library, "gdk_window_get_display", gtk.windowDisplay) &&
        resolve(library, "gtk_window_present", gtk.present) &&
        resolve(library, "gtk_widget_destroy", gtk.destroy) &&
        (!gtk.x11 || (resolve(library, "gdk_x11_display_get_xdisplay", gtk.xDisplay) &&
                      resolve(library, "gdk_x11_window_get_xid", gtk.xWindow) &&
                      resolve(library, "XSetTransientForHint", gtk.setTransientFor) &&
                      resolve(library, "XSetErrorHandler", gtk.setErrorHandler) &&
                      resolve(library, "XSetIOErrorHandler", gtk.setIoErrorHandler)));
    if (!found)
        return std::nullopt;
    // GTK must open the display the application shows on, not fall back to
    // the other system.
    gtk.setAllowedBackends(gtk.x11 ? "x11" : "wayland");
    // GTK's start sets Xlib's error handlers for the whole process, its I/O
    // one ending it; the application's own stay, and an error of another
    // thread meanwhile is passed over rather than ending it.
    const ErrorHandler previous = gtk.x11 ? gtk.setErrorHandler(&ignoreXError) : nullptr;
    const IoErrorHandler previousIo = gtk.x11 ? gtk.setIoErrorHandler(nullptr) : nullptr;
    const bool started = gtk.initCheck(nullptr, nullptr) != 0;
    if (gtk.x11) {
        gtk.setErrorHandler(previous);
        gtk.setIoErrorHandler(previousIo);
    }
    if (!started)
        return std::nullopt;
    return gtk;
}

// GTK once per process: loaded and started by the first dialog; absent for
// good when that failed.
const Gtk *gtk() {
    static const std::optional<Gtk> loaded = loadGtk();
    return loaded ? &*loaded : nullptr;
}

} // namespace

GtkFileChooser::Filter GtkFileChooser::parseNameFilter(const QString &nameFilter) {
    static const QRegularExpression named(QStringLiteral("^(.*)\\(([^()]*)\\)\\s*$"));
    const QRegularExpressionMatch match = named.match(nameFilter);
    const QString patterns = match.hasMatch() ? match.captured(2) : nameFilter;
    Filter filter;
    filter.name = match.hasMatch() ? match.captured(1).trimmed() : nameFilter.trimmed();
    filter.patterns = patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (filter.name.isEmpty())
        filter.name = filter.patterns.join(QLatin1Char(' '));
    return filter;
}

QString GtkFileChooser::caseInsensitivePattern(const QString &pattern) {
    // A pattern that brackets characters itself is left as it is.
    if (pattern.contains(QLatin1Char('[')))
        return pattern;
    QString result;
    for (const QChar c : pattern) {
        const QChar lower = c.toLower(), upper = c.toUpper();
        if (lower == upper)
            result.append(c);
        else
            result.append(QLatin1Char('[') + lower + upper + QLatin1Char(']'));
    }
    return result;
}

GtkFileChooser::GtkFileChooser(QObject *parent) : QObject(parent) {}

GtkFileChooser::~GtkFileChooser() {
    if (m_dialog)
        gtk()->destroy(m_dialog);
}

bool GtkFileChooser::openFiles(QWindow *parent, const QString &title, const QString &folder,
                               const QStringList &nameFilters) {
    if (m_dialog)
        return true;
    const Gtk *g = gtk();
    if (!g)
        return false;
    m_dialog = g->dialogNew(title.toUtf8().constData(), nullptr, actionOpen, "_Cancel",
                            responseCancel, "_Open", responseAccept, nullptr);
    if (!m_dialog)
        return false;
    g->setSelectMultiple(m_dialog, 1);
    g->setCurrentFolder(m_dialog, QFile::encodeName(folder).constData());
    for (const QString &nameFilter : nameFilters) {
        const Filter parsed = parseNameFilter(nameFilter);
        void *filter = g->filterNew();
        g->filterSetName(filter, parsed.name.toUtf8().constData());
        for (const QString &pattern : parsed.patterns)
            g->filterAddPattern(filter, caseInsensitivePattern(pattern).toUtf8().constData());
        g->addFilter(m_dialog, filter);
    }
    g->connect(m_dialog, "response", reinterpret_cast<Callback>(&GtkFileChooser::onResponse), this,
               nullptr, 0);
    g->setModal(m_dialog, 1);
    if (parent && g->x11) {
        // Kept above the application's window by the window manager.
        g->realize(m_dialog);
        void *window = g->widgetWindow(m_dialog);
        g->setTransientFor(g->xDisplay(g->windowDisplay(window)), g->xWindow(window),
                           parent->winId());
    }
    g->present(m_dialog);
    return true;
}

void GtkFileChooser::onResponse(void *, int response, void *self) {
    static_cast<GtkFileChooser *>(self)->finish(response);
}

void GtkFileChooser::finish(int response) {
    const Gtk *g = gtk();
    QList<QUrl> urls;
    if (response == responseAccept) {
        // File names as the file system spells them, not URIs: a name that
        // is not UTF-8 comes back exact.
        ListNode *chosen = g->getFilenames(m_dialog);
        for (ListNode *node = chosen; node; node = node->next) {
            urls.append(
                QUrl::fromLocalFile(QFile::decodeName(static_cast<const char *>(node->data))));
            g->free(node->data);
        }
        g->listFree(chosen);
    }
    g->destroy(m_dialog);
    m_dialog = nullptr;
    if (urls.isEmpty())
        emit rejected();
    else
        emit accepted(urls);
}
