/*
 * Checks that DeliverGuarded catches an exception thrown while an event is delivered through
 * notify. Each failure's message goes to the handler and delivery returns false. An event handled
 * without throwing returns true. Kinds 0 to 2 throw an EInOutError, a std::runtime_error and a
 * bare int.
 */
#include "platform/widgets/Application.h"

#include "platform/core/Exceptions.h"

#include <QEvent>
#include <QStringList>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// An object whose event handler fails the way its Kind says.
class TFailingObject : public QObject {
public:
    int Kind = 0;

    bool event(QEvent *Event) override
    {
        if (Event->type() != QEvent::User)
            return QObject::event(Event);
        switch (Kind) {
        case 0:
            throw EInOutError(QStringLiteral("Die Datei \"x.thm\" kann nicht gelesen werden."));
        case 1:
            throw std::runtime_error("runtime failure");
        case 2:
            throw 42;
        default:
            return true;
        }
    }
};

TEST(Application, ExceptionEscapingAnEventHandlerIsShownAndDeliveryGoesOn)
{
    TFailingObject Object;
    QStringList Shown;
    const TExceptionHandler Show = [&Shown](const QString &Message) { Shown << Message; };
    const auto Deliver = [&] {
        QEvent Event(QEvent::User);
        return DeliverGuarded([&] { return QApplication::instance()->notify(&Object, &Event); }, Show);
    };
    for (int Kind = 0; Kind < 3; ++Kind) {
        Object.Kind = Kind;
        EXPECT_FALSE(Deliver()) << Kind;
    }
    Object.Kind = 3;
    EXPECT_TRUE(Deliver());
    // The thrown int carries no message, so a fixed general text is shown for it.
    EXPECT_EQ(Shown, QStringList({"Die Datei \"x.thm\" kann nicht gelesen werden.", "runtime failure",
                                  "Ein unbekannter Fehler ist aufgetreten."}));
}

}  // namespace
