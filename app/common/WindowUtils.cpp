/*
 * Helpers shared by the windows: shortening paths to a pixel width, a small context menu of
 * document commands, file-type icons, font combo boxes, marking words and inserting pictures and
 * tables in a rich-text editor, screen scale, contrast colours, date parts and bit fields. The
 * menu filters the given files, shows three actions and then runs the chosen one. Icons are kept
 * in one application-wide cache, built on first use and only ever appended to, so an index it
 * hands out stays valid.
 */
#include "app/common/WindowUtils.h"

#include "library/Utils.h"
#include "platform/core/Exceptions.h"
#include "platform/core/ShellOpen.h"
#include "platform/core/WholeWord.h"

#include <QClipboard>
#include <QComboBox>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>
#include <QMenu>
#include <QMimeDatabase>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr int MaxTableColumns = 63;

// Indexed by the TDocumentCommand value, so its order must follow the enum.
const char *const DocumentVerbs[] = {"open", "openfolder", "copypath"};

// The folder part of Path without its trailing "/"; empty when Path has no
// "/".
QString FolderOf(const QString &Path)
{
    const int Separator = Path.lastIndexOf(QLatin1Char('/'));
    // For "a/b/c.txt" the separator is at 3, the left part "a/b/", and the result "a/b".
    return Separator < 0 ? QString() : ExcludeTrailingSlash(Path.left(Separator + 1));
}

QString NameOf(const QString &Path)
{
    // lastIndexOf gives -1 without a "/", so mid(0) returns the whole path.
    return Path.mid(Path.lastIndexOf(QLatin1Char('/')) + 1);
}

bool OpenLocal(const QString &Path)
{
    return ShellOpen(QUrl::fromLocalFile(Path));
}

bool RunDocumentCommand(int Command, const QStringList &Paths)
{
    switch (Command) {
    case dcOpen:
        // std::all_of stops at the first failure, so the paths after a file that does not open are
        // not tried.
        return std::all_of(Paths.begin(), Paths.end(), OpenLocal);
    case dcOpenFolder: {
        QStringList Folders;
        for (const QString &Path : Paths)
            Folders.append(FolderOf(Path));
        // Several files of one folder open that folder only once.
        Folders.removeDuplicates();
        return std::all_of(Folders.begin(), Folders.end(), OpenLocal);
    }
    case dcCopyPath:
        QGuiApplication::clipboard()->setText(Paths.join(QLatin1Char('\n')));
        return true;
    default:
        return false;
    }
}

// The icons of the file types met so far, each kept once.
class TIconCache {
public:
    int IndexOf(const QString &FileName)
    {
        const QFileInfo Info(FileName);
        QString Type;
        // Roots and folders get keys of their own; every other file is keyed by its MIME type, so
        // all files of a type share the icon of the first one met.
        if (Info.isRoot())
            Type = QStringLiteral("root");
        else if (Info.isDir())
            Type = QStringLiteral("folder");
        else
            Type = FMimeTypes.mimeTypeForFile(Info).name();
        auto Found = FIndexByType.constFind(Type);
        if (Found != FIndexByType.constEnd())
            return *Found;
        // The icon's index is its position in FIcons.
        FIcons.append(FProvider.icon(Info));
        FIndexByType.insert(Type, FIcons.size() - 1);
        return FIcons.size() - 1;
    }

    QIcon Icon(int Index) const
    {
        return Index >= 0 && Index < FIcons.size() ? FIcons.at(Index) : QIcon();
    }

private:
    QFileIconProvider FProvider;
    QMimeDatabase FMimeTypes;
    QHash<QString, int> FIndexByType;
    QList<QIcon> FIcons;
};

TIconCache &IconCache()
{
    static TIconCache Cache;
    return Cache;
}

// A name for a new picture resource that Document does not hold yet.
QUrl UnusedImageName(QTextDocument *Document)
{
    // Tries "plenvo-image:1", ":2" and so on, and returns the first name with no image resource in
    // Document.
    for (int N = 1;; ++N) {
        const QUrl Name(QStringLiteral("plenvo-image:%1").arg(N));
        if (Document->resource(QTextDocument::ImageResource, Name).isNull())
            return Name;
    }
}

}  // namespace

QString ShortenPathToWidth(const TTextWidthFunc &TextWidth, const QString &Path, int MaxWidth)
{
    QString R = ExcludeTrailingSlash(Path);
    const QLatin1Char Separator('/');
    const QLatin1String Dropped("../");
    int Start = R.indexOf(Separator);
    // A path without "/" has no folders to drop and comes back unchanged.
    if (Start < 0)
        return R;
    int P = Start;
    while (TextWidth(R) > MaxWidth) {
        const int Next = R.indexOf(Separator, P + 1);
        if (Next < 0)
            break;
        // Each round replaces the folder after the run of "../" with one more "../". For
        // "C:/a/b/c.txt" too wide: "C:/../b/c.txt", then "C:/../../c.txt"; there is no "/" after
        // position 8 then, so the loop stops however wide the text still is.
        R = R.left(Start + 1) + Dropped + R.mid(Next + 1);
        Start += Dropped.size();
        P = Start;
    }
    return R;
}

QString ShortenPathToWidth(const QFontMetrics &Metrics, const QString &Path, int MaxWidth)
{
    return ShortenPathToWidth([&Metrics](const QString &Text) { return Metrics.horizontalAdvance(Text); },
                              Path, MaxWidth);
}

bool ShowShellContextMenu(QWidget *Wnd, int X, int Y, const QString &Folder, const QStringList &Files,
                          int &Command, QString &Verb)
{
    if (!Folder.isEmpty() && !QFileInfo(Folder).isDir())
        throw EInOutError(QStringLiteral("Der Ordner \"%1\" wurde nicht gefunden.").arg(Folder));
    QStringList Paths;
    for (const QString &File : Files) {
        // With a Folder, only the name part of each entry is joined to it, so ShowFilesContextMenu
        // can pass full paths together with their common folder.
        const QString Path = Folder.isEmpty() ? File : IncludeTrailingSlash(Folder) + NameOf(File);
        // Files that do not exist are dropped without notice; the others keep their order.
        if (QFileInfo::exists(Path))
            Paths.append(Path);
    }
    if (Paths.isEmpty())
        return false;

    QMenu Menu(Wnd);
    // Each action carries its TDocumentCommand value, which is read back after the choice to pick
    // the command and its verb.
    Menu.addAction(QStringLiteral("Öffnen"))->setData(dcOpen);
    Menu.addAction(QStringLiteral("Übergeordneten Ordner öffnen"))->setData(dcOpenFolder);
    Menu.addAction(QStringLiteral("Pfad kopieren"))->setData(dcCopyPath);
    const QPoint At = Wnd ? Wnd->mapToGlobal(QPoint(X, Y)) : QPoint(X, Y);
    // Modal: returns only once an action is chosen or the menu is closed, null in the latter case.
    const QAction *Chosen = Menu.exec(At);
    if (!Chosen)
        return false;
    Command = Chosen->data().toInt();
    Verb = QString::fromLatin1(DocumentVerbs[Command]);
    return RunDocumentCommand(Command, Paths);
}

bool ShowFilesContextMenu(QWidget *Wnd, int X, int Y, const QStringList &Files, int &Command,
                          QString &Verb)
{
    // The folder of the first file is kept only if every file lies in it; an empty list gives an
    // empty folder and so no menu.
    QString Folder = Files.isEmpty() ? QString() : FolderOf(Files.first());
    for (const QString &File : Files) {
        if (FolderOf(File) != Folder) {
            Folder.clear();
            break;
        }
    }
    return ShowShellContextMenu(Wnd, X, Y, Folder, Files, Command, Verb);
}

int GetSystemIconIndex(const QString &FileName)
{
    // An empty name gets -1 without touching the cache.
    if (FileName.isEmpty())
        return -1;
    return IconCache().IndexOf(FileName);
}

QIcon GetSystemIcon(int Index)
{
    return IconCache().Icon(Index);
}

void InitFontCombos(QComboBox *NameCombo, QComboBox *SizeCombo, const QWidget *Control)
{
    const QFont Font = Control->font();
    // pointSize() is -1 for a font set in pixels; QFontInfo then gives the point size the font
    // resolves to.
    const int Size = Font.pointSize() > 0 ? Font.pointSize() : QFontInfo(Font).pointSize();
    InitFontCombosByName(NameCombo, SizeCombo, Font.family(), Size);
}

void InitFontCombosByName(QComboBox *NameCombo, QComboBox *SizeCombo, const QString &FontName,
                          int Size)
{
    QStringList Families;
    for (const QString &Family : QFontDatabase::families()) {
        if (!QFontDatabase::isPrivateFamily(Family))
            Families.append(Family);
    }
    // Sorted without regard to case; stable, so families that differ only in case keep the
    // database's order.
    std::stable_sort(Families.begin(), Families.end(), [](const QString &A, const QString &B) {
        return QString::compare(A, B, Qt::CaseInsensitive) < 0;
    });
    NameCombo->clear();
    NameCombo->addItems(Families);
    // Qt::MatchFixedString matches the whole text without regard to case.
    NameCombo->setCurrentIndex(NameCombo->findText(FontName, Qt::MatchFixedString));
    // SizeCombo is not cleared: only its selection changes among the items it already has.
    SizeCombo->setCurrentIndex(SizeCombo->findText(QString::number(Size), Qt::MatchFixedString));
}

void MarkRichEditText(QTextEdit *RichEdit, const QString &Text, TColor Color, const TMarkStyle &Style)
{
    QTextDocument *Document = RichEdit->document();
    QTextCharFormat Mark;
    Mark.setForeground(ColorToQColor(Color));
    if (Style.Bold)
        Mark.setFontWeight(QFont::Bold);
    if (Style.Italic)
        Mark.setFontItalic(true);
    if (Style.Underline)
        Mark.setFontUnderline(true);
    if (Style.StrikeOut)
        Mark.setFontStrikeOut(true);

    // The occurrences are found in the document's whole text at once:
    // QTextDocument::find reads the paragraph anew from each occurrence,
    // which takes the square of a long paragraph's length. A whole word is
    // told as find tells it: no letter or digit beside it in its paragraph
    // (paragraph and frame marks are neither), a character beyond the 16-bit
    // range taken whole.
    QTextCursor End(Document);
    // With an empty Text nothing is searched and the cursor goes to the start of the document.
    if (!Text.isEmpty()) {
        // Positions in Raw are used as cursor positions unchanged.
        const QString Raw = Document->toRawText();
        const auto IsWordChar = [](char32_t C) { return QChar::isLetterOrNumber(C); };
        QTextCursor Found(Document);
        // One edit block, so all the marks are undone in one step.
        End.beginEditBlock();
        for (qsizetype Pos = Raw.indexOf(Text); Pos >= 0;) {
            const qsizetype After = Pos + Text.size();
            if (!IsWholeWordIn(Raw, Pos, Text.size(), IsWordChar)) {
                // An occurrence that is no whole word is searched again from the next character,
                // so an overlapping occurrence can still be found.
                Pos = Raw.indexOf(Text, Pos + 1);
                continue;
            }
            Found.setPosition(int(Pos));
            Found.setPosition(int(After), QTextCursor::KeepAnchor);
            Found.mergeCharFormat(Mark);
            End.setPosition(int(After));
            // After a marked occurrence the search goes on behind it, so marked occurrences never
            // overlap.
            Pos = Raw.indexOf(Text, After);
        }
        End.endEditBlock();
    }
    RichEdit->setTextCursor(End);
}

int GetScreenDpi()
{
    const QScreen *Screen = QGuiApplication::primaryScreen();
    return Screen ? static_cast<int>(std::nearbyint(Screen->logicalDotsPerInchY())) : 96;
}

int ScalePercentOfDpi(int Dpi)
{
    // For example 120 dpi gives 125 and 144 dpi gives 150.
    return static_cast<int>(std::nearbyint(Dpi * 100.0 / 96.0));
}

int GetScalePercent()
{
    return ScalePercentOfDpi(GetScreenDpi());
}

TColor GetContrastColor(TColor Color)
{
    const TColor Rgb = ColorToRGB(Color);
    // The luminance times 100: grey 0x808080 gives 100 * 128 = 12800 and so white; 0x818181 gives
    // 12900 and black.
    const int Luminance100 = 30 * GetRValue(Rgb) + 59 * GetGValue(Rgb) + 11 * GetBValue(Rgb);
    return Luminance100 <= 128 * 100 ? clWhite : clBlack;
}

int MonthOfDate(const QDate &Date)
{
    return Date.month();
}

int YearOfDate(const QDate &Date)
{
    return Date.year();
}

int DayOfTheWeekMon(const QDate &Date)
{
    return Date.dayOfWeek();
}

int SetBitField(int Value, int Bits, int Start, int Count)
{
    // Works on unsigned values, so setting or clearing bit 31 is no signed overflow.
    auto Result = static_cast<std::uint32_t>(Value);
    const auto SourceBits = static_cast<std::uint32_t>(Bits);
    // Bit I of Bits goes to bit Start - 1 + I of Value; only I with a
    // target in 0 .. 31 matter, and those are below 32 as well.
    const std::int64_t First = std::max<std::int64_t>(0, 1 - std::int64_t(Start));
    // For Start 0, First is 1, as bit 0 of Bits would fall below bit 0; for Start 30, Last is at
    // most 3, the bits landing on 29 .. 31. A Count of 0 or less leaves Value unchanged.
    const std::int64_t Last = std::min<std::int64_t>(Count, 33 - std::int64_t(Start));
    for (std::int64_t I = First; I < Last; ++I) {
        const std::uint32_t Mask = 1u << (Start - 1 + I);
        if ((SourceBits >> I) & 1u)
            Result |= Mask;
        else
            Result &= ~Mask;
    }
    return static_cast<int>(Result);
}

bool RichEditInsertImage(QTextEdit *RichEdit, const QString &FileName)
{
    if (RichEdit->isReadOnly())
        return false;
    QImageReader Reader(FileName);
    const QImage Image = Reader.read();
    // A missing file and an unreadable picture both give a null image here.
    if (Image.isNull())
        return false;
    QTextDocument *Document = RichEdit->document();
    const QUrl Name = UnusedImageName(Document);
    // The picture is kept as a document resource under the new name, and the inserted image refers
    // to it by that name.
    Document->addResource(QTextDocument::ImageResource, Name, Image);
    QTextImageFormat Format;
    Format.setName(Name.toString());
    Format.setProperty(QTextFormat::ImageAltText, QFileInfo(FileName).fileName());
    QTextCursor Cursor = RichEdit->textCursor();
    Cursor.insertImage(Format);
    RichEdit->setTextCursor(Cursor);
    return true;
}

double TwipsToPixels(int Twips)
{
    // 1440 twips make an inch: at 96 dpi 10 twips are about 0.67 pixels, 50 twips 3.33 and 1000
    // twips 66.67.
    return Twips * GetScreenDpi() / 1440.0;
}

bool RichEditInsertTable(QTextEdit *RichEdit, int Columns, int Rows, TColor BorderColor)
{
    if (RichEdit->isReadOnly() || Columns < 1 || Columns > MaxTableColumns || Rows < 1)
        return false;
    const QBrush Border(ColorToQColor(BorderColor));
    const double BorderWidth = TwipsToPixels(10);
    const double CellMargin = TwipsToPixels(50);

    QTextTableFormat Format;
    Format.setAlignment(Qt::AlignLeft);
    // Collapsed borders, so the borders of neighbouring cells are drawn as one line.
    Format.setBorderCollapse(true);
    Format.setBorder(BorderWidth);
    Format.setBorderBrush(Border);
    Format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    Format.setCellSpacing(0);
    Format.setCellPadding(0);
    Format.setColumnWidthConstraints(
        QList<QTextLength>(Columns, QTextLength(QTextLength::FixedLength, TwipsToPixels(1000))));

    QTextTableCellFormat CellFormat;
    CellFormat.setLeftPadding(CellMargin);
    CellFormat.setRightPadding(CellMargin);
    CellFormat.setTopPadding(0);
    CellFormat.setBottomPadding(0);
    CellFormat.setBorder(BorderWidth);
    CellFormat.setBorderBrush(Border);
    CellFormat.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);

    QTextCursor Cursor = RichEdit->textCursor();
    // One edit block, so the table and its cell formats are undone in one step.
    Cursor.beginEditBlock();
    QTextTable *Table = Cursor.insertTable(Rows, Columns, Format);
    for (int Row = 0; Row < Rows; ++Row) {
        for (int Column = 0; Column < Columns; ++Column)
            Table->cellAt(Row, Column).setFormat(CellFormat);
    }
    Cursor.endEditBlock();
    RichEdit->setTextCursor(Cursor);
    return true;
}

bool ControlAndParentsEnabled(const QWidget *Control)
{
    // The walk stops after the window itself; a null Control never enters the loop.
    for (const QWidget *W = Control; W; W = W->isWindow() ? nullptr : W->parentWidget()) {
        // Qt::WA_ForceDisabled marks a widget disabled explicitly, not one disabled only through a
        // parent; the parents are therefore tested one by one.
        if (W->testAttribute(Qt::WA_ForceDisabled))
            return false;
    }
    return true;
}
