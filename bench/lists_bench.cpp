// Switching the entry list from a theme to "Alle" with 100,000 entries, in
// a shown window, in alternating rounds against a plain Qt program doing
// the same with QListViews over string list models. Goal: at most twice
// the plain program.
// - the list: the main window's entry list (the entries sorted by theme and
//   date into its model, drawn as cards) against a QListView handed the
//   rows of "Alle", each until repainted;
// - the whole click: a mouse click on "Alle" in the main window's theme
//   list until the last paint it causes, against a click on "Alle" in the
//   plain program's theme list;
// - the list once more after each change of an entry's incoming date,
//   which makes the order of the entries anew instead of reusing the kept
//   one (for comparison).
// Then the heap held after many theme clicks, which is to stay flat.

#include "BenchRounds.h"
#include "ProgramFolder.h"

#include "app/main/ListBox.h"
#include "app/main/MainForm.h"
#include "app/main/MainImages.h"
#include "app/main/ThemeListDelegate.h"
#include "data/ProgramState.h"
#include "data/ThemeItems.h"
#include "data/ThemeNamesModel.h"
#include "library/FormManager.h"

#include <QHBoxLayout>
#include <QListView>
#include <QStringListModel>
#include <QTest>

#include <malloc.h>

#include <cstdio>
#include <map>
#include <memory>

namespace {

constexpr int EntryCount = 100000;
constexpr int ThemeCount = 40;
constexpr double Goal = 2;

BenchRounds::TPaintClock &App()
{
    return *static_cast<BenchRounds::TPaintClock *>(qApp);
}

// The entries of the data file: themes in mixed letter case, dates spread.
std::unique_ptr<TThemeItems> SampleEntries()
{
    auto items = std::make_unique<TThemeItems>();
    for (int i = 0; i < EntryCount; ++i) {
        const int theme = int((i * 7919LL) % ThemeCount);
        const QString themeName = (i % 3 ? QStringLiteral("Thema %1") : QStringLiteral("THEMA %1")).arg(theme);
        auto item = std::make_unique<TThemeItem>(40000 + int((i * 104729LL) % 5000));
        item->SetName(QStringLiteral("Eintrag %1").arg(i));
        item->SetTheme(themeName);
        items->Items.Add(std::move(item));
    }
    return items;
}

// The plain program: a theme list with "Alle" first and the entry list,
// whose rows for each theme are made ready beforehand.
class TPlainWindow : public QWidget {
public:
    explicit TPlainWindow(const TThemeItems &Items)
    {
        QStringList themes = {QStringLiteral("Alle")};
        for (int i = 0; i < Items.Items.Count(); ++i) {
            const TThemeItem *item = Items.Items[i];
            const QString theme = item->Theme().toLower();
            FRows[theme].append(item->Name());
            FRows[QString()].append(item->Name());
            if (!themes.contains(theme))
                themes.append(theme);
        }
        FThemeModel.setStringList(themes);
        Themes.setModel(&FThemeModel);
        Entries.setModel(&FEntryModel);
        Entries.setUniformItemSizes(true);
        auto *layout = new QHBoxLayout(this);
        layout->addWidget(&Themes);
        layout->addWidget(&Entries);
        QObject::connect(&Themes, &QListView::pressed, [this](const QModelIndex &Index) {
            ShowTheme(Index.row() == 0 ? QString() : Index.data().toString());
        });
    }

    void ShowTheme(const QString &Theme)
    {
        FEntryModel.setStringList(FRows[Theme]);
        Entries.setCurrentIndex(FEntryModel.index(0));
    }

    QListView Themes;
    QListView Entries;

private:
    std::map<QString, QStringList> FRows;
    QStringListModel FThemeModel;
    QStringListModel FEntryModel;
};

void ShowAt(QWidget &Window, int Left)
{
    Window.setGeometry(Left, 0, 780, 900);
    Window.show();
    App().Settle();
}

void Click(QListView &View, int Row)
{
    QTest::mouseClick(View.viewport(), Qt::LeftButton, {}, View.visualRect(View.model()->index(Row, 0)).center());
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

void CompareLists(const TThemeItems &Items)
{
    TPlainWindow plain(Items);
    ShowAt(plain, 800);
    TEntryListBox list;
    auto *delegate = new TThemeListDelegate(&list);
    delegate->SetMarkers(SmallRowMarker(), LargeRowMarker());
    list.setItemDelegate(delegate);
    list.SetItemHeight(63);
    ShowAt(list, 0);
    const QString theme = QStringLiteral("Thema 7");
    const auto ours = [&list, &theme](const std::function<void()> &BeforeAlle) {
        ThemeItems->SetTheme(theme);
        ThemeItems->GetThemeTodos(list);
        App().Settle();
        BeforeAlle();
        return App().Pause([&list] {
            ThemeItems->SetTheme(QString());
            ThemeItems->GetThemeTodos(list);
            list.SetItemIndex(0);
        });
    };
    const auto baseline = [&plain, &theme] {
        plain.ShowTheme(theme.toLower());
        App().Settle();
        return App().Pause([&plain] { plain.ShowTheme(QString()); });
    };
    BenchRounds::PrintVerdict("the list from a theme to \"Alle\", until repainted",
                              BenchRounds::Alternate([&] { return ours([] {}); }, baseline), "plain QListView", Goal);
    TDateChanger changer;
    BenchRounds::PrintRatio("the same with the order made anew after a date change",
                            BenchRounds::Alternate([&] { return ours([&changer] { changer.Change(); }); }, baseline),
                            "plain QListView");
}

void CompareClicks(const QString &DataFile, const TThemeItems &Items)
{
    TFormManager::WriteOption(QStringLiteral("DataFile"), DataFile);
    TMainForm form;
    ShowAt(form, 0);
    TPlainWindow plain(Items);
    ShowAt(plain, 800);
    const auto ours = [&form] {
        Click(*form.ThemeView, 8);
        App().Settle();
        if (form.ThemeList->Count() >= EntryCount)
            qFatal("the click did not list a theme");
        const double pause = App().Pause([&form] { Click(*form.ThemeView, 0); });
        if (form.ThemeList->Count() != EntryCount)
            qFatal("the click did not list \"Alle\"");
        return pause;
    };
    const auto baseline = [&plain] {
        Click(plain.Themes, 8);
        App().Settle();
        const double pause = App().Pause([&plain] { Click(plain.Themes, 0); });
        if (plain.Entries.model()->rowCount() != EntryCount)
            qFatal("the click did not list all entries");
        return pause;
    };
    BenchRounds::PrintVerdict("the whole click from a theme on \"Alle\", until repainted",
                              BenchRounds::Alternate(ours, baseline), "plain Qt program", Goal);
}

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
    ShowAt(todos, 0);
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
    BenchRounds::StartDisplay();
    const BenchRounds::TProgramFolder dir;
    BenchRounds::TPaintClock app(argc, argv);
    std::unique_ptr<TThemeItems> items = SampleEntries();
    ThemeItems = items.get();
    std::printf("%d entries in %d themes\n", EntryCount, ThemeCount);
    CompareLists(*items);
    PrintHeapAfterThemeClicks(8, 2 * (ThemeCount + 1));

    // The main window loads its own file of as many entries.
    ThemeItems = nullptr;
    const QString dataFile = dir.filePath(QStringLiteral("bench.thm"));
    BenchRounds::WriteDataFile(dataFile, EntryCount, [](int) { return QStringLiteral("{\\rtf1\\ansi Notiz}"); });
    CompareClicks(dataFile, *items);
    return 0;
}
