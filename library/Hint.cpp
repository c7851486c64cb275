/*
 * Lays out and draws the tag mark-up that the header describes, and runs the timed hint window
 * built on it. TMarkupLayouter walks a text once, splitting it into runs and tags while tracking
 * the current style, colour and pen position, and emits positioned words into a TMarkupLayout.
 * DrawMarkupText then paints those words clipped to the caller's box. TFontMarkupMetrics supplies
 * the measures and caches one QFontMetrics per style combination. THint measures a caption with
 * the same layout, sizes and places its THintWindowEx from the extent, and uses a repeating timer
 * to hide it unless UpdateHint asked for one more period.
 */
#include "library/Hint.h"

#include "library/Utils.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <climits>

namespace {

struct TNamedColor {
    const char16_t *Name;
    TColor Color;
};

// The names are upper case because ParseMarkupColor receives the tag after toUpper. The lookup
// compares whole strings, so "RED" matches but "REDDISH" goes on to ReadDecimalColor.
constexpr TNamedColor NamedColors[] = {
    {u"RED", clRed},       {u"YELLOW", clYellow}, {u"GREEN", clGreen},   {u"BLUE", clBlue},
    {u"WHITE", clWhite},   {u"BLACK", clBlack},   {u"GRAY", clGray},     {u"SILVER", clSilver},
    {u"NAVY", clNavy},     {u"LIME", clLime},     {u"TEAL", clTeal},     {u"MAROON", clMaroon},
    {u"PURPLE", clPurple}, {u"FUCHSIA", clFuchsia}, {u"AQUA", clAqua},   {u"OLIVE", clOlive},
};

// The width that the hint's text wraps at.
constexpr int HintTextWidth = 300;

// Gives the hexadecimal digit value in either letter case, or -1 for any other character.
// ReadNumber also rejects a value at or above Base, so the same function serves bases 10 and 16.
int DigitValue(QChar C)
{
    const char16_t U = C.unicode();
    if (U >= u'0' && U <= u'9')
        return U - u'0';
    if (U >= u'A' && U <= u'F')
        return U - u'A' + 10;
    if (U >= u'a' && U <= u'f')
        return U - u'a' + 10;
    return -1;
}

// The value of Digits in Base, when it is no larger than Limit.
std::optional<qint64> ReadNumber(QStringView Digits, int Base, qint64 Limit)
{
    if (Digits.isEmpty())
        return std::nullopt;
    qint64 Value = 0;
    for (const QChar C : Digits) {
        const int Digit = DigitValue(C);
        if (Digit < 0 || Digit >= Base)
            return std::nullopt;
        // Value is checked against Limit after each digit, so it never exceeds Limit before the
        // next multiplication; with Limit 0xFFFFFFFF and base 16 the product stays below 2^36 and
        // cannot overflow qint64. Example: "FF" gives 15, then 15 * 16 + 15 = 255.
        Value = Value * Base + Digit;
        if (Value > Limit)
            return std::nullopt;
    }
    return Value;
}

// "$" followed by up to 32 bits of hexadecimal digits; values from $80000000
// on are negative, as the colour type is signed.
std::optional<TColor> ReadHexColor(QStringView Digits)
{
    // Nine or more significant digits exceed the limit and give no colour. "80000000" reads as
    // 2147483648, and the cast through quint32 turns it into -2147483648.
    const std::optional<qint64> Value = ReadNumber(Digits, 16, 0xFFFFFFFFll);
    if (!Value)
        return std::nullopt;
    return static_cast<TColor>(static_cast<quint32>(*Value));
}

// The signed 32-bit number of Value with every character that is not a
// digit dropped (a leading sign stays); empty counts as 0.
std::optional<TColor> ReadDecimalColor(const QString &Value)
{
    const QString Clean = CleanIntStr(Value);
    const bool Negative = Clean.startsWith(u'-');
    const bool Signed = Negative || Clean.startsWith(u'+');
    // The limit is one larger for a negative number, so "-2147483648" still fits while
    // "2147483648" is rejected. When only a sign is left, the empty digits give no colour.
    const std::optional<qint64> Number =
        ReadNumber(QStringView(Clean).mid(Signed ? 1 : 0), 10, Negative ? 2147483648ll : 2147483647ll);
    if (!Number)
        return std::nullopt;
    // The negation is done in qint64 before the cast, so -2147483648 does not overflow.
    return static_cast<TColor>(Negative ? -*Number : *Number);
}

// S without the blanks and control characters at both ends.
QString TrimControls(const QString &S)
{
    qsizetype First = 0;
    qsizetype Last = S.size();
    // Every character up to U+0020 counts as a blank here, so tabs and line breaks around a tag
    // name are dropped as well as spaces.
    while (First < Last && S.at(First).unicode() <= u' ')
        ++First;
    while (Last > First && S.at(Last - 1).unicode() <= u' ')
        --Last;
    return S.mid(First, Last - First);
}

// Walks the runs and tags of one text and places its words.
class TMarkupLayouter {
public:
    // FRight is left plus width, one past QRect::right(), so a word that ends exactly at the box's
    // right edge still fits.
    TMarkupLayouter(const QRect &Box, const TMarkupMetrics &Metrics, const TMarkupStyle &Style,
                    const QColor &Color, const TMarkupOptions &Options)
        : FMetrics(Metrics), FOptions(Options), FLeft(Box.left()), FTop(Box.top()),
          FRight(Box.left() + Box.width()), FX(Box.left()), FY(Box.top()), FMaxX(Box.left()),
          FStyle(Style), FColor(Color), FSavedColor(Color)
    {
        FLayout.LineHeight = Metrics.LineHeight();
    }

    TMarkupLayout Run(const QString &Text)
    {
        const qsizetype Length = Text.size();
        // P and Q start at -1 so that the first run begins at index 0.
        qsizetype P = -1;  // the "<" handled last
        qsizetype Q = -1;  // the end of the last tag
        while ((P = Text.indexOf(u'<', P + 1)) >= 0) {
            // A doubled "<" is skipped whole by stepping P onto its second half. The pair stays in
            // the next run, where AddRun turns it into one "<". Example: in "<<<B>x" the pair at 0
            // and 1 is skipped, and the "<" at 2 starts tag "B".
            if (P + 1 < Length && Text.at(P + 1) == u'<') {
                ++P;
                continue;
            }
            AddRun(Text.mid(Q + 1, P - Q - 1));
            Q = Text.indexOf(u'>', P + 1);
            // Without a closing ">" the tag runs to the end of the text. P then becomes Length,
            // the next search finds nothing, and the check below adds no trailing run.
            if (Q < 0)
                Q = Length;
            // Tags are trimmed and upper-cased here, so "< b >" acts as "B" and colour values
            // reach ParseMarkupColor in upper case.
            ApplyTag(TrimControls(Text.mid(P + 1, Q - P - 1)).toUpper());
            P = Q;
        }
        if (Q + 1 < Length)
            AddRun(Text.mid(Q + 1));
        // The current line counts only when something moved the pen from the left edge, so after a
        // final "BR" the empty line below is left out of the height.
        const int Bottom = FX != FLeft ? FY + FLayout.LineHeight : FY;
        // The width gets 5 pixels of slack beyond the widest line. Example: a box at left 10 whose
        // widest line ends at x 130 gives an extent 125 wide.
        FLayout.Extent = QRect(FLeft, FTop, FMaxX + 5 - FLeft, Bottom - FTop);
        return FLayout;
    }

private:
    void NewLine()
    {
        // FMaxX is updated before the pen returns to the left edge, so the line being left still
        // counts toward the extent.
        FMaxX = std::max(FMaxX, FX);
        FX = FLeft;
        FY += FLayout.LineHeight;
    }

    // A run of text between tags: "<<" stands for "<", and the words are
    // the pieces between single spaces (no empty piece after a trailing
    // space).
    void AddRun(QString Run)
    {
        if (Run.isEmpty())
            return;
        Run.replace(QStringLiteral("<<"), QStringLiteral("<"));
        // Example: "a b " splits into "a", "b" and "", and each word is followed by a space. A
        // leading space instead yields an empty word at the pen position.
        const QStringList Pieces = Run.split(u' ');
        const int SpaceWidth = FMetrics.TextWidth(QStringLiteral(" "), FStyle);
        for (qsizetype I = 0; I < Pieces.size(); ++I) {
            const bool Last = I == Pieces.size() - 1;
            if (Last && Pieces.size() > 1 && Pieces.at(I).isEmpty())
                break;
            AddWord(Pieces.at(I));
            // The space is added even after the last word of a line, so FMaxX can include one
            // trailing space width.
            if (!Last)
                FX += SpaceWidth;
            FMaxX = std::max(FMaxX, FX);
        }
    }

    void AddWord(const QString &Word)
    {
        const int Width = FMetrics.TextWidth(Word, FStyle);
        // The wrap test runs before the word is placed. The space added after the previous word is
        // left behind with the old line, because NewLine resets FX.
        if (FX > FLeft && FX + Width > FRight)
            NewLine();
        FLayout.Words.append({Word, FX, FY, Width, FStyle, FColor});
        FX += Width;
    }

    void ApplyTag(const QString &Tag)
    {
        if (Tag == u"B" || Tag == u"/B")
            FStyle.Bold = Tag == u"B";
        else if (Tag == u"I" || Tag == u"/I")
            FStyle.Italic = Tag == u"I";
        else if (Tag == u"U" || Tag == u"/U")
            FStyle.Underline = Tag == u"U";
        else if (Tag == u"/C")
            FColor = FSavedColor;
        else if (Tag == u"BR")
            NewLine();
        else if (Tag.startsWith(u"C=")) {
            // Only one colour is remembered. After "<C=RED><C=BLUE>", "/C" goes back to red, and a
            // second "/C" leaves it red. An unreadable value changes neither the colour nor the
            // saved one.
            if (const std::optional<TColor> Color = ParseMarkupColor(Tag.mid(2), FOptions)) {
                FSavedColor = FColor;
                FColor = ColorToQColor(*Color);
            }
        }
    }

    const TMarkupMetrics &FMetrics;
    const TMarkupOptions &FOptions;
    const int FLeft;
    const int FTop;
    const int FRight;
    int FX;
    int FY;
    int FMaxX;
    TMarkupStyle FStyle;
    QColor FColor;
    QColor FSavedColor;
    TMarkupLayout FLayout;
};

}  // namespace

QString EscapeMarkup(const QString &Text)
{
    QString Result = Text;
    return Result.replace(u'<', QStringLiteral("<<"));
}

std::optional<TColor> ParseMarkupColor(const QString &Value, const TMarkupOptions &Options)
{
    // With HexColors off, a "$" value goes on to the name and decimal checks like any other text.
    if (Options.HexColors && Value.startsWith(u'$'))
        return ReadHexColor(QStringView(Value).mid(1));
    for (const TNamedColor &Named : NamedColors) {
        if (Value == QStringView(Named.Name))
            return Named.Color;
    }
    return ReadDecimalColor(Value);
}

TFontMarkupMetrics::TFontMarkupMetrics(const QFont &Font, const QPaintDevice *Device)
    : FFont(Font), FDevice(Device)
{
}

int TFontMarkupMetrics::LineHeight() const
{
    // Every style uses the base font's height, so a bold or italic word never changes the line
    // pitch.
    return Metrics(BaseStyle()).height();
}

int TFontMarkupMetrics::TextWidth(const QString &Text, const TMarkupStyle &Style) const
{
    return Metrics(Style).horizontalAdvance(Text);
}

TMarkupStyle TFontMarkupMetrics::BaseStyle() const
{
    return {FFont.bold(), FFont.italic(), FFont.underline()};
}

QFont TFontMarkupMetrics::StyledFont(const TMarkupStyle &Style) const
{
    // Only attributes that differ from the base are set. A base font that is already bold
    // therefore keeps its own weight when the style stays bold, rather than being set to the
    // standard bold weight.
    const TMarkupStyle Base = BaseStyle();
    QFont Font = FFont;
    if (Style.Bold != Base.Bold)
        Font.setBold(Style.Bold);
    if (Style.Italic != Base.Italic)
        Font.setItalic(Style.Italic);
    if (Style.Underline != Base.Underline)
        Font.setUnderline(Style.Underline);
    return Font;
}

const QFontMetrics &TFontMarkupMetrics::Metrics(const TMarkupStyle &Style) const
{
    // Each of the eight style combinations has a slot indexed by its bits: bold 4, italic 2,
    // underline 1, so bold with underline uses slot 5. Slots are filled on first use and the array
    // never moves, so the returned reference stays valid as long as this object.
    std::optional<QFontMetrics> &Slot =
        FMetrics[(Style.Bold ? 4 : 0) + (Style.Italic ? 2 : 0) + (Style.Underline ? 1 : 0)];
    if (!Slot)
        Slot.emplace(StyledFont(Style), FDevice);
    return *Slot;
}

TMarkupLayout LayoutMarkup(const QString &Text, const QRect &Box, const TMarkupMetrics &Metrics,
                           const TMarkupStyle &Style, const QColor &Color, const TMarkupOptions &Options)
{
    return TMarkupLayouter(Box, Metrics, Style, Color, Options).Run(Text);
}

void DrawMarkupText(QPainter &Canvas, QRect &R, const QString &Text, const TMarkupOptions &Options)
{
    // The words are measured on the painter's own device, so the widths match what is drawn. The
    // layout wraps at R's right edge.
    const TFontMarkupMetrics Metrics(Canvas.font(), Canvas.device());
    const TMarkupLayout Layout =
        LayoutMarkup(Text, R, Metrics, Metrics.BaseStyle(), Canvas.pen().color(), Options);
    const int Right = R.left() + R.width();
    const int Bottom = R.top() + R.height();
    const QBrush Brush = Canvas.brush();
    for (const TMarkupWord &Word : Layout.Words) {
        // Right and Bottom are exclusive edges, and each word's box is cut to them. A word
        // starting at or past the right edge gets an empty box and is skipped.
        const int LineBottom = Word.Y + Layout.LineHeight;
        if (Word.Text.isEmpty() || (Options.WholeLines && LineBottom > Bottom))
            continue;
        const QRect Box(Word.X, Word.Y, std::min(Word.X + Word.Width, Right) - Word.X,
                        std::min(LineBottom, Bottom) - Word.Y);
        if (Box.isEmpty())
            continue;
        // Saving and restoring around each word undoes the clip, font and pen changes; this is
        // what leaves the painter as the caller had it.
        Canvas.save();
        if (Brush.style() != Qt::NoBrush)
            Canvas.fillRect(Box, Brush);
        // The word's box is intersected with any clip the caller already set, so the word stays
        // inside both.
        Canvas.setClipRect(Box, Canvas.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        Canvas.setFont(Metrics.StyledFont(Word.Style));
        Canvas.setPen(Word.Color);
        // The text is placed by its baseline: the line top plus the ascent from the word's own
        // styled metrics.
        Canvas.drawText(QPoint(Word.X, Word.Y + Metrics.Metrics(Word.Style).ascent()), Word.Text);
        Canvas.restore();
    }
    // R is overwritten with the layout extent. The extent ignores clipping and skipped lines, so
    // it can reach below the original box.
    R = Layout.Extent;
}

QRect PlaceHintRect(const QPoint &Point, const QSize &Size, int Flag)
{
    // Example: point (100, 100) with size 50 x 20 gives a top-left of (50, 80) for flag 3 and (75,
    // 90) for flag 5.
    QPoint TopLeft = Point;
    switch (Flag) {
    case 2:
        TopLeft.rx() -= Size.width();
        break;
    case 3:
        TopLeft -= QPoint(Size.width(), Size.height());
        break;
    case 4:
        TopLeft.ry() -= Size.height();
        break;
    case 5:
        TopLeft -= QPoint(Size.width() / 2, Size.height() / 2);
        break;
    default:
        break;
    }
    return QRect(TopLeft, Size);
}

QRect KeepRectInArea(const QRect &Rect, const QRect &Area)
{
    QRect Result = Rect;
    // Example: a rect 300 wide at x 900, in an area spanning x 0 to 1023, is moved to left 724. A
    // rect wider than the area ends with its left edge on the area's left, because that test runs
    // last.
    if (Result.right() > Area.right())
        Result.moveRight(Area.right());
    if (Result.bottom() > Area.bottom())
        Result.moveBottom(Area.bottom());
    if (Result.left() < Area.left())
        Result.moveLeft(Area.left());
    if (Result.top() < Area.top())
        Result.moveTop(Area.top());
    return Result;
}

THintWindowEx::THintWindowEx()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFont(QToolTip::font());
}

void THintWindowEx::SetCaption(const QString &Value)
{
    if (Value == FCaption)
        return;
    FCaption = Value;
    update();
}

void THintWindowEx::ActivateHint(const QRect &Rect, const QString &Caption)
{
    SetCaption(Caption);
    QRect Target = Rect.adjusted(0, 0, 0, 4);
    // With no screen under the top-left corner, the primary screen is used. The rect is used
    // unclamped only when there is no screen at all.
    const QScreen *Screen = QGuiApplication::screenAt(Target.topLeft());
    if (Screen == nullptr)
        Screen = QGuiApplication::primaryScreen();
    if (Screen != nullptr)
        Target = KeepRectInArea(Target, Screen->availableGeometry());
    setGeometry(Target);
    show();
}

QRect THintWindowEx::TextRect() const
{
    // One pixel of border and two of margin on every side.
    return rect().adjusted(3, 3, -3, -3);
}

void THintWindowEx::paintEvent(QPaintEvent *)
{
    QPainter Canvas(this);
    const QColor Background = ColorToQColor(clInfoBk);
    const QColor Text = ColorToQColor(clInfoText);
    // The whole rect is filled with the text colour and then the inner rect with the background,
    // which leaves a one-pixel border in the text colour.
    Canvas.fillRect(rect(), Text);
    Canvas.fillRect(rect().adjusted(1, 1, -1, -1), Background);
    // The brush is the background, so DrawMarkupText fills each word's box with the window's own
    // colour. The pen sets the colour the text starts in.
    Canvas.setBrush(Background);
    Canvas.setPen(Text);
    QRect Box = TextRect();
    DrawMarkupText(Canvas, Box, FCaption);
}

THint::THint(QObject *Owner)
    : QObject(Owner), FHint(std::make_unique<THintWindowEx>()), FTimer(new QTimer(this))
{
    // 3000 ms is only a starting value; ShowHint sets the interval for every hint.
    FTimer->setInterval(3000);
    connect(FTimer, &QTimer::timeout, this, [this] { TimerTick(); });
}

THint::~THint() = default;

void THint::ShowHint(const QPoint &htPoint, const QString &htCaption, int htFlag, unsigned htTime)
{
    // A hint that is already shown is hidden first, so its timer and flags start anew.
    if (FShowing)
        HideHint();
    const QRect Rect = CalcHintRect(htPoint, htCaption, htFlag);
    FCaption = htCaption;
    FHint->ActivateHint(Rect, FCaption);
    // QTimer takes an int, so display times above INT_MAX are cut to INT_MAX instead of wrapping
    // to a negative value.
    FTimer->setInterval(static_cast<int>(std::min<unsigned>(htTime, INT_MAX)));
    StartTimer();
    FShowing = true;
    // Clearing FUpdating drops an UpdateHint made for an earlier hint, so it cannot extend this
    // one.
    FUpdating = false;
}

void THint::HideHint()
{
    // When no hint is shown, this only stops the timer and clears the flags.
    if (FShowing)
        FHint->hide();
    FTimer->stop();
    FShowing = false;
    FUpdating = false;
}

void THint::SetCaption(const QString &Value)
{
    if (Value == FCaption)
        return;
    FCaption = Value;
    if (FShowing) {
        // Stopping and restarting the timer counts the display time anew from the new caption. The
        // window keeps its geometry, so a longer text is clipped to the old size.
        FTimer->stop();
        FHint->SetCaption(FCaption);
        StartTimer();
    }
}

QRect THint::CalcHintRect(const QPoint &htPoint, const QString &htCaption, int htFlag) const
{
    // The caption is laid out 300 pixels wide. The 200-pixel height does not limit the layout, and
    // the colour plays no part in measuring.
    const TFontMarkupMetrics Metrics(FHint->font(), FHint.get());
    const TMarkupLayout Layout = LayoutMarkup(htCaption, QRect(0, 0, HintTextWidth, 200), Metrics,
                                              Metrics.BaseStyle(), QColor());
    return PlaceHintRect(htPoint, Layout.Extent.size() + QSize(4, 4), htFlag);
}

void THint::StartTimer()
{
    // A display time of 0 keeps the hint until it is hidden.
    if (FTimer->interval() > 0)
        FTimer->start();
}

void THint::TimerTick()
{
    // The timer repeats, so a tick that finds FUpdating set only clears it, and the hint stays
    // until the next tick. Example: with a 3000 ms interval and UpdateHint at 1000 ms, the tick at
    // 3000 ms keeps the hint and the tick at 6000 ms hides it.
    if (FUpdating)
        FUpdating = false;
    else
        HideHint();
}
