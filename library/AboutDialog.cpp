/*
 * Builds the about box as a fixed layout of panels, labels and frames, and then fills and sizes it
 * from a TAboutDialog. The constructor registers every component name with a TFormManager, so
 * captions can be replaced from resources before Apply reads the label texts as format strings.
 * Execute creates a TAboutForm on the stack, calls Apply, and then runs the form modally. FitTexts
 * adjusts the title and link labels once their texts are known. Arrange then places the panels for
 * the final client size: the text panel always has the width Panel2Width, and the picture panel
 * gets whatever width is left.
 */
#include "library/AboutDialog.h"

#include "library/FormManager.h"
#include "library/LanguageManager.h"
#include "library/Utils.h"
#include "platform/core/ApplicationTitle.h"
#include "platform/core/ShellOpen.h"

#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// This is the width of the right-hand text panel. With a picture, the client width is this value
// plus the picture's width plus 16.
constexpr int Panel2Width = 383;
// This is the client height used when there is no picture.
constexpr int LayoutHeight = 305;
// Only the first 64 KiB of an os-release file is read. A line cut off by this limit is parsed as
// it stands.
constexpr qint64 OsReleaseLimit = 64 * 1024;

// The value of Key in an os-release file; empty when the file is no
// regular file or does not hold it.
QString OsReleaseValue(const QString &FileName, const QString &Key)
{
    // Anything that is not a regular file, such as a pipe or a device, is never opened.
    if (!QFileInfo(FileName).isFile())
        return {};
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        return {};
    const QString Text = QString::fromUtf8(File.read(OsReleaseLimit));
    const QString Prefix = Key + u'=';
    // The first line that starts exactly with "Key=" wins. Lines with leading blanks, or commented
    // lines, never match.
    for (const QString &Line : Text.split(u'\n')) {
        if (!Line.startsWith(Prefix))
            continue;
        QString Value = Line.mid(Prefix.size()).trimmed();
        // A pair of matching quotes at both ends is stripped, so "\"Debian 12\"" becomes Debian
        // 12. A single or mismatched quote is kept.
        if (Value.size() >= 2 && (Value.front() == u'"' || Value.front() == u'\'') && Value.back() == Value.front())
            Value = Value.mid(1, Value.size() - 2);
        QString Result;
        // Each backslash makes the next character literal, so a\"b gives a"b. A backslash at the
        // very end is kept, because there is no next character.
        for (qsizetype I = 0; I < Value.size(); ++I) {
            if (Value[I] == u'\\' && I + 1 < Value.size())
                ++I;
            Result += Value[I];
        }
        // simplified() trims the text and collapses runs of whitespace. A value made only of
        // blanks therefore comes back empty, and the caller treats it as absent.
        return Result.simplified();
    }
    return {};
}

// Labels show plain text, so a caption from a resource or from the registration data is never
// interpreted as markup.
QLabel *NewLabel(QWidget *Parent, const char *Name, const QString &Caption, const QRect &Place)
{
    auto *Label = new QLabel(Caption, Parent);
    Label->setObjectName(QString::fromLatin1(Name));
    Label->setTextFormat(Qt::PlainText);
    Label->setGeometry(Place);
    return Label;
}

QFrame *NewPanel(QWidget *Parent, const char *Name)
{
    auto *Panel = new QFrame(Parent);
    Panel->setObjectName(QString::fromLatin1(Name));
    return Panel;
}

QFrame *NewBevel(QWidget *Parent, const char *Name, const QRect &Place, QFrame::Shape Shape)
{
    auto *Bevel = new QFrame(Parent);
    Bevel->setObjectName(QString::fromLatin1(Name));
    Bevel->setFrameShape(Shape);
    Bevel->setFrameShadow(QFrame::Sunken);
    Bevel->setGeometry(Place);
    return Bevel;
}

// The label is styled as a link, and the form is installed as its event filter, so clicks reach
// TAboutForm::eventFilter.
void MakeLink(QLabel *Label, QObject *Filter)
{
    QFont Font = Label->font();
    Font.setUnderline(true);
    Label->setFont(Font);
    QPalette Palette = Label->palette();
    Palette.setColor(QPalette::WindowText, Qt::blue);
    Label->setPalette(Palette);
    Label->setCursor(Qt::PointingHandCursor);
    Label->installEventFilter(Filter);
}

}  // namespace

QString LinuxSystemInfo(const QString &OsRelease)
{
    QString Name = OsReleaseValue(OsRelease, QStringLiteral("PRETTY_NAME"));
    // The fallback file is read only when the default path was asked for. An explicit other path
    // that lacks the key gives just "Linux".
    if (Name.isEmpty() && OsRelease == QStringLiteral("/etc/os-release"))
        Name = OsReleaseValue(QStringLiteral("/usr/lib/os-release"), QStringLiteral("PRETTY_NAME"));
    return Name.isEmpty() ? QStringLiteral("Linux") : QStringLiteral("Linux, ") + Name;
}

TAboutForm::TAboutForm(QWidget *Owner) : QDialog(Owner)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("Über ..."));
    QFont Font(QStringLiteral("Tahoma"));
    Font.setPixelSize(11);
    setFont(Font);

    Panel1 = NewPanel(this, "Panel1");
    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);

    Panel2 = NewPanel(this, "Panel2");
    Panel3 = NewPanel(Panel2, "Panel3");
    // The %s placeholders are filled later by FormatResStr in Apply. Until then, the label text is
    // the format string.
    Label1 = NewLabel(Panel3, "Label1", QStringLiteral("%s für %s (Build %s)"), QRect(8, 8, 353, 16));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    Label2 = NewLabel(Panel3, "Label2", QStringLiteral("Copyright © %s %s"), QRect(8, 32, 353, 16));
    Bevel1 = NewBevel(Panel3, "Bevel1", QRect(8, 56, 353, 3), QFrame::HLine);

    Panel4 = NewPanel(Panel2, "Panel4");
    // Label3 is placed later by Arrange, so it starts with an empty rectangle.
    Label3 = NewLabel(Panel4, "Label3",
                      QStringLiteral("Dieses Programm ist urheberrechtlich geschützt. Ohne Erlaubnis des "
                                     "Rechteinhabers darf es weder ganz noch in Teilen vervielfältigt oder "
                                     "verbreitet werden."),
                      QRect());
    Label3->setWordWrap(true);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Panel5 = NewPanel(Panel2, "Panel5");
    Label4 = NewLabel(Panel5, "Label4", QStringLiteral("Dieses Produkt ist lizenziert für:"), QRect(8, 16, 353, 14));
    Bevel3 = NewBevel(Panel5, "Bevel3", QRect(8, 32, 353, 45), QFrame::Box);
    Label5 = NewLabel(Panel5, "Label5", QStringLiteral("Name:"), QRect(16, 40, 56, 14));
    Label6 = NewLabel(Panel5, "Label6", QString(), QRect(72, 40, 281, 14));
    Label7 = NewLabel(Panel5, "Label7", QStringLiteral("Firma:"), QRect(16, 56, 56, 14));
    Label8 = NewLabel(Panel5, "Label8", QString(), QRect(72, 56, 281, 14));
    Bevel2 = NewBevel(Panel5, "Bevel2", QRect(8, 96, 353, 3), QFrame::HLine);
    Label9 = NewLabel(Panel5, "Label9", QStringLiteral("Kontakt:"), QRect(8, 110, 48, 14));
    Label10 = NewLabel(Panel5, "Label10", QString(), QRect(56, 110, 225, 14));
    Label11 = NewLabel(Panel5, "Label11", QStringLiteral("Internet:"), QRect(8, 126, 48, 14));
    Label12 = NewLabel(Panel5, "Label12", QString(), QRect(56, 126, 225, 14));
    MakeLink(Label10, this);
    MakeLink(Label12, this);
    Button1 = new QPushButton(QStringLiteral("&Schließen"), Panel5);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(286, 116, 75, 25);
    Button1->setDefault(true);
    // The only button rejects, so the box never ends as accepted.
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);

    auto *FormManager1 = new TFormManager(this);
    FormManager1->setObjectName(QStringLiteral("FormManager1"));
    QStringList Table;
    // Each entry becomes the line "name<TAB>number<TAB>SimpleUser", the format that
    // TFormManager::Loaded parses. Entries with 0 keep their own texts, because SetStringResources
    // applies only positive numbers.
    const std::pair<const char *, int> Lines[] = {
        {"AboutForm", 10258}, {"Button1", 10259}, {"Label1", 10250}, {"Label2", 10251}, {"Label3", 10252},
        {"Label4", 10253},    {"Label5", 10254},  {"Label7", 10255}, {"Label9", 10256}, {"Label11", 10257},
        {"Bevel1", 0},        {"Bevel2", 0},      {"Bevel3", 0},     {"Image1", 0},     {"Label6", 0},
        {"Label8", 0},        {"Label10", 0},     {"Label12", 0},    {"Panel0", 0},     {"Panel1", 0},
        {"Panel2", 0},        {"Panel3", 0},      {"Panel4", 0}};
    for (const auto &[Name, ResID] : Lines)
        Table << QStringLiteral("%1\t%2\tSimpleUser").arg(QString::fromLatin1(Name)).arg(ResID);
    FormManager1->SetData(Table);
    // Loaded parses the table and, depending on the manager's settings, replaces captions. This
    // has to happen before Apply reads those captions as formats.
    FormManager1->Loaded();

    FormCreate();
    // This sets the size used when there is no picture. Apply lays the panels out again for the
    // actual picture.
    Arrange(Panel2Width, LayoutHeight);
    setFixedSize(Panel2Width, LayoutHeight);
}

void TAboutForm::FormCreate()
{
    Label6->setText(GetRegisteredOwner());
    Label8->setText(GetRegisteredOrganization());
}

void TAboutForm::Apply(const TAboutDialog &Dialog)
{
    const QPixmap &Bitmap = Dialog.Bitmap();
    // Without a picture, Panel1 is hidden. Arrange also gives it zero width, because the client
    // width then equals Panel2Width.
    Panel1->setVisible(!Bitmap.isNull());
    Image1->setPixmap(Bitmap);
    // The argument order must match the order of the %s placeholders in the title: program title,
    // systems, build.
    Label1->setText(FormatResStr(Label1->text(), {ApplicationTitle(), Dialog.SystemInfo(), Dialog.Build()}));
    Label2->setText(FormatResStr(Label2->text(), {Dialog.CopyrightYear(), Dialog.CopyrightName()}));
    Label10->setText(Dialog.Mail());
    Label12->setText(Dialog.Http());
    // FitTexts runs before Arrange. Arrange never moves Label1 or the link labels, so their fitted
    // positions survive.
    FitTexts();
    // For example, a 100x120 picture gives a client area of 499 x max(136, 300) = 499 x 300. A
    // 200x400 picture gives 599 x 416.
    const int Width = Bitmap.isNull() ? Panel2Width : Bitmap.width() + 16 + Panel2Width;
    const int Height = Bitmap.isNull() ? LayoutHeight : qMax(Bitmap.height() + 16, 300);
    Arrange(Width, Height);
    setFixedSize(Width, Height);
}

void TAboutForm::FitTexts()
{
    // A title longer than its line takes two, over the space above it.
    const QFontMetrics Metrics = Label1->fontMetrics();
    // A title wider than its label wraps onto two lines. It then starts at y 2 instead of y 8,
    // taking part of the margin above it.
    const bool Long = Metrics.horizontalAdvance(Label1->text()) > Label1->width();
    Label1->setWordWrap(Long);
    Label1->setGeometry(8, Long ? 2 : 8, Label1->width(), Long ? 2 * Metrics.lineSpacing() : 16);
    // The link lines start after the longer of their captions.
    const int Captions = qMax(Label9->fontMetrics().horizontalAdvance(Label9->text()),
                              Label11->fontMetrics().horizontalAdvance(Label11->text()));
    // The link labels start at x 56 at least. With Label9 at x 8 and a 60 px wide caption, they
    // start at 72. They end 4 px before Button1, so with Button1 at x 286 the width is 286 - 4 -
    // 72 = 210.
    const int Left = qMax(56, Label9->x() + Captions + 4);
    for (QLabel *Link : {Label10, Label12})
        Link->setGeometry(Left, Link->y(), Button1->x() - 4 - Left, Link->height());
}

void TAboutForm::Arrange(int Width, int Height)
{
    // Panel3 is 65 px high at the top and Panel5 is 145 px high at the bottom; Panel4 fills the
    // gap between them. For a height of 305 that gap is 305 - 16 - 65 - 145 = 79. The qMax calls
    // keep sizes from going negative when the height is small.
    Panel1->setGeometry(0, 0, Width - Panel2Width, Height);
    Image1->setGeometry(8, 8, qMax(0, Width - Panel2Width - 16), qMax(0, Height - 16));
    Panel2->setGeometry(Width - Panel2Width, 0, Panel2Width, Height);
    const int Inner = Panel2Width - 16;
    Panel3->setGeometry(8, 8, Inner, 65);
    Panel5->setGeometry(8, Height - 8 - 145, Inner, 145);
    Panel4->setGeometry(8, 73, Inner, qMax(0, Height - 16 - 65 - 145));
    Label3->setGeometry(8, 8, Inner - 16, qMax(0, Panel4->height() - 16));
}

bool TAboutForm::eventFilter(QObject *Watched, QEvent *Event)
{
    // Only a left-button release on one of the two link labels triggers an action. The event is
    // still passed on to QDialog::eventFilter afterwards.
    if (Event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(Event)->button() == Qt::LeftButton) {
        if (Watched == Label10)
            Label10Click();
        else if (Watched == Label12)
            Label12Click();
    }
    return QDialog::eventFilter(Watched, Event);
}

void TAboutForm::Label10Click()
{
    // An empty address opens nothing. Otherwise the text is prefixed with mailto: and handed to
    // the shell.
    if (!Label10->text().isEmpty())
        ShellOpen(QUrl(QStringLiteral("mailto:") + Label10->text()));
}

void TAboutForm::Label12Click()
{
    // fromUserInput accepts a bare host name as well as a full URL.
    if (!Label12->text().isEmpty())
        ShellOpen(QUrl::fromUserInput(Label12->text()));
}

TAboutDialog::TAboutDialog(QObject *AOwner) : QObject(AOwner)
{
    // The owner is the widget's top-level window. It is held in a QPointer, so a window destroyed
    // before Execute leaves the form without a parent.
    if (auto *Owner = qobject_cast<QWidget *>(AOwner))
        FOwner = Owner->window();
}

void TAboutDialog::Execute()
{
    // Each call builds a fresh form that lives only until exec returns.
    TAboutForm Form(FOwner);
    Form.Apply(*this);
    Form.exec();
}
