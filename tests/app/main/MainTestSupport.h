#pragma once

#include "app/dialogs/OptionsDialog.h"
#include "app/main/EntryEditor.h"
#include "app/main/ListBox.h"
#include "app/main/MainDialogs.h"
#include "app/main/MainForm.h"
#include "common/PluginFolders.h"
#include "common/QtPrinters.h"
#include "common/TestEnv.h"
#include "common/TestFiles.h"
#include "data/DataFolder.h"
#include "data/ProgramState.h"
#include "data/RowList.h"
#include "data/ThemeItems.h"
#include "library/FormManager.h"
#include "library/LanguageManager.h"
#include "platform/core/ApplicationTitle.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

namespace MainTest {

// Answers the main window's questions from a script and records its
// messages.
class TScriptedDialogs : public TMainDialogs {
public:
    QStringList Errors;
    QStringList Messages;
    QStringList Questions;
    // The messages and questions of both lists that came with the
    // information icon.
    QStringList Informations;
    bool AskAnswer = true;
    std::deque<TSaveFailedAnswer> SaveFailedAnswers;
    // Runs before the save failure question is answered.
    std::function<void()> OnSaveFailed;
    // Stands for the options dialog: changes the options and says OK.
    std::function<bool()> OnOptions;
    // The answers of the input box and the file dialogs; none for Cancel.
    std::optional<QString> InputAnswer;
    std::optional<QString> OpenAnswer;
    std::optional<QString> SaveAnswer;
    // What the input box and the file dialogs were shown with.
    QStringList InputQueries;
    QString DialogFolder;
    QString ProposedFile;

    void ShowError(QWidget *, const QString &Text) override { Errors << Text; }
    void ShowMessage(QWidget *, const QString &Text) override { Messages << Text; }
    void ShowInformation(QWidget *Owner, const QString &Text) override
    {
        Informations << Text;
        ShowMessage(Owner, Text);
    }
    bool Ask(QWidget *, const QString &Text) override
    {
        Questions << Text;
        return AskAnswer;
    }
    bool AskInformation(QWidget *Owner, const QString &Text) override
    {
        Informations << Text;
        return Ask(Owner, Text);
    }
    TSaveFailedAnswer AskSaveFailed(QWidget *, const QString &Text) override
    {
        Errors << Text;
        if (OnSaveFailed)
            OnSaveFailed();
        if (SaveFailedAnswers.empty())
            return sfCloseWithoutSaving;
        const TSaveFailedAnswer Answer = SaveFailedAnswers.front();
        SaveFailedAnswers.pop_front();
        return Answer;
    }
    bool RunOptions(QWidget *) override { return OnOptions && OnOptions(); }
    bool InputQuery(QWidget *, const QString &Caption, const QString &Prompt, QString &Value) override
    {
        InputQueries << Caption + "|" + Prompt + "|" + Value;
        return Answer(InputAnswer, Value);
    }
    bool ExecuteOpenDialog(QWidget *, const QString &Folder, QString &FileName) override
    {
        DialogFolder = Folder;
        return Answer(OpenAnswer, FileName);
    }
    bool ExecuteSaveDialog(QWidget *, const QString &Folder, QString &FileName) override
    {
        DialogFolder = Folder;
        ProposedFile = FileName;
        return Answer(SaveAnswer, FileName);
    }

private:
    static bool Answer(const std::optional<QString> &Given, QString &Value)
    {
        if (Given)
            Value = *Given;
        return Given.has_value();
    }
};

// Records what the main window hands to the editor frame.
class TFakeEditor : public QWidget, public TEntryEditor {
public:
    explicit TFakeEditor(QWidget *Parent) : QWidget(Parent) {}

    int Buttons[6] = {-2, -2, -2, -2, -2, -2};
    bool ButtonsEnabled = true;
    QString Text;
    int TextLoads = 0;
    bool PasteEnabled = false;
    bool Wrap = true;
    int AttributeWidth = 300;
    int DefaultAttributesGiven = 0;

    QWidget *Widget() override { return this; }
    void SetAttributeButton(int Kind, int Value) override { Buttons[Kind] = Value; }
    void SetAttributeButtonsEnabled(bool Enabled) override { ButtonsEnabled = Enabled; }
    void SetText(const QString &Value) override
    {
        Text = Value;
        ++TextLoads;
    }
    void UpdateAttributes() override {}
    void CreateAttributes() override { ++DefaultAttributesGiven; }
    void UpdateFrame() override {}
    void SetPasteEnabled(bool Enabled) override { PasteEnabled = Enabled; }
    bool WordWrap() const override { return Wrap; }
    void SetWordWrap(bool Value) override { Wrap = Value; }
    int AttributeAreaWidth() const override { return AttributeWidth; }
    void SetAttributeAreaWidth(int Value) override { AttributeWidth = Value; }
};

struct TSampleEntry {
    const char16_t *Name;
    const char16_t *Theme;
    TColor Color;
    int Info, State, Priority, Rating;
    int InDate, OutDate;
    QStringList Documents;
};

// Entries of several themes with dates, attributes and documents.
// The texts of a list's rows as its model shows them: theme names, entry
// names or document paths.
inline QStringList RowTexts(const TCustomListBox *List)
{
    QStringList Texts;
    for (int Row = 0; Row < List->model()->rowCount(); ++Row)
        Texts << List->model()->index(Row, 0).data().toString();
    return Texts;
}

// The text of a list's selected row; empty when none is selected.
inline QString SelectedText(const TCustomListBox *List)
{
    return List->ItemIndex() >= 0 ? RowTexts(List).value(List->ItemIndex()) : QString();
}

inline const std::vector<TSampleEntry> &SampleEntries()
{
    static const std::vector<TSampleEntry> Entries = {
        {u"Bericht schreiben", u"Arbeit", 0x4080FF, 2, 1, 3, -1, 45000, 45010, {"/tmp/bericht.odt"}},
        {u"Server umziehen", u"Arbeit", 0xFF8000, 4, 0, 2, 2, 45020, -1, {}},
        {u"Urlaub einreichen", u"Arbeit", 0x00C000, -1, 3, -1, 0, 45030, 45031, {"/tmp/a.pdf", "/tmp/b.pdf"}},
        {u"Zahnarzt", u"Privat", 0x0000FF, 3, 1, 1, -1, 45005, 45040, {}},
        {u"Steuererklärung", u"Privat", 0x808080, 1, 2, 0, 4, -1, -1, {"/tmp/steuer"}},
        {u"Rosen schneiden", u"Haus & Garten", 0x00A0A0, 0, 4, -1, 1, 45050, -1, {}},
        {u"Tag <B>fett</B>", u"<B>Projekt", 0xC000C0, -1, -1, -1, 3, 45060, 45061, {}},
    };
    return Entries;
}

// Writes the sample entries as a data file; the entry list row Row stays
// selected.
inline void WriteSampleFile(const QString &FileName, int Row = 0, const QString &Filter = QString())
{
    DataDir = GetDataDir();
    TThemeItems Items;
    for (const TSampleEntry &E : SampleEntries()) {
        auto Item = std::make_unique<TThemeItem>(E.InDate);
        Item->SetName(QString::fromUtf16(E.Name));
        Item->SetTheme(QString::fromUtf16(E.Theme));
        Item->SetColor(E.Color);
        Item->SetInfo(E.Info);
        Item->SetState(E.State);
        Item->SetPriority(E.Priority);
        Item->SetRating(E.Rating);
        Item->SetInDate(E.InDate);
        Item->SetOutDate(E.OutDate);
        for (const QString &Document : E.Documents)
            Item->List.Add(Document);
        Items.Items.Add(std::move(Item));
    }
    Items.SetTheme(Filter);
    TMemoryEntryRowList Rows;
    Items.GetThemeTodos(Rows);
    Rows.SetItemIndex(Row);
    Items.SaveToFile(FileName, &Rows);
}

// Every test starts with its own data file named by "DataFile" and the
// program's settings root and title, and leaves the language and the
// program options as it found them.
class MainFormTest : public testing::Test {
protected:
    void TearDown() override
    {
        SetLanguage(lgEnglish);
        TodoListSingleLine = false;
        EditFontName = QStringLiteral("Courier New");
        EditFontSize = 10;
        DateAlarm = false;
        DateAlarmEx = false;
    }

    void SetUp() override
    {
        TFormManager::SetRegistryKey(ProgramRegistryKey());
        SetApplicationTitle(QStringLiteral("Plenvo 1.0"));
        Dir = TestEnv::NewDir() + "/";
        FileName = Dir + "todo.thm";
        TFormManager::WriteOption(QStringLiteral("DataFile"), FileName);
        Dialogs = std::make_shared<TScriptedDialogs>();
    }

    std::unique_ptr<TMainForm> NewForm()
    {
        TMainFormSetup Setup;
        Setup.Dialogs = Dialogs;
        Setup.CreateEditor = [this](QWidget *Parent) {
            Editor = new TFakeEditor(Parent);
            return Editor;
        };
        Setup.AutoSaveTimes = AutoSaveTimes;
        return std::make_unique<TMainForm>(Setup);
    }

    // The intervals of the automatic save of the windows that NewForm makes.
    TAutoSaveTimes AutoSaveTimes;
    QString Dir;
    QString FileName;
    std::shared_ptr<TScriptedDialogs> Dialogs;
    TFakeEditor *Editor = nullptr;
};

}  // namespace MainTest
