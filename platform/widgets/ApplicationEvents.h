#pragma once

#include <QObject>

#include <functional>

class QKeyEvent;

// Sees every key press of the application, whatever window or dialog has
// the keyboard, before the focused control and the shortcuts get it; each
// press reaches OnKeyDown once, however far Qt passes the event on. The
// repetitions of a held key count as presses where the system reports them
// with a release in between, as X11 does. When OnKeyDown returns true the press is handled: neither the control nor
// a shortcut sees it.
class TApplicationEvents : public QObject {
    Q_OBJECT

public:
    explicit TApplicationEvents(QObject *Parent = nullptr);

    std::function<bool(const QKeyEvent &Event)> OnKeyDown;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    // The key of the press being delivered (0 when none) and what
    // OnKeyDown answered for it.
    int FKey = 0;
    bool FHandled = false;
};
