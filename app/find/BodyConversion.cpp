#include "app/find/BodyConversion.h"

#include "platform/core/ApplicationTitle.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QProgressDialog>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>

namespace {

// Fewer bodies than this convert in well under a tenth of a second: they
// are waited for without a progress window.
constexpr size_t ProgressFrom = 256;

// Threads of their own: Qt draws with the global pool's threads, and a
// window whose painting waited for them behind the conversions would
// freeze. One core is left to the window.
class TConversionPool : public QThreadPool {
public:
    TConversionPool() { setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1)); }
};

QThreadPool &ConversionPool()
{
    static TConversionPool Pool;
    return Pool;
}

}  // namespace

bool ConvertBodies(QWidget *Parent, std::vector<TBodyTextJob> &Jobs, const TBodyConverter &Convert)
{
    if (Jobs.size() < ProgressFrom) {
        QtConcurrent::blockingMap(&ConversionPool(), Jobs, Convert);
        return true;
    }
    QProgressDialog Progress(QStringLiteral("Die Todos werden durchsucht..."), QStringLiteral("Abbrechen"), 0,
                             static_cast<int>(Jobs.size()), Parent);
    Progress.setObjectName(QStringLiteral("SearchProgress"));
    Progress.setWindowTitle(ApplicationTitle());
    Progress.setWindowModality(Qt::WindowModal);
    Progress.setAutoReset(false);
    Progress.setAutoClose(false);
    Progress.setMinimumDuration(0);
    Progress.show();

    QFutureWatcher<void> Watcher;
    QEventLoop Loop;
    QObject::connect(&Watcher, &QFutureWatcher<void>::progressValueChanged, &Progress, &QProgressDialog::setValue);
    QObject::connect(&Watcher, &QFutureWatcher<void>::finished, &Loop, &QEventLoop::quit);
    // "Abbrechen" cancels; Escape rejects the progress window.
    QObject::connect(&Progress, &QProgressDialog::canceled, &Watcher, &QFutureWatcher<void>::cancel);
    QObject::connect(&Progress, &QDialog::rejected, &Watcher, &QFutureWatcher<void>::cancel);
    Watcher.setFuture(QtConcurrent::map(&ConversionPool(), Jobs, Convert));
    if (!Watcher.isFinished())
        Loop.exec();
    Watcher.waitForFinished();
    return !Watcher.isCanceled();
}
