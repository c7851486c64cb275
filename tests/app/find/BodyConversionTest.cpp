/*
 * Checks ConvertBodies, which turns a batch of RTF body jobs into plain text with the converter it
 * is given. With many bodies and a parent window it shows a modal progress dialog, Escape in that
 * dialog stops the run and makes it return false, and a few bodies convert without any window. A
 * converter that sleeps and counts finished jobs keeps each run long enough for timers to look at
 * the dialog meanwhile.
 */
#include "app/find/BodyConversion.h"

#include <QApplication>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Job N holds a one-paragraph RTF body reading "Text N", so after conversion job 599 must read
// "Text 599".
std::vector<TBodyTextJob> Bodies(int Count)
{
    std::vector<TBodyTextJob> Jobs(static_cast<size_t>(Count));
    for (int Index = 0; Index < Count; ++Index)
        Jobs[static_cast<size_t>(Index)].Bytes = QStringLiteral("{\\rtf1\\ansi Text %1\\par}").arg(Index).toUtf8();
    return Jobs;
}

// Converts like the cache, a little slowly, and counts the bodies done.
TBodyConverter SlowConverter(std::atomic<int> &Done)
{
    return [&Done](TBodyTextJob &Job) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        TBodyTextCache::Convert(Job);
        ++Done;
    };
}

TEST(BodyConversion, ManyBodiesShowProgressAndAllConvert)
{
    QWidget Window;
    Window.show();
    std::vector<TBodyTextJob> Jobs = Bodies(600);
    std::atomic<int> Done = 0;
    bool ProgressShown = false;
    QTimer Probe;
    // Polls every 5 ms during the run, so ConvertBodies must keep processing events; it notes
    // whether a visible progress dialog was ever the active modal widget.
    QObject::connect(&Probe, &QTimer::timeout, [&ProgressShown] {
        if (auto *Progress = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget()))
            ProgressShown = ProgressShown || Progress->isVisible();
    });
    Probe.start(5);
    EXPECT_TRUE(ConvertBodies(&Window, Jobs, SlowConverter(Done)));
    EXPECT_TRUE(ProgressShown);
    EXPECT_EQ(Done.load(), 600);
    EXPECT_EQ(Jobs[599].Plain, QStringLiteral("Text 599"));
}

TEST(BodyConversion, EscapeStopsTheConversion)
{
    QWidget Window;
    Window.show();
    std::vector<TBodyTextJob> Jobs = Bodies(4000);
    std::atomic<int> Done = 0;
    QTimer Probe;
    QObject::connect(&Probe, &QTimer::timeout, [&Probe, &Done, &Window] {
        auto *Progress = Window.findChild<QProgressDialog *>();
        // Escape is sent once, after the dialog exists and at least 20 bodies are done, so the run
        // is stopped midway; the timer stops itself first.
        if (!Progress || Done.load() < 20)
            return;
        Probe.stop();
        QTest::keyClick(Progress, Qt::Key_Escape);
    });
    Probe.start(5);
    EXPECT_FALSE(ConvertBodies(&Window, Jobs, SlowConverter(Done)));
    EXPECT_LT(Done.load(), 4000);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(BodyConversion, FewBodiesConvertWithoutAWindow)
{
    std::vector<TBodyTextJob> Jobs = Bodies(10);
    std::atomic<int> Done = 0;
    EXPECT_TRUE(ConvertBodies(nullptr, Jobs, SlowConverter(Done)));
    EXPECT_EQ(Done.load(), 10);
    EXPECT_EQ(Jobs[3].Plain, QStringLiteral("Text 3"));
}

}  // namespace
