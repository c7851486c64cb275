/*
 * Runs the dialog that searches the entries' bodies for text, optionally limited by attribute
 * filters, and keeps its choices between runs in globals and stored options. The constructor
 * builds the controls and fills them from the stored text, case, whole-word and logic options, the
 * search history and one filter per attribute. Each edit of the text or of the attribute panel
 * re-checks whether Ok may be enabled. On Ok, done builds TFindCriteria from the controls,
 * converts only the bodies the cache lacks, searches, and then adds the text to the history and
 * writes logic and filters. RunFindIn shows the dialog and sorts its results.
 */
#include "app/find/FindInForm.h"

#include "app/attributes/AttributePanel.h"
#include "app/attributes/EntryAttributes.h"
#include "app/dialogs/DialogParts.h"
#include "app/find/BodyConversion.h"
#include "data/BodyTextCache.h"
#include "data/ThemeItems.h"
#include "library/FormManager.h"
#include "library/GraphicButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// These values persist across dialogs for the program's run; they are read from and written to
// stored options below.
QString FindInText;
bool FindInLowerUpper = false;
bool FindInWholeWords = false;
int FindInLogic = flAnyCriterion;

namespace {

const QString TextValue = QStringLiteral("FindInText");
const QString LowerUpperValue = QStringLiteral("FindInLowerUpper");
const QString WholeWordsValue = QStringLiteral("FindInWholeWords");
const QString LogicValue = QStringLiteral("FindInLogic");

constexpr int VisibleHistoryRows = 12;
constexpr int FormWidth = 300;

// The stored filter of attribute Kind: "FindInButton" and its number.
QString FilterValueName(int Kind)
{
    // Kind 0 gives "FindInButton1".
    return QStringLiteral("FindInButton%1").arg(Kind + 1);
}

}  // namespace

void ReadFindInOptions()
{
    // Only text, case and whole words are handled here; the logic option is read in the
    // constructor and written only after an accepted search.
    FindInText = TFormManager::ReadOption(TextValue, FindInText);
    FindInLowerUpper = TFormManager::ReadOption(LowerUpperValue, FindInLowerUpper);
    FindInWholeWords = TFormManager::ReadOption(WholeWordsValue, FindInWholeWords);
}

void WriteFindInOptions()
{
    TFormManager::WriteOption(TextValue, FindInText);
    TFormManager::WriteOption(LowerUpperValue, FindInLowerUpper);
    TFormManager::WriteOption(WholeWordsValue, FindInWholeWords);
}

TBodyTextCache &FindTextCache()
{
    static TBodyTextCache Cache;
    return Cache;
}

TFindInForm::TFindInForm(TThemeItems &Items, QWidget *Parent, TBodyTextCache *Cache, const QString &HistoryFile)
    : QDialog(Parent), FItems(Items), FCache(Cache ? *Cache : FindTextCache()), FHistory(HistoryFile)
{
    setObjectName(QStringLiteral("FindInForm"));
    setWindowTitle(QStringLiteral("Todos durchsuchen"));
    QFont FormFont(QStringLiteral("Tahoma"));
    FormFont.setPixelSize(11);
    setFont(FormFont);

    Label1 = new QLabel(QStringLiteral("Suche nach:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    // Typed text is not added to the list by the combo box itself; the history only grows in done,
    // after a completed search.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setMaxVisibleItems(VisibleHistoryRows);
    Label1->setBuddy(ComboBox1);

    GroupBox1 = new QGroupBox(QStringLiteral("Optionen"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    CheckBox1 = new QCheckBox(QStringLiteral("Groß-/Kleinschreibung"), GroupBox1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox2 = new QCheckBox(QStringLiteral("Nur ganze Wörter"), GroupBox1);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    auto *Options = new QVBoxLayout(GroupBox1);
    Options->addWidget(CheckBox1);
    Options->addWidget(CheckBox2);

    AttributePanel = new TAttributePanel(this);
    for (int Kind = 0; Kind < EntryAttributeCount; ++Kind)
        AttributePanel->ClearSpeed(Kind)->OnClick = [this, Kind](TObject *) { ClearFilter(Kind); };
    AttributePanel->OnChange = [this](TObject *) { UpdateOkButton(); };

    NewOkCancelButtons(this, Button1, Button2);
    Button1->setText(QStringLiteral("&Ok"));
    Button2->setText(QStringLiteral("&Abbruch"));

    auto *Layout = new QVBoxLayout(this);
    Layout->addWidget(Label1);
    Layout->addWidget(ComboBox1);
    Layout->addWidget(GroupBox1);
    Layout->addWidget(AttributePanel);
    Layout->addLayout(NewButtonRow(Button1, Button2));
    Layout->setSizeConstraint(QLayout::SetFixedSize);
    // Layout->setSizeConstraint fixes the dialog's size. The panel's width is FormWidth minus the
    // left margin taken twice, so it assumes equal left and right margins; margins of 9 give 282.
    AttributePanel->setFixedWidth(FormWidth - 2 * Layout->contentsMargins().left());

    FormManager1 = new TFormManager(this);
    FormManager1->setObjectName(QStringLiteral("FormManager1"));
    FormManager1->Loaded();

    // The options are read before the controls are filled from them.
    ReadFindInOptions();
    FHistory.Load();
    ComboBox1->addItems(FHistory.Items());
    ComboBox1->setEditText(FindInText);
    CheckBox1->setChecked(FindInLowerUpper);
    CheckBox2->setChecked(FindInWholeWords);
    FindInLogic = TFormManager::ReadOption(LogicValue, FindInLogic);
    ReadFilters();

    // This is connected only after setEditText above, so filling the combo does not run
    // ComboBox1Change; UpdateOkButton is called once explicitly instead.
    connect(ComboBox1, &QComboBox::editTextChanged, this, [this] { ComboBox1Change(); });
    UpdateOkButton();
}

void TFindInForm::ReadFilters()
{
    for (int Kind = 0; Kind < EntryAttributeCount; ++Kind)
        AttributePanel->SetAttributeButton(Kind, TFormManager::ReadOption(FilterValueName(Kind), -1));
}

void TFindInForm::WriteFilters() const
{
    for (int Kind = 0; Kind < EntryAttributeCount; ++Kind)
        TFormManager::WriteOption(FilterValueName(Kind), AttributePanel->SpeedButton(Kind)->Tag());
}

TFindCriteria TFindInForm::Criteria() const
{
    TFindCriteria Result;
    Result.Text = ComboBox1->currentText();
    Result.LowerUpper = CheckBox1->isChecked();
    Result.WholeWords = CheckBox2->isChecked();
    Result.Logic = FindLogicOf(FindInLogic);
    for (int Kind = 0; Kind < EntryAttributeCount; ++Kind)
        Result.Filters[static_cast<size_t>(Kind)] = AttributePanel->SpeedButton(Kind)->Tag();
    return Result;
}

bool TFindInForm::Find(TStringList &Results)
{
    // BodiesToRead picks the bodies the search needs, and MissingBodies keeps those the cache does
    // not hold yet, so only these are converted.
    const TEntrySearch Search(Criteria(), FCache);
    std::vector<TBodyTextJob> Jobs = FCache.MissingBodies(Search.BodiesToRead(FItems.Items));
    if (!ConvertBodies(this, Jobs)) {
        // After a stopped conversion the cache's pass is ended without keeping the jobs, and the
        // results are left untouched.
        FCache.EndPass();
        return false;
    }
    // The converted texts go into the cache before the search, which reads them through FCache.
    FCache.Keep(Jobs);
    Search.Find(FItems.Items, Results);
    return true;
}

void TFindInForm::ComboBox1Change()
{
    FindInText = ComboBox1->currentText();
    UpdateOkButton();
}

void TFindInForm::ClearFilter(int Kind)
{
    AttributePanel->SetAttributeButton(Kind, -1);
    UpdateOkButton();
}

void TFindInForm::UpdateOkButton()
{
    Button1->setEnabled(Criteria().HasCriterion());
}

void TFindInForm::done(int Result)
{
    if (Result == Accepted) {
        // Ok without any criterion leaves the dialog open.
        if (!Criteria().HasCriterion())
            return;
        FindInLowerUpper = CheckBox1->isChecked();
        FindInWholeWords = CheckBox2->isChecked();
        // A search stopped by the user leaves the dialog open.
        if (!Find(FFindResults))
            return;
        // The text enters the history only after a search that ran to the end. Add reports whether
        // the text was added, and the new entry is the last one in the history.
        FindInText = ComboBox1->currentText();
        if (FHistory.Add(FindInText))
            ComboBox1->addItem(FHistory.Items().constLast());
        FindInLogic = FindLogicOf(FindInLogic);
        TFormManager::WriteOption(LogicValue, FindInLogic);
        WriteFilters();
    }
    // History and text options are saved on every close, including a cancel; FindInText then holds
    // the last edited text, since ComboBox1Change follows each edit.
    FHistory.Save();
    WriteFindInOptions();
    QDialog::done(Result);
}

TFindInOutcome RunFindIn(QWidget *Parent, TThemeItems &Items, TStringList &Results)
{
    // Results is cleared first, so a cancelled dialog leaves it empty.
    Results.Clear();
    TFindInForm Form(Items, Parent);
    if (Form.exec() != QDialog::Accepted)
        return foCancelled;
    Results.Assign(Form.FindResults());
    SortFindResults(Results);
    // An accepted search with no results returns foNothingFound rather than foCancelled.
    return Results.Count() > 0 ? foFound : foNothingFound;
}
