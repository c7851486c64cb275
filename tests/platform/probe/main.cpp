#include "platform/core/FileMove.h"
#include "platform/core/Registry.h"
#include "platform/widgets/SingleInstance.h"
#include "platform/widgets/TerminationSignals.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>

// A second process for the platform tests.
//   gate NAME [crash] [hold] [folder DIR]
//                       runs the single-instance gate NAME (windows titled
//                       NAME...), with its lock in DIR when given, and exits
//                       with 0 when first, 1 when the first came to the front,
//                       3 when the first did not answer, 4 when the lock
//                       cannot be made; with "crash" it ends without
//                       releasing anything; with "hold" it prints that code
//                       and its process id on a line and, when first, keeps
//                       the gate and answers until it is killed.
//   regwrite KEY NAME VALUE
//                       creates KEY in the current user's registry and writes
//                       the string VALUE; exits with 0 on success.
//   regterm KEY NAME VALUE
//                       defers its registry writes, sends itself SIGTERM and,
//                       on it, does as regwrite and ends its event loop.
//   move FROM TO        gives the file FROM the name TO, which no file may
//                       have (MoveToNewName); exits with 0 or the system's
//                       error number.
int main(int argc, char **argv)
{
    QApplication App(argc, argv);
    const QStringList Args = App.arguments();
    if (Args.size() >= 3 && Args.at(1) == u"gate") {
        bool Crash = false;
        bool Hold = false;
        QString Folder;
        for (qsizetype I = 3; I < Args.size(); ++I) {
            if (Args.at(I) == u"crash")
                Crash = true;
            else if (Args.at(I) == u"hold")
                Hold = true;
            else if (Args.at(I) == u"folder" && I + 1 < Args.size())
                Folder = Args.at(++I);
            else
                return 2;
        }
        TSingleInstance Gate(Args.at(2), Args.at(2), Folder);
        Gate.Acquire();
        const int Codes[] = {2, 0, 1, 3, 4};
        const int Code = Codes[Gate.State()];
        if (Crash)
            std::_Exit(Code);
        if (Hold) {
            std::printf("%d %lld\n", Code, QCoreApplication::applicationPid());
            std::fflush(stdout);
            if (Code == 0)
                App.exec();
        }
        return Code;
    }
    if (Args.size() == 5 && Args.at(1) == u"regwrite") {
        TRegistry Registry;
        return Registry.OpenKey(Args.at(2), true) && Registry.WriteString(Args.at(3), Args.at(4)) ? 0 : 1;
    }
    if (Args.size() == 5 && Args.at(1) == u"regterm") {
        TRegistry::SetDeferWrites(true);
        TRegistry Registry;
        bool Written = false;
        CloseOnTerminationSignals([&] {
            Written = Registry.OpenKey(Args.at(2), true) && Registry.WriteString(Args.at(3), Args.at(4));
            QCoreApplication::quit();
        });
        QTimer::singleShot(0, [] { std::raise(SIGTERM); });
        App.exec();
        return Written ? 0 : 1;
    }
    if (Args.size() == 4 && Args.at(1) == u"move")
        return MoveToNewName(Args.at(2), Args.at(3));
    return 2;
}
