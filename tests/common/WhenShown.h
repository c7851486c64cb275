#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

// A script for a modal dialog that the test is about to open. It runs once
// a modal dialog other than the one open already is open and shown,
// whenever that is: it is looked for at every turn of the event loops that
// run meanwhile, the dialog's own among them, so it does not matter whether
// the code under test lets an event loop run before it opens the dialog. A
// dialog the script leaves open is a failure and is cancelled, so that a
// broken script cannot hang the test; a script that never ran when the test
// lets go of it is a failure too.
class TDialogScript {
public:
    explicit TDialogScript(std::function<bool(QWidget &)> Take)
        : FTake(std::move(Take)), FOpenBefore(QApplication::activeModalWidget())
    {
        FTimer.setInterval(5);
        QObject::connect(&FTimer, &QTimer::timeout, [this] { LookForTheDialog(); });
        FTimer.start();
    }
    ~TDialogScript()
    {
        if (!FRan)
            ADD_FAILURE() << "the dialog the test waited for never opened";
    }
    TDialogScript(const TDialogScript &) = delete;
    TDialogScript &operator=(const TDialogScript &) = delete;

    bool Ran() const { return FRan; }

private:
    void LookForTheDialog()
    {
        QWidget *Dialog = QApplication::activeModalWidget();
        if (!Dialog || Dialog == FOpenBefore || !Dialog->isVisible())
            return;
        FTimer.stop();
        QApplication::setActiveWindow(Dialog);
        EXPECT_TRUE(QTest::qWaitForWindowActive(Dialog));
        if (!FTake(*Dialog))
            ADD_FAILURE() << "another dialog opened: " << Dialog->metaObject()->className();
        if (Dialog->isVisible()) {
            ADD_FAILURE() << "the script left " << Dialog->metaObject()->className() << " open";
            if (auto *Box = qobject_cast<QDialog *>(Dialog))
                Box->reject();
            else
                Dialog->close();
        }
        FRan = true;
    }

    std::function<bool(QWidget &)> FTake;
    // The dialog that was open when the script was made, in which the
    // test opens the one it is for.
    QPointer<QWidget> FOpenBefore;
    QTimer FTimer;
    bool FRan = false;
};

// Runs Script on the modal dialog of type T that the test opens next; keep
// what it gives until that dialog has been dealt with.
template <typename T> [[nodiscard]] std::unique_ptr<TDialogScript> WhenShown(std::function<void(T &)> Script)
{
    return std::make_unique<TDialogScript>([Script = std::move(Script)](QWidget &Widget) {
        auto *Dialog = qobject_cast<T *>(&Widget);
        if (Dialog)
            Script(*Dialog);
        return Dialog != nullptr;
    });
}
