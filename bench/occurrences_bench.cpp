// Replacing every occurrence of a word in a long body: from the click on
// "Alle ersetzen" in the replace dialog of the shown main window (real entry
// editor, the body of 16,000 occurrences in 192,000 characters) to the end
// of the last paint it causes, against a plain QTextEdit shown beside it
// (a copy of the editor's document, in a viewport of the same size and
// font) whose button finds the same occurrences with a regular expression
// and replaces them in one edit block (the least Qt needs for the same change;
// QTextDocument::find from each occurrence to the next takes some 13 times
// longer). Alternating
// rounds; each round's change is undone outside the timed part. No goal was
// set for it: the ratio is printed.

#include "BenchRounds.h"
#include "ProgramFolder.h"
#include "PlainCopy.h"

#include "app/dialogs/FindReplaceDialog.h"
#include "app/main/BodyCommands.h"
#include "app/main/EntryEditor.h"
#include "app/main/MainDialogs.h"
#include "app/main/MainForm.h"
#include "app/program/Startup.h"
#include "library/FormManager.h"
#include "platform/widgets/RichEdit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int Occurrences = 16000;
const QString Filler = QStringLiteral("Wort ab cd, ");

BenchRounds::TPaintClock &App()
{
    return *static_cast<BenchRounds::TPaintClock *>(QCoreApplication::instance());
}

// Answers every question with No, as a user who replaces in this entry only.
class TNoDialogs : public TMainDialogs {
public:
    void ShowError(QWidget *, const QString &Text) override { qFatal("error: %s", qPrintable(Text)); }
    void ShowMessage(QWidget *, const QString &) override { }
    void ShowInformation(QWidget *, const QString &) override { }
    bool Ask(QWidget *, const QString &) override { return false; }
    bool AskInformation(QWidget *, const QString &) override { return false; }
    TSaveFailedAnswer AskSaveFailed(QWidget *, const QString &) override { return sfCloseWithoutSaving; }
    bool RunOptions(QWidget *) override { return false; }
    bool InputQuery(QWidget *, const QString &, const QString &, QString &) override { return false; }
    bool ExecuteOpenDialog(QWidget *, const QString &, QString &) override { return false; }
    bool ExecuteSaveDialog(QWidget *, const QString &, QString &) override { return false; }
};

// A QTextEdit set up like the organiser's editor and two buttons: one
// replaces every whole word "ab" by "xyz", the other marks it red and bold,
// each in one edit block.
class TPlainWindow : public QWidget {
public:
    explicit TPlainWindow(const QTextEdit &Model) : Edit(new TPlainCopy(Model, this))
    {
        auto *Layout = new QHBoxLayout(this);
        Layout->addWidget(Edit);
        Layout->addWidget(Replace);
        Layout->addWidget(Mark);
        connect(Replace, &QPushButton::clicked, this,
                [this] { ChangeEach([](QTextCursor &Found) { Found.insertText(QStringLiteral("xyz")); }); });
        connect(Mark, &QPushButton::clicked, this, [this] {
            QTextCharFormat Format;
            Format.setForeground(Qt::red);
            Format.setFontWeight(QFont::Bold);
            ChangeEach([&Format](QTextCursor &Found) { Found.mergeCharFormat(Format); });
        });
    }

    TPlainCopy *Edit;
    QPushButton *Replace = new QPushButton(QStringLiteral("Alle ersetzen"), this);
    QPushButton *Mark = new QPushButton(QStringLiteral("Markieren"), this);

private:
    // Change(Found) for each occurrence selected, from the last one back.
    template <typename TChange> void ChangeEach(TChange &&Change)
    {
        std::vector<int> Positions;
        const QString Raw = Edit->document()->toRawText();
        for (const QRegularExpressionMatch &Match : WholeWord.globalMatch(Raw))
            Positions.push_back(int(Match.capturedStart()));
        QTextCursor Found(Edit->document());
        Found.beginEditBlock();
        for (auto Position = Positions.rbegin(); Position != Positions.rend(); ++Position) {
            Found.setPosition(*Position);
            Found.setPosition(*Position + 2, QTextCursor::KeepAnchor);
            Change(Found);
        }
        Found.endEditBlock();
    }

    const QRegularExpression WholeWord{QStringLiteral("\\bab\\b")};
};

// Milliseconds from Input to the last paint in Edit, which then holds
// Expected occurrences of Changed; the change is undone afterwards.
double ChangeAndUndo(const std::function<void()> &Input, QTextEdit &Edit, const std::function<int()> &Changed)
{
    const double Pause = App().Pause(Input);
    if (Changed() != Occurrences)
        qFatal("not every occurrence was changed");
    Edit.undo();
    App().Settle();
    return Pause;
}

// The number of characters of Edit shown in red.
int RedCharacters(QTextEdit &Edit)
{
    int Count = 0;
    for (QTextBlock Block = Edit.document()->begin(); Block.isValid(); Block = Block.next())
        for (auto Fragment = Block.begin(); !Fragment.atEnd(); ++Fragment)
            if (Fragment.fragment().charFormat().foreground().color() == QColor(Qt::red))
                Count += Fragment.fragment().length();
    return Count;
}

void ShowAt(QWidget &Window, int Left)
{
    Window.setGeometry(Left, 0, 780, 900);
    Window.show();
    App().Settle();
}

}  // namespace

int main(int argc, char **argv)
{
    BenchRounds::StartDisplay();
    const BenchRounds::TProgramFolder Dir;
    BenchRounds::TPaintClock Application(argc, argv);

    const QString DataFile = Dir.filePath(QStringLiteral("todo.thm"));
    const QString Body = BenchRounds::FilledRtfBody(Occurrences * int(Filler.size()) + 12, Filler);
    BenchRounds::WriteDataFile(DataFile, 1, [&Body](int) { return Body; });
    TFormManager::WriteOption(QStringLiteral("DataFile"), DataFile);

    TMainFormSetup Setup;
    Setup.Dialogs = std::make_shared<TNoDialogs>();
    std::unique_ptr<TMainForm> Form = CreateMainForm(std::move(Setup));
    ShowAt(*Form, 0);
    TRichEdit *Memo = Form->EntryEditor->Memo();
    const QString Text = Memo->toPlainText();
    if (Text.count(QStringLiteral(" ab ")) != Occurrences)
        qFatal("the body does not hold %d occurrences", Occurrences);
    TPlainWindow Plain(*Memo);
    ShowAt(Plain, 800);
    Plain.Edit->MatchViewport();
    App().Settle();
    if (!Plain.Edit->SameViewport())
        qFatal("the QTextEdit's viewport is not the editor's");
    std::printf("both viewports %dx%d px; the text laid out %gx%g px in the editor, %gx%g px in the QTextEdit\n",
                Memo->viewport()->width(), Memo->viewport()->height(), Memo->document()->size().width(),
                Memo->document()->size().height(), Plain.Edit->document()->size().width(),
                Plain.Edit->document()->size().height());

    TBodyCommands &Commands = *Form->BodyCommands;
    Commands.Replace1Click();
    TFindReplaceDialog &Dialog = *Commands.ReplaceDialog1;
    Dialog.FindEdit->setText(QStringLiteral("ab"));
    Dialog.ReplaceEdit->setText(QStringLiteral("xyz"));
    Dialog.WholeWordBox->setChecked(true);
    App().Settle();

    const auto Replaced = [](QTextEdit &Edit) {
        return [&Edit] { return int(Edit.toPlainText().count(QStringLiteral(" xyz "))); };
    };
    const auto Marked = [](QTextEdit &Edit) { return [&Edit] { return RedCharacters(Edit) / 2; }; };
    Commands.Dialogs.Mark = [](QString &Word, TColor &Color, quint8 &Style) {
        Word = QStringLiteral("ab");
        Color = 0x0000FF;  // red
        Style = 1;  // bold
        return true;
    };
    std::printf("%d occurrences in a body of %lld characters; medians of %d alternating rounds (min-max):\n",
                Occurrences, static_cast<long long>(Text.size()), BenchRounds::DefaultRounds);
    BenchRounds::PrintRatio("replace all, from the click until repainted",
                            BenchRounds::Alternate(
                                [&] {
                                    return ChangeAndUndo(
                                        [&Dialog] { QTest::mouseClick(Dialog.ReplaceAllButton, Qt::LeftButton); },
                                        *Memo, Replaced(*Memo));
                                },
                                [&] {
                                    return ChangeAndUndo([&Plain] { QTest::mouseClick(Plain.Replace, Qt::LeftButton); },
                                                         *Plain.Edit, Replaced(*Plain.Edit));
                                }),
                            "QTextEdit replacing in one edit block");
    BenchRounds::PrintRatio(
        "mark a word, from the command until repainted",
        BenchRounds::Alternate(
            [&] { return ChangeAndUndo([&Commands] { Commands.Mark1->trigger(); }, *Memo, Marked(*Memo)); },
            [&] {
                return ChangeAndUndo([&Plain] { QTest::mouseClick(Plain.Mark, Qt::LeftButton); }, *Plain.Edit,
                                     Marked(*Plain.Edit));
            }),
        "QTextEdit marking in one edit block");
    return 0;
}
