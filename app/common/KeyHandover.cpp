/*
 * Passes keys from one window to another through an application-wide event filter that is a child
 * of the target window, so it is deleted with it. Start creates at most one filter per target, and
 * each filter removes itself once its work is over.
 */
#include "app/common/KeyHandover.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

void TKeyHandover::Start(QWidget *From, QWidget *To)
{
    if (QApplication::activeWindow() == To || To->findChild<TKeyHandover *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    new TKeyHandover(From, To);
}

TKeyHandover::TKeyHandover(QWidget *From, QWidget *To) : QObject(To), FFrom(From), FTo(To)
{
    qApp->installEventFilter(this);
}

void TKeyHandover::Stop()
{
    qApp->removeEventFilter(this);
    deleteLater();
}

bool TKeyHandover::eventFilter(QObject *Watched, QEvent *Event)
{
    // Checked on every event of the application, so the handover ends soon even when no key is
    // typed.
    if (!FFrom || QApplication::activeWindow() == FTo || !FTo->isVisible()) {
        Stop();
        return false;
    }
    switch (Event->type()) {
    case QEvent::MouseButtonPress:
        Stop();
        return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
        if (Watched->isWidgetType() && static_cast<QWidget *>(Watched)->window() == FFrom) {
            QWidget *Target = FTo->focusWidget() ? FTo->focusWidget() : FTo;
            QCoreApplication::sendEvent(Target, Event);
            // Returning true keeps the event from reaching the source window as well.
            return true;
        }
        return false;
    default:
        return false;
    }
}
