/*
 * Tests TFormManager, which a form owns and which maps component names to a resource number and a
 * user level. The mapping comes from tab-separated lines given to SetData and parsed by Loaded.
 * Once language resources are started, the manager puts translated captions, hints, tab titles and
 * list items on the named components. SetUser, or the user level, decides which listed controls
 * stay enabled, unless OnLevelChange decides in their place. Managers on different forms share
 * language, user and registry key, and each one reports those changes through its own events until
 * it is destroyed.
 */
#include "LanguageFixture.h"

#include "library/FormManager.h"
#include "library/GraphicButton.h"
#include "library/PopupControl.h"
#include "platform/core/Exceptions.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <memory>
#include <vector>

namespace {

// Creates a T under Parent with the object name the manager looks it up by; only buttons and
// labels take the text.
template <typename T>
T *Named(QWidget *Parent, const char *Name, const QString &Text = QString())
{
    auto *Widget = new T(Parent);
    Widget->setObjectName(Name);
    if constexpr (std::is_base_of_v<QAbstractButton, T> || std::is_same_v<T, QLabel>)
        Widget->setText(Text);
    return Widget;
}

// A form with one component of every kind that takes language texts.
class TestForm : public QWidget {
public:
    // The components are made before the manager, whose Loaded finds them by name; the table also
    // names Panel0, which the form lacks, and leaves out Unlisted.
    TestForm()
    {
        setObjectName("TestForm");
        setWindowTitle("Testfenster");
        OpenButton = Named<QToolButton>(this, "OpenButton", "Öffnen");
        CloseButton = Named<QToolButton>(this, "CloseButton", "Schließen");
        SaveButton = Named<QPushButton>(this, "SaveButton", "Speichern");
        YesButton = Named<QPushButton>(this, "YesButton", "Ja");
        NameLabel = Named<QLabel>(this, "NameLabel", "Name:");
        OptionsBox = Named<QGroupBox>(this, "OptionsBox");
        OptionsBox->setTitle("Optionen");
        Tabs = Named<QTabWidget>(this, "Tabs");
        GeneralPage = new QWidget;
        GeneralPage->setObjectName("GeneralPage");
        Tabs->addTab(GeneralPage, "Allgemein");
        Tabs->addTab(new QWidget, "Weiteres");
        FileMenu = Named<QMenu>(this, "FileMenu");
        FileAction = FileMenu->addAction("Datei");
        FileAction->setObjectName("FileAction");
        ColorList = Named<QListWidget>(this, "ColorList");
        ColorList->addItems({"rot", "grün", "blau"});
        // Selections are set before Loaded, so tests can check that they survive the items being
        // replaced.
        ColorList->setCurrentRow(2);
        ColorCombo = Named<QComboBox>(this, "ColorCombo");
        ColorCombo->addItems({"rot", "grün", "blau"});
        ColorCombo->setCurrentIndex(1);
        FirstOnlyList = Named<QListWidget>(this, "FirstOnlyList");
        FirstOnlyList->addItems({"eins", "zwei", "drei"});
        Unlisted = Named<QLabel>(this, "Unlisted", "frei");
        ToolGraphic = Named<TGraphicButton>(this, "ToolGraphic");
        ToolGraphic->SetCaption("Öffnen");
        ColorPopup = new TPopupControl(this);
        ColorPopup->setObjectName("ColorPopup");
        ColorPopup->Items().Add("eins");
        ColorPopup->Items().Add("zwei");
        ColorPopup->SetItemIndex(1);

        FormManager1 = new TFormManager(this);
        FormManager1->setObjectName("FormManager1");
        // Each line is name, resource number and level name, separated by tabs; ColorList and
        // ColorCombo share 500, and ToolGraphic shares 1001 with OpenButton.
        FormManager1->SetData({
            "TestForm\t100\tSimpleUser",
            "OpenButton\t1001\tSimpleUser",
            "CloseButton\t1002\tAdminUser",
            "SaveButton\t1007\tAdmin",
            "YesButton\t1008\tSimpleUser",
            "NameLabel\t1003\tStandardUser",
            "OptionsBox\t1004\tSimpleUser",
            "GeneralPage\t1005\tSimpleUser",
            "FileAction\t1006\tAdmin",
            "ColorList\t500\tSimpleUser",
            "ColorCombo\t500\tSimpleUser",
            "FirstOnlyList\t600\tSimpleUser",
            "ToolGraphic\t1001\tSimpleUser",
            "ColorPopup\t600\tSimpleUser",
            "Panel0\t4711\tSimpleUser",
        });
        // Loaded parses the table and applies texts and levels to the form's components.
        FormManager1->Loaded();
    }

    QToolButton *OpenButton;
    QToolButton *CloseButton;
    QPushButton *SaveButton;
    QPushButton *YesButton;
    QLabel *NameLabel;
    QGroupBox *OptionsBox;
    QTabWidget *Tabs;
    QWidget *GeneralPage;
    QMenu *FileMenu;
    QAction *FileAction;
    QListWidget *ColorList;
    QComboBox *ColorCombo;
    QListWidget *FirstOnlyList;
    QLabel *Unlisted;
    TGraphicButton *ToolGraphic;
    TPopupControl *ColorPopup;
    TFormManager *FormManager1;
};

// Collects the texts of the list's items in row order.
QStringList Items(const QListWidget *List)
{
    QStringList Texts;
    for (int I = 0; I < List->count(); ++I)
        Texts << List->item(I)->text();
    return Texts;
}

using FormManagerTest = LanguageFixture;

TEST_F(FormManagerTest, WithoutLibraryTheFormKeepsItsTextsAndEveryControlIsEnabled)
{
    TestForm Form;
    // All 15 lines are kept, Panel0 included.
    EXPECT_EQ(Form.FormManager1->Strings().Count(), 15);
    EXPECT_EQ(Form.FormManager1->GetCtrlResID("openbutton"), 1001) << "names are found in any letter case";
    EXPECT_EQ(Form.FormManager1->GetCtrlUserLevel("NameLabel"), ulStandardUser);
    // With no resources started, the texts set in code stay.
    EXPECT_EQ(Form.windowTitle(), "Testfenster");
    EXPECT_EQ(Form.OpenButton->text(), "Öffnen");
    EXPECT_EQ(Form.OpenButton->toolTip(), "");
    EXPECT_EQ(Form.Tabs->tabText(0), "Allgemein");
    EXPECT_EQ(Items(Form.ColorList), QStringList({"rot", "grün", "blau"}));
    EXPECT_TRUE(Form.SaveButton->isEnabled());
    // With no user set, controls of the levels shown here are enabled.
    EXPECT_TRUE(Form.CloseButton->isEnabled());
}

TEST_F(FormManagerTest, TextsFollowTheLanguageOnEveryForm)
{
    // From here on, the texts come from the started English resources.
    StartLanguageResources();
    TestForm Form;
    EXPECT_EQ(Form.windowTitle(), "Test form");
    EXPECT_EQ(Form.OpenButton->text(), "Open");
    EXPECT_EQ(Form.OpenButton->toolTip(), "Open a file");
    EXPECT_EQ(Form.CloseButton->text(), "Close");
    EXPECT_EQ(Form.CloseButton->toolTip(), "Close") << "without a hint part the caption is the hint";
    EXPECT_EQ(Form.SaveButton->text(), "Save");
    // A push button takes the whole resource text, while a tool button splits it into caption and
    // hint.
    EXPECT_EQ(Form.YesButton->text(), "Yes|No") << "a push button takes the whole text";
    EXPECT_EQ(Form.NameLabel->text(), "Name:");
    EXPECT_EQ(Form.OptionsBox->title(), "Options");
    EXPECT_EQ(Form.Tabs->tabText(0), "General");
    // Only the first tab's page is named in the table.
    EXPECT_EQ(Form.Tabs->tabText(1), "Weiteres");
    EXPECT_EQ(Form.FileAction->text(), "&File");
    EXPECT_EQ(Items(Form.ColorList), QStringList({"Red", "Green", "Blue"}));
    // The row and index chosen before Loaded are kept when the items are replaced.
    EXPECT_EQ(Form.ColorList->currentRow(), 2);
    EXPECT_EQ(Form.ColorCombo->itemText(2), "Blue");
    EXPECT_EQ(Form.ColorCombo->currentIndex(), 1);
    EXPECT_EQ(Items(Form.FirstOnlyList), QStringList({"First", "zwei", "drei"}))
        << "items without a text of their own keep theirs";
    EXPECT_EQ(Form.Unlisted->text(), "frei");
    EXPECT_EQ(Form.ToolGraphic->Caption(), "Open");
    EXPECT_EQ(Form.ToolGraphic->toolTip(), "Open a file");
    // The popup keeps its two items, and only the first one gets a text from 600.
    EXPECT_EQ(Form.ColorPopup->Items().ToStringList(), QStringList({"First", "zwei"}));
    EXPECT_EQ(Form.ColorPopup->ItemIndex(), 1);

    // A language set through the second form's manager switches both forms, and each manager
    // reports once.
    TestForm Other;
    int Reports = 0;
    Form.FormManager1->OnLanguageChange = [&](TObject *Sender) {
        EXPECT_EQ(Sender, Form.FormManager1);
        ++Reports;
    };
    Other.FormManager1->OnLanguageChange = [&](TObject *) { ++Reports; };
    Other.FormManager1->SetLanguage(lgGerman);
    EXPECT_EQ(Form.FormManager1->Language(), lgGerman);
    EXPECT_EQ(Reports, 2);
    for (TestForm *Each : {&Form, &Other}) {
        EXPECT_EQ(Each->windowTitle(), "Testformular");
        EXPECT_EQ(Each->OpenButton->text(), "Öffnen");
        EXPECT_EQ(Each->OpenButton->toolTip(), "Eine Datei öffnen");
        EXPECT_EQ(Each->Tabs->tabText(0), "Allgemein");
        EXPECT_EQ(Each->FileAction->text(), "&Datei");
        EXPECT_EQ(Items(Each->ColorList), QStringList({"Rot", "Grün", "Blau"}));
    }
}

TEST_F(FormManagerTest, SettingTheSameLanguageAppliesTheTextsAgain)
{
    StartLanguageResources();
    TestForm Form;
    Form.NameLabel->setText("geändert");
    // With AutoRes off, setting the language does not apply the texts again; with it on, the same
    // language restores the resource text over the changed label.
    Form.FormManager1->SetAutoRes(false);
    Form.FormManager1->SetLanguage(lgEnglish);
    EXPECT_EQ(Form.NameLabel->text(), "geändert") << "AutoRes off";
    Form.FormManager1->SetAutoRes(true);
    Form.FormManager1->SetLanguage(lgEnglish);
    EXPECT_EQ(Form.NameLabel->text(), "Name:");
}

TEST_F(FormManagerTest, ControlsFollowTheUserLevel)
{
    TestForm Form;
    int Reports = 0;
    Form.FormManager1->OnUserChange = [&](TObject *) { ++Reports; };
    // At the standard level, controls that need AdminUser or Admin are disabled and lower ones
    // stay enabled.
    Form.FormManager1->SetUser(MakeUser("Eva", ulStandardUser, ""));
    EXPECT_EQ(Reports, 1);
    EXPECT_FALSE(Form.SaveButton->isEnabled()) << "Admin";
    EXPECT_FALSE(Form.CloseButton->isEnabled()) << "AdminUser";
    EXPECT_TRUE(Form.NameLabel->isEnabled()) << "StandardUser";
    EXPECT_TRUE(Form.OpenButton->isEnabled()) << "SimpleUser";
    // FileAction is listed as Admin but stays enabled because it is a menu action.
    EXPECT_TRUE(Form.FileAction->isEnabled()) << "menu actions are no controls";
    EXPECT_TRUE(Form.Unlisted->isEnabled());
    EXPECT_TRUE(Form.isEnabled());
    EXPECT_FALSE(Form.FormManager1->IsCtrlEnabled("SaveButton"));
    EXPECT_TRUE(Form.FormManager1->IsCtrlEnabled("NameLabel"));
    // A name missing from the table counts as not enabled.
    EXPECT_FALSE(Form.FormManager1->IsCtrlEnabled("Missing"));

    Form.FormManager1->SetUser(Form.FormManager1->User());
    EXPECT_EQ(Reports, 2) << "the same user is reported again";

    // A form built later takes the current level when its manager is loaded.
    TestForm Later;
    EXPECT_FALSE(Later.SaveButton->isEnabled()) << "a new form starts with the current level";

    // An empty user enables the controls on both forms again.
    Form.FormManager1->SetUser(TUser());
    EXPECT_TRUE(Form.SaveButton->isEnabled());
    EXPECT_TRUE(Later.CloseButton->isEnabled());
}

TEST_F(FormManagerTest, OnLevelChangeDecidesInPlaceOfEnabling)
{
    TestForm Form;
    std::vector<std::pair<QString, bool>> Decisions;
    // With a handler set, SetCtrlLevels hands it each decision instead of enabling or disabling,
    // so SaveButton stays enabled.
    Form.FormManager1->OnLevelChange = [&](TObject *Sender, QWidget *Control, bool Enabled) {
        EXPECT_EQ(Sender, Form.FormManager1);
        Decisions.emplace_back(Control->objectName(), Enabled);
    };
    UserManager().SetUserLevel(ulStandardUser);
    Form.FormManager1->SetCtrlLevels();
    EXPECT_TRUE(Form.SaveButton->isEnabled());
    // Decisions come in table order; TestForm, FileAction, ColorPopup and Panel0 get none.
    const std::vector<std::pair<QString, bool>> Expected = {
        {"OpenButton", true},   {"CloseButton", false}, {"SaveButton", false},  {"YesButton", true},
        {"NameLabel", true},    {"OptionsBox", true},   {"GeneralPage", true},  {"ColorList", true},
        {"ColorCombo", true},   {"FirstOnlyList", true}, {"ToolGraphic", true},
    };
    EXPECT_EQ(Decisions, Expected);
}

TEST_F(FormManagerTest, ANestedFormKeepsItsOwnComponents)
{
    StartLanguageResources();
    QWidget Form;
    // Form and frame both hold a NameLabel; the form's manager must change only its own, since the
    // frame has a manager of its own.
    auto *Outer = Named<QLabel>(&Form, "NameLabel", "außen");
    auto *Frame = Named<QWidget>(&Form, "Frame");
    auto *Inner = Named<QLabel>(Frame, "NameLabel", "innen");
    auto *Options = Named<QLabel>(Frame, "OptionsLabel", "innen");
    auto *FrameManager = new TFormManager(Frame);
    FrameManager->SetData({"OptionsLabel\t1004\tAdmin"});
    FrameManager->Loaded();
    auto *FormManager = new TFormManager(&Form);
    FormManager->SetData({"NameLabel\t1003\tSimpleUser", "OptionsLabel\t1005\tSimpleUser", "Frame\t1\tAdmin"});
    FormManager->Loaded();

    EXPECT_EQ(Outer->text(), "Name:");
    EXPECT_EQ(Inner->text(), "innen");
    // The label inside the frame gets 1004 from the frame's manager, not 1005 from the form's.
    EXPECT_EQ(Options->text(), "Options");

    UserManager().SetUserLevel(ulSimpleUser);
    FormManager->SetCtrlLevels();
    // Frame is listed as Admin on the form, so at SimpleUser level it is disabled.
    EXPECT_FALSE(Frame->isEnabled()) << "the frame itself is a component of the form";
}

TEST_F(FormManagerTest, LoadedKeepsOnlyLinesOfThreePieces)
{
    QWidget Form;
    auto *Button1 = Named<QPushButton>(&Form, "Button1", "Knopf");
    TFormManager Manager(&Form);
    // A line is dropped when it lacks a level, has an empty level (Trailing) or has a fourth
    // piece; an empty number is kept.
    Manager.SetData({
        "Button1\t1001\tSimpleUser",
        "Label1\t12",
        "NoTab",
        "Lower\t5\tsimpleuser",
        "Cleaned\t x-7a \tAdminUser",
        "Trailing\t8\t",
        "Four\t1\tAdmin\tmore",
        "Empty\t\tLocalAdmin",
    });
    Manager.Loaded();
    EXPECT_EQ(Manager.Strings().ToStringList(), QStringList({"Button1", "Lower", "Cleaned", "Empty"}));
    EXPECT_EQ(Manager.GetCtrlResID("Button1"), 1001);
    EXPECT_EQ(Manager.GetCtrlUserLevel("Button1"), ulSimpleUser);
    EXPECT_EQ(Manager.GetCtrlUserLevel("Lower"), ulAdmin) << "level names count in their letter case";
    // Only the sign and digits of the number are read, so " x-7a " gives -7.
    EXPECT_EQ(Manager.GetCtrlResID("Cleaned"), -7);
    EXPECT_EQ(Manager.GetCtrlUserLevel("Cleaned"), ulAdminUser);
    EXPECT_EQ(Manager.GetCtrlResID("Empty"), 0);
    EXPECT_EQ(Manager.GetCtrlUserLevel("Empty"), ulLocalAdmin);
    // Label1 was dropped, so it has no number and reads as -1.
    EXPECT_EQ(Manager.GetCtrlResID("Label1"), -1);
    EXPECT_EQ(Button1->text(), "Knopf");

    Manager.Loaded();
    EXPECT_EQ(Manager.Strings().Count(), 4) << "the table is parsed once";
}

TEST_F(FormManagerTest, ANumberOutOfRangeRaises)
{
    QWidget Form;
    TFormManager Manager(&Form);
    // A number beyond the int range makes Loaded throw.
    Manager.SetData({"Button1\t99999999999\tAdmin"});
    EXPECT_THROW(Manager.Loaded(), Exception);
}

TEST_F(FormManagerTest, ItemsAreAddedRemovedAndCopiedByValue)
{
    StartLanguageResources();
    QWidget Form;
    auto *Label = Named<QLabel>(&Form, "Label1", "Etikett");
    auto Source = std::make_unique<TFormManager>(&Form);
    // With resources started, AddCtrl applies the texts at once.
    Source->AddCtrl("Label1", 1003, ulAdminUser);
    EXPECT_EQ(Label->text(), "Name:") << "AddCtrl applies the texts";
    Source->AddCtrl("Label2", 1004, ulSimpleUser);

    QWidget Copy;
    TFormManager Target(&Copy);
    // Assign copies from another manager and then from the manager's own list, which must leave
    // the lines intact.
    Target.Assign(*Source);
    Target.Assign(Target.Strings());
    // The object behind each line is copied, so the target keeps its values after the source is
    // destroyed.
    EXPECT_NE(Target.Strings().Objects(0), Source->Strings().Objects(0));
    Source.reset();
    EXPECT_EQ(Target.Strings().ToStringList(), QStringList({"Label1", "Label2"}));
    EXPECT_EQ(Target.GetCtrlResID("Label1"), 1003);
    EXPECT_EQ(Target.GetCtrlUserLevel("Label2"), ulSimpleUser);

    // DelCtrl finds names in any case, and an unknown name is ignored.
    Target.DelCtrl("label1");
    Target.DelCtrl("Missing");
    EXPECT_EQ(Target.Strings().ToStringList(), QStringList({"Label2"}));
}

TEST_F(FormManagerTest, EveryManagerHearsOfChangesUntilItIsDestroyed)
{
    // The registry key is shared by the managers, so the old key is saved here and put back at the
    // end.
    const QString OldKey = TFormManager::RegistryKey();
    QWidget First;
    auto *Second = new QWidget;
    TFormManager Manager1(&First);
    auto *Manager2 = new TFormManager(Second);
    std::vector<std::pair<TObject *, int>> Heard;
    Manager1.OnChange = [&](TObject *Sender, int ChangeID) { Heard.emplace_back(Sender, ChangeID); };
    Manager2->OnChange = [&](TObject *Sender, int ChangeID) { Heard.emplace_back(Sender, ChangeID); };

    Manager1.SetRegistryKey("Software\\Zentavo\\Kette");
    // Setting the same key a second time reports nothing more, only one fcRegistryKey per manager.
    Manager1.SetRegistryKey("Software\\Zentavo\\Kette");
    Manager2->SetLanguage(lgGerman);
    Manager1.SetUser(TUser());
    // Each change reaches both managers, Manager1 first, whichever manager made it.
    EXPECT_EQ(Heard, (std::vector<std::pair<TObject *, int>>{
                         {&Manager1, fcRegistryKey}, {Manager2, fcRegistryKey},
                         {&Manager1, fcLanguage}, {Manager2, fcLanguage},
                         {&Manager1, fcUser}, {Manager2, fcUser},
                     }));

    // Deleting the widget destroys its child manager, which then hears no more changes.
    delete Second;
    Heard.clear();
    Manager1.SetLanguage(lgEnglish);
    EXPECT_EQ(Heard, (std::vector<std::pair<TObject *, int>>{{&Manager1, fcLanguage}}));
    // The handler is cleared and the old key restored before the test ends.
    Manager1.OnChange = nullptr;
    TFormManager::SetRegistryKey(OldKey);
}

}  // namespace
