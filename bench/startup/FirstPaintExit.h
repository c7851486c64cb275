#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

// Ends the process as soon as Window has painted for the first time.
class TFirstPaintExit : public QObject {
public:
    explicit TFirstPaintExit(QWidget *Window) : FWindow(Window) { Window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Watched == FWindow && Event->type() == QEvent::Paint)
            QTimer::singleShot(0, FWindow, [] { std::_Exit(0); });
        return false;
    }

private:
    QWidget *FWindow;
};
