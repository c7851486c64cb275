// Filling and painting the entry list with "Alle" of 100,000 entries: the
// main window's list (the entries sorted by theme and date into its model,
// drawn as cards) against a QListView over a plain QAbstractListModel that
// is handed the same rows ready made. Goal: at most twice the plain view.
// The same once more after each change of an entry's incoming date, which
// makes the order of the entries anew instead of reusing the kept one.
// Then the heap held after many theme clicks, which is to stay flat.

#include "app/main/ListBox.h"
#include "app/main/MainImages.h"
#include "app/main/ThemeListDelegate.h"
#include "data/ProgramState.h"
#include "data/ThemeItems.h"
#include "data/ThemeNamesModel.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QListView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int EntryCount = 100000;
constexpr int ThemeCount = 40;
constexpr double Goal = 2;

// The entries of the data file: themes in mixed letter case, dates spread.
std::unique_ptr<TThemeItems> SampleEntries()
{
    auto items = std::make_unique<TThemeItems>();
    for (int i = 0; i < EntryCount; ++i) {
        const int theme = int((i * 7919LL) % ThemeCount);
        const QString name = QStringLiteral("Eintrag %1").arg(i);
        const QString themeName = (i % 3 ? QStringLiteral("Thema %1") : QStringLiteral("THEMA %1")).arg(theme);
        auto item = std::make_unique<TThemeItem>(40000 + int((i * 104729LL) % 5000));
        item->SetName(name);
        item->SetTheme(themeName);
        items->Items.Add(std::move(item));
    }
    return items;
}

class TPlainModel : public QAbstractListModel {
public:
    void SetRows(const QStringList &Rows)
    {
        beginResetModel();
        FRows = Rows;
        endResetModel();
    }
    int rowCount(const QModelIndex &Parent = QModelIndex()) const override { return Parent.isValid() ? 0 : FRows.size(); }
    QVariant data(const QModelIndex &Index, int Role) const override
    {
        return Role == Qt::DisplayRole ? QVariant(FRows.at(Index.row())) : QVariant();
    }

private:
    QStringList FRows;
};

void Show(QWidget &View)
{
    View.resize(300, 700);
    View.show();
    QApplication::processEvents();
}

void BM_PlainViewAlle(benchmark::State &State)
{
    TMemoryEntryRowList rows;
    ThemeItems->SetTheme(QString());
    ThemeItems->GetThemeTodos(rows);
    QStringList names;
    names.reserve(rows.Count());
    for (const TThemeItem *item : rows.Entries())
        names.append(item->Name());
    TPlainModel model;
    QListView view;
    view.setUniformItemSizes(true);
    view.setModel(&model);
    Show(view);
    for (auto _ : State) {
        model.SetRows(names);
        view.setCurrentIndex(model.index(0));
        view.viewport()->repaint();
    }
}

// Sets the incoming date of one entry to the next of two days, which
// makes the order of the entries anew.
class TDateChanger {
public:
    TDateChanger() : FItem(ThemeItems->Items[EntryCount / 2]), FInDate(FItem->InDate()) {}
    ~TDateChanger() { FItem->SetInDate(FInDate); }
    void Change() { FItem->SetInDate(FInDate + (++FStep % 2)); }

private:
    TThemeItem *FItem;
    int FInDate;
    int FStep = 0;
};

// The main window's entry list filled with "Alle" and painted; with
// ChangeDate, after an entry's incoming date has changed each time.
void FillAndPaintAlle(benchmark::State &State, bool ChangeDate)
{
    TEntryListBox list;
    auto *delegate = new TThemeListDelegate(&list);
    delegate->SetMarkers(SmallRowMarker(), LargeRowMarker());
    list.setItemDelegate(delegate);
    list.SetItemHeight(63);
    Show(list);
    TDateChanger changer;
    for (auto _ : State) {
        if (ChangeDate)
            changer.Change();
        ThemeItems->SetTheme(QString());
        ThemeItems->GetThemeTodos(list);
        list.SetItemIndex(0);
        list.viewport()->repaint();
    }
}

void BM_EntryListAlle(benchmark::State &State)
{
    FillAndPaintAlle(State, false);
}

void BM_EntryListAlleAfterDateChange(benchmark::State &State)
{
    FillAndPaintAlle(State, true);
}

// The part of the data layer: the entries handed to the rows in their kept
// order.
void BM_EntryRowsAlle(benchmark::State &State)
{
    TMemoryEntryRowList rows;
    ThemeItems->SetTheme(QString());
    for (auto _ : State)
        ThemeItems->GetThemeTodos(rows);
}

// The same after each change of an entry's incoming date, which makes the
// order anew.
void BM_EntryRowsAfterDateChange(benchmark::State &State)
{
    TMemoryEntryRowList rows;
    ThemeItems->SetTheme(QString());
    TDateChanger changer;
    for (auto _ : State) {
        changer.Change();
        ThemeItems->GetThemeTodos(rows);
    }
}

// One theme click after another: the theme list refilled with its counts,
// the entry list refilled for the theme.
void BM_ThemeClicks(benchmark::State &State)
{
    TListBox themes(nullptr, new TThemeNamesModel);
    TEntryListBox todos;
    Show(todos);
    ThemeItems->GetThemeNames(themes, true);
    int row = 0;
    for (auto _ : State) {
        row = row % (themes.Count() - 1) + 1;
        ThemeItems->SetTheme(themes.Rows().Strings(row));
        ThemeItems->GetThemeNames(themes, true);
        themes.SetItemIndex(ThemeItems->ThemeRow(themes));
        ThemeItems->GetThemeTodos(todos);
        todos.SetItemIndex(0);
        todos.viewport()->repaint();
    }
}

BENCHMARK(BM_PlainViewAlle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EntryListAlle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EntryListAlleAfterDateChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EntryRowsAlle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EntryRowsAfterDateChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThemeClicks)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &Reports) override
    {
        ConsoleReporter::ReportRuns(Reports);
        for (const Run &run : Reports)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                Times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }

    // The ratio of Measured to Plain; checked against the goal when
    // WithGoal holds.
    void PrintRatio(const char *What, const std::string &Measured, const std::string &Plain, bool WithGoal) const
    {
        const auto measured = Times.find(Measured);
        const auto plain = Times.find(Plain);
        if (measured == Times.end() || plain == Times.end() || plain->second <= 0)
            return;
        const double ratio = measured->second / plain->second;
        std::printf("%s: %.2f ms / plain view %.2f ms = %.2fx", What, measured->second, plain->second, ratio);
        if (WithGoal)
            std::printf(" (goal <= %.0fx: %s)", Goal, ratio <= Goal ? "met" : "MISSED");
        std::printf("\n");
    }

    std::map<std::string, double> Times;
};

double HeapMb()
{
    return double(mallinfo2().uordblks) / (1024 * 1024);
}

// The heap in use after each round of Clicks theme clicks on the main
// window's lists.
void PrintHeapAfterThemeClicks(int Rounds, int Clicks)
{
    TListBox themes(nullptr, new TThemeNamesModel);
    TEntryListBox todos;
    Show(todos);
    ThemeItems->GetThemeNames(themes, true);
    std::printf("heap after rounds of %d theme clicks (MB):", Clicks);
    for (int round = 0; round < Rounds; ++round) {
        for (int click = 0; click < Clicks; ++click) {
            const int row = click % themes.Count();
            ThemeItems->SetTheme(row == 0 ? QString() : themes.Rows().Strings(row));
            ThemeItems->GetThemeNames(themes, true);
            themes.SetItemIndex(ThemeItems->ThemeRow(themes));
            ThemeItems->GetThemeTodos(todos);
            todos.SetItemIndex(0);
            todos.viewport()->repaint();
            // What the event loop does between two clicks.
            QApplication::processEvents();
        }
        std::printf(" %.2f", HeapMb());
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    DataDir = dir.path() + QStringLiteral("/");
    std::unique_ptr<TThemeItems> items = SampleEntries();
    ThemeItems = items.get();
    std::printf("%d entries in %d themes\n", EntryCount, ThemeCount);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("fill and paint \"Alle\"", "BM_EntryListAlle", "BM_PlainViewAlle", true);
    reporter.PrintRatio("the same with the order made anew after a date change", "BM_EntryListAlleAfterDateChange",
                        "BM_PlainViewAlle", false);
    PrintHeapAfterThemeClicks(8, 2 * (ThemeCount + 1));
    benchmark::Shutdown();
    ThemeItems = nullptr;
    return 0;
}
