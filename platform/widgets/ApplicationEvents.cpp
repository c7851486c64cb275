#include "platform/widgets/ApplicationEvents.h"

#include <QCoreApplication>
#include <QKeyEvent>

TApplicationEvents::TApplicationEvents(QObject *Parent) : QObject(Parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool TApplicationEvents::eventFilter(QObject *Watched, QEvent *Event)
{
    switch (Event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        // A press comes as a shortcut override and then as the key press,
        // each passed from the focused control up to its window while nobody
        // takes it: only the first sight of it counts.
        auto *Key = static_cast<QKeyEvent *>(Event);
        if (Key->key() != FKey) {
            FKey = Key->key();
            FHandled = OnKeyDown && OnKeyDown(*Key);
        }
        if (FHandled)
            Event->accept();
        return FHandled;
    }
    case QEvent::KeyRelease:
    case QEvent::ApplicationDeactivate:
        FKey = 0;
        break;
    default:
        break;
    }
    return QObject::eventFilter(Watched, Event);
}
