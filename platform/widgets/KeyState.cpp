/*
 * Keeps track of which keys are held down. An application-wide event filter adds each pressed key
 * to a set, removes it on a release that is not an auto-repeat, and empties the set when the
 * application is deactivated. Shift, Ctrl and Alt are asked of the window system instead. The
 * single filter is owned by the application object and reached through a guarded pointer, which
 * reads null once the application has deleted it.
 */
#include "platform/widgets/KeyState.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QSet>

namespace {

class TKeyStateFilter : public QObject {
public:
    using QObject::QObject;

    bool IsDown(int Key) const { return FPressed.contains(Key); }

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        switch (Event->type()) {
        case QEvent::KeyPress:
            FPressed.insert(static_cast<QKeyEvent *>(Event)->key());
            break;
        case QEvent::KeyRelease: {
            // A held key repeats as release and press pairs; it stays down.
            const auto *KeyEvent = static_cast<QKeyEvent *>(Event);
            if (!KeyEvent->isAutoRepeat())
                FPressed.remove(KeyEvent->key());
            break;
        }
        case QEvent::ApplicationDeactivate:
            // The releases go to another application from now on.
            FPressed.clear();
            break;
        default:
            break;
        }
        // The filter only watches: every event still goes on to its receiver.
        return QObject::eventFilter(Watched, Event);
    }

private:
    QSet<int> FPressed;
};

QPointer<TKeyStateFilter> &Filter()
{
    static QPointer<TKeyStateFilter> Instance;
    return Instance;
}

}  // namespace

void InstallKeyStateFilter()
{
    QCoreApplication *App = QCoreApplication::instance();
    // Without an application object there is nothing to watch yet, and a second call finds the
    // filter already there.
    if (App == nullptr || !Filter().isNull())
        return;
    Filter() = new TKeyStateFilter(App);
    App->installEventFilter(Filter());
}

Q_COREAPP_STARTUP_FUNCTION(InstallKeyStateFilter)

bool KeyStateIsDown(int Key)
{
    switch (Key) {
    case Qt::Key_Shift:
        return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    case Qt::Key_Control:
        return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
    case Qt::Key_Alt:
        return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
    default:
        InstallKeyStateFilter();
        // With no application object no filter exists, so every key other than the modifiers reads
        // as up.
        return !Filter().isNull() && Filter()->IsDown(Key);
    }
}
