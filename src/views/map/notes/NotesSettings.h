#pragma once

#include <QObject>
#include <QVariant>
#include <qqmlintegration.h>

class QJSEngine;
class QQmlEngine;
class AppSettings;

// The notes page's two reading settings, shared by every notes view and kept
// in the user defaults: a centred column or the full width ("notesCentered",
// true when absent) and the text size ("notesTextScale", 1.0 when absent).
// The controls hold the size between 0.85 and 2.5. A stored size outside
// that range is drawn as stored, except one no page can be drawn at (not a
// number, zero or below, absurdly small or large), which is drawn at 1.0 or
// the nearest bound; the stored value is left alone until the user changes
// the size.
class NotesSettings : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool centered READ centered WRITE setCentered NOTIFY changed)
    Q_PROPERTY(double scale READ scale NOTIFY changed)
    Q_PROPERTY(QString percentText READ percentText NOTIFY changed)
    Q_PROPERTY(double columnMaxWidth READ columnMaxWidth NOTIFY changed)
    Q_PROPERTY(double horizontalPadding READ horizontalPadding NOTIFY changed)
    Q_PROPERTY(double minimumScale READ minimumScale CONSTANT)
    Q_PROPERTY(double maximumScale READ maximumScale CONSTANT)

public:
    static constexpr double minimumScale() { return 0.85; }
    static constexpr double maximumScale() { return 2.5; }
    static constexpr double step() { return 0.15; }
    static constexpr double columnWidth() { return 760; }

    explicit NotesSettings(AppSettings &settings, QObject *parent = nullptr);
    static NotesSettings *create(QQmlEngine *, QJSEngine *);

    bool centered() const;
    void setCentered(bool centered);
    // The size the page is drawn at.
    double scale() const;
    // The size as the controls show it: "85%".
    QString percentText() const;
    // The column's width bound; infinite for the full width.
    double columnMaxWidth() const;
    double horizontalPadding() const;

    Q_INVOKABLE void smaller();
    Q_INVOKABLE void larger();
    Q_INVOKABLE void reset();
    // The slider's value, kept within the controls' range.
    Q_INVOKABLE void slideTo(double value);

    // The rules, for any stored value.
    static double drawnScale(const QVariant &stored);
    static double stepped(double scale, double delta);
    static double columnMaxWidthFor(bool centered, double scale);
    static double horizontalPaddingFor(bool centered);
    static QString percentTextFor(double scale);
    // The column in a scroll view of that width: its width, and where it
    // starts so that it and its paddings sit in the middle. (QML passes the
    // settings in, so that its binding follows them.)
    Q_INVOKABLE static double columnWidthFor(bool centered, double scale, double available);
    Q_INVOKABLE static double columnXFor(bool centered, double scale, double available);

signals:
    void changed();

private:
    void store(double scale);

    AppSettings &m_settings;
};
