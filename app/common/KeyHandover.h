#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// A window that a command shows becomes active only once the window system
// has shown it; keys typed right after the command still reach the window
// the command came from until then (the body, after Ctrl+F). A handover
// passes those keys on to the new window, so that they land where the user
// types them.
class TKeyHandover : public QObject {
    Q_OBJECT

public:
    // Keys for From's widgets go to To's focus widget until To is active or
    // hidden, or a mouse button is pressed. Nothing when To is active.
    static void Start(QWidget *From, QWidget *To);

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    TKeyHandover(QWidget *From, QWidget *To);
    void Stop();

    QPointer<QWidget> FFrom;
    QWidget *FTo;
};
