/*
 * Draws a single-line hyper-text caption with inline style, colour, link and image tags, and
 * reports which link lies under a point. LayoutHyperText uses Tokens to turn the caption into
 * pieces placed from an origin, each carrying its font, colour and optional jump number.
 * THyperLabel::TextLayout shifts those pieces by the alignment, vertical layout and frame margin.
 * DrawText serves painting, measuring and hit testing from that one layout, and the mouse handlers
 * use its hit test to set the hand cursor and raise OnJump with the link's number. Each setter
 * repaints only when its value changes.
 */
#include "library/HyperLabel.h"

#include "library/ImageList.h"
#include "library/Utils.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// This is the line width passed to the style when the single border is drawn, so ClientRect and
// the frame agree.
constexpr int BorderWidth = 2;

struct TToken {
    bool Tag = false;
    QString Text;
};

// The caption cut into plain runs and tag contents.
QVector<TToken> Tokens(const QString &Text)
{
    // Example: "a<B>b" gives plain "a", tag "B" and plain "b". A "<" with no ">" after it ends the
    // scan, and the rest, "<" included, becomes plain text; there is no escape for "<".
    QVector<TToken> Result;
    qsizetype Pos = 0;
    while (Pos < Text.size()) {
        const qsizetype Open = Text.indexOf(u'<', Pos);
        if (Open < 0)
            break;
        const qsizetype Close = Text.indexOf(u'>', Open + 1);
        if (Close < 0)
            break;
        if (Open > Pos)
            Result.append({false, Text.mid(Pos, Open - Pos)});
        Result.append({true, Text.mid(Open + 1, Close - Open - 1)});
        Pos = Close + 1;
    }
    if (Pos < Text.size())
        Result.append({false, Text.mid(Pos)});
    return Result;
}

// The number of a "J" or "L" tag; none when it does not fit an integer.
std::optional<int> TagNumber(const QString &Rest)
{
    bool Ok = false;
    const int Value = CleanIntStr(Rest).toInt(&Ok);
    return Ok ? std::optional<int>(Value) : std::nullopt;
}

// The colour of a "C" tag; none when it does not fit 32 bits.
std::optional<QColor> TagColor(const QString &Rest)
{
    bool Ok = false;
    const uint Value = CleanHexStr(Rest).toUInt(&Ok, 16);
    return Ok ? std::optional<QColor>(ColorToQColor(static_cast<TColor>(Value))) : std::nullopt;
}

struct TStyle {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
};

TStyle StyleOf(const QFont &Font)
{
    return {Font.bold(), Font.italic(), Font.underline(), Font.strikeOut()};
}

QFont Styled(QFont Font, const TStyle &Style)
{
    // Every attribute is set, so the style replaces the base font's own values; StyleOf seeded the
    // style from that font.
    Font.setBold(Style.Bold);
    Font.setItalic(Style.Italic);
    Font.setUnderline(Style.Underline);
    Font.setStrikeOut(Style.StrikeOut);
    return Font;
}

}  // namespace

THyperLayout LayoutHyperText(const QString &Text, const QPoint &Origin, const QFont &Font, const QColor &Color,
                             int ImageWidth)
{
    THyperLayout Result;
    // Everything goes on one line at Origin's y. There is no wrapping and no line-break tag, so
    // Extent is always one line high.
    Result.LineHeight = QFontMetrics(Font).height();
    int X = Origin.x();
    const int Y = Origin.y();

    TStyle Style = StyleOf(Font);
    TStyle SavedStyle = Style;
    QColor Current = Color;
    QColor Saved = Color;
    bool InLink = false;
    std::optional<int> Jump;

    // Each piece is as tall as the line and takes the colour and link state current when it is
    // appended. Pieces outside a link never carry a jump number.
    auto Append = [&](THyperPiece Piece, int Width) {
        Piece.Rect = QRect(X, Y, Width, Result.LineHeight);
        Piece.Color = Current;
        Piece.Link = InLink;
        Piece.Jump = InLink ? Jump : std::nullopt;
        Result.Pieces.append(Piece);
        X += Width;
    };

    for (const TToken &Token : Tokens(Text)) {
        if (!Token.Tag) {
            THyperPiece Piece;
            Piece.Text = Token.Text;
            Piece.Font = Styled(Font, Style);
            Append(Piece, QFontMetrics(Piece.Font).horizontalAdvance(Token.Text));
            continue;
        }
        // Tags are compared as written, with no trimming or case folding, so "<b>" does nothing.
        const QString &Tag = Token.Text;
        // A "J" tag saves colour and style, then sets blue with underline only. Saved is the same
        // slot a "C" tag uses, so a "C" inside a link makes "/J" restore the link blue. A "J"
        // whose number cannot be read still styles the link, but its pieces carry no jump and
        // cannot be clicked.
        if (Tag.startsWith(u'J')) {
            InLink = true;
            Jump = TagNumber(Tag.mid(1));
            Saved = Current;
            SavedStyle = Style;
            Current = ColorToQColor(clBlue);
            Style = {false, false, true, false};
        } else if (Tag == u"/J") {
            if (InLink) {
                InLink = false;
                Jump.reset();
                Current = Saved;
                Style = SavedStyle;
            }
        } else if (Tag.startsWith(u'C')) {
            // Saved is set even when the value cannot be read, so a following "/C" then keeps the
            // current colour.
            Saved = Current;
            if (const auto Value = TagColor(Tag.mid(1)))
                Current = *Value;
        } else if (Tag == u"/C") {
            Current = Saved;
        } else if (Tag == u"B" || Tag == u"/B") {
            Style.Bold = Tag == u"B";
        } else if (Tag == u"I" || Tag == u"/I") {
            Style.Italic = Tag == u"I";
        } else if (Tag == u"U" || Tag == u"/U") {
            Style.Underline = Tag == u"U";
        } else if (Tag.startsWith(u'L') && ImageWidth >= 0) {
            THyperPiece Piece;
            Piece.Image = TagNumber(Tag.mid(1)).value_or(-1);
            Append(Piece, ImageWidth);
        }
    }
    Result.Extent = QRect(Origin.x(), Y, X - Origin.x(), Result.LineHeight);
    return Result;
}

QString HyperPlainText(const QString &Text)
{
    QString Result;
    for (const TToken &Token : Tokens(Text)) {
        // Example: "Press <B>OK<L3>" gives "Press OK[PICTURE: 3]". The L tag's rest is copied as
        // written and not read as a number.
        if (!Token.Tag)
            Result += Token.Text;
        else if (Token.Text.startsWith(u'L'))
            Result += QStringLiteral("[PICTURE: ") + Token.Text.mid(1) + u']';
    }
    return Result;
}

THyperLabel::THyperLabel(QWidget *Parent) : QWidget(Parent)
{
    // DrawText fills the whole widget with FColor first, so Qt need not clear the background.
    // Mouse tracking lets mouseMoveEvent set the cursor without a button held.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::TabFocus);
    resize(65, 65);
}

void THyperLabel::SetCaption(const QString &Value)
{
    if (Value == FCaption)
        return;
    FCaption = Value;
    update();
}

void THyperLabel::SetAlignment(TAlignment Value)
{
    if (Value == FAlignment)
        return;
    FAlignment = Value;
    update();
}

void THyperLabel::SetBorderStyle(TBorderStyle Value)
{
    if (Value == FBorderStyle)
        return;
    FBorderStyle = Value;
    update();
}

void THyperLabel::SetFrame(int Value)
{
    if (Value == FFrame)
        return;
    FFrame = Value;
    update();
}

void THyperLabel::SetLayout(TTextLayout Value)
{
    if (Value == FLayout)
        return;
    FLayout = Value;
    update();
}

void THyperLabel::SetImageList(TImageList *Value)
{
    if (Value == FImageList)
        return;
    FImageList = Value;
    if (Value)
        connect(Value, &QObject::destroyed, this, [this] { update(); });
    update();
}

void THyperLabel::SetColor(TColor Value)
{
    if (Value == FColor)
        return;
    FColor = Value;
    update();
}

void THyperLabel::SetFontColor(TColor Value)
{
    if (Value == FFontColor)
        return;
    FFontColor = Value;
    update();
}

QRect THyperLabel::ClientRect() const
{
    // A single border takes BorderWidth pixels from each side. FFrame is a further margin that
    // TextLayout applies inside this rect.
    const int Border = FBorderStyle == bsSingle ? BorderWidth : 0;
    return rect().adjusted(Border, Border, -Border, -Border);
}

QColor THyperLabel::TextColor() const
{
    return ColorToQColor(FFontColor);
}

THyperLayout THyperLabel::TextLayout() const
{
    const int ImageWidth = FImageList ? FImageList->Width() : -1;
    THyperLayout Result = LayoutHyperText(FCaption, QPoint(0, 0), font(), TextColor(), ImageWidth);
    const QRect Client = ClientRect();
    const int W = Result.Extent.width();
    const int LH = Result.LineHeight;
    // Example: with a client 100 wide, FFrame 2 and text 40 wide, the text starts at 2 when
    // left-aligned, 58 when right-aligned and (100 - 4 - 40) / 2 + 2 = 30 when centred. The
    // vertical start is worked out the same way from the line height.
    int X0 = FFrame;
    if (FAlignment == taRightJustify)
        X0 = Client.width() - FFrame - W;
    else if (FAlignment == taCenter)
        X0 = (Client.width() - 2 * FFrame - W) / 2 + FFrame;
    int Y0 = FFrame;
    if (FLayout == tlCenter)
        Y0 = (Client.height() - 2 * FFrame - LH) / 2 + FFrame;
    else if (FLayout == tlBottom)
        Y0 = Client.height() - FFrame - LH;
    const QPoint Offset = Client.topLeft() + QPoint(X0, Y0);
    for (THyperPiece &Piece : Result.Pieces)
        Piece.Rect.translate(Offset);
    Result.Extent.translate(Offset);
    return Result;
}

// Flag selects the job. 0 paints the background, border and caption; 1 returns the caption's
// extent unplaced at (0, 0); 2 puts the jump number found under (XPos, YPos) into JumpFlag and
// JumpInfo. Only painting uses Canvas.
QRect THyperLabel::DrawText(int Flag, bool &JumpFlag, int &JumpInfo, int XPos, int YPos, QPainter *Canvas) const
{
    JumpFlag = false;
    JumpInfo = -1;
    if (Flag == 0 && Canvas) {
        Canvas->fillRect(rect(), ColorToQColor(FColor));
        if (FBorderStyle == bsSingle) {
            QStyleOptionFrame Option;
            Option.initFrom(this);
            Option.lineWidth = BorderWidth;
            Option.state |= QStyle::State_Sunken;
            style()->drawPrimitive(QStyle::PE_Frame, &Option, Canvas, this);
        }
    }
    // With an empty caption, every flag returns the client rect less the frame margin, and a hit
    // test finds no link. For flag 0 the background has already been painted.
    if (FCaption.isEmpty())
        return ClientRect().adjusted(FFrame, FFrame, -FFrame, -FFrame);

    if (Flag == 1) {
        const int ImageWidth = FImageList ? FImageList->Width() : -1;
        return LayoutHyperText(FCaption, QPoint(0, 0), font(), TextColor(), ImageWidth).Extent;
    }
    const THyperLayout Layout = TextLayout();
    for (const THyperPiece &Piece : Layout.Pieces) {
        if (Flag == 2) {
            // The first linked piece containing the point wins. The placed extent is returned
            // whether or not a link is found.
            if (Piece.Jump && Piece.Rect.contains(XPos, YPos)) {
                JumpFlag = true;
                JumpInfo = *Piece.Jump;
                return Layout.Extent;
            }
            continue;
        }
        if (!Canvas)
            continue;
        if (Piece.Image >= 0) {
            if (FImageList) {
                const int Top = Piece.Rect.top() + (Layout.LineHeight - FImageList->Height()) / 2;
                FImageList->Draw(*Canvas, Piece.Rect.left(), Top, Piece.Image, true);
            }
        } else if (Piece.Text.size() > 0) {
            Canvas->setFont(Piece.Font);
            Canvas->setPen(Piece.Color);
            Canvas->drawText(QPoint(Piece.Rect.left(), Piece.Rect.top() + QFontMetrics(Piece.Font).ascent()),
                             Piece.Text);
        }
    }
    return Layout.Extent;
}

void THyperLabel::CopyText() const
{
    // An empty caption leaves the clipboard unchanged.
    if (!FCaption.isEmpty())
        QApplication::clipboard()->setText(HyperPlainText(FCaption));
}

void THyperLabel::paintEvent(QPaintEvent *)
{
    QPainter Canvas(this);
    bool JumpFlag = false;
    int JumpInfo = -1;
    DrawText(0, JumpFlag, JumpInfo, -1, -1, &Canvas);
}

void THyperLabel::mousePressEvent(QMouseEvent *Event)
{
    bool JumpFlag = false;
    int JumpInfo = -1;
    const QPoint Point = Event->position().toPoint();
    DrawText(2, JumpFlag, JumpInfo, Point.x(), Point.y());
    // OnJump may delete the label. The guarded pointer detects that, and the base handler is then
    // not called on a destroyed widget.
    QPointer<THyperLabel> Self(this);
    if (JumpFlag && OnJump)
        OnJump(this, JumpInfo);
    if (Self)
        QWidget::mousePressEvent(Event);
}

void THyperLabel::mouseMoveEvent(QMouseEvent *Event)
{
    bool JumpFlag = false;
    int JumpInfo = -1;
    const QPoint Point = Event->position().toPoint();
    DrawText(2, JumpFlag, JumpInfo, Point.x(), Point.y());
    // The hand cursor shows only over link pieces that carry a jump number, which are the pieces a
    // press acts on.
    if (JumpFlag)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    QWidget::mouseMoveEvent(Event);
}

void THyperLabel::changeEvent(QEvent *Event)
{
    // A font change alters the layout and a palette change the style-drawn border, so both trigger
    // a repaint.
    if (Event->type() == QEvent::FontChange || Event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(Event);
}
