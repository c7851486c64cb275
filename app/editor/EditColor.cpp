/*
 * Builds the font colour control: a swatch (FontColor) showing FColor beside a narrow drop-down
 * button, and an owner-drawn popup list of colours given as text. FontColorOfItem parses those
 * texts both when list items are drawn and when one is picked, which reports the colour through
 * OnListPick; a click on the swatch reports through OnSwatchClick instead. SetColor only stores
 * the colour and repaints the swatch.
 */
#include "app/editor/EditColor.h"

#include "library/GraphicButton.h"
#include "library/PaintTable.h"
#include "library/PopupControl.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

constexpr TColor ListBackground = 0xFFFFFF;
constexpr TColor ListHighlight = 0xDE975C;

// The arrow of the drop-down button on the glyphs' transparent magenta.
QImage DropDownGlyph()
{
    QImage Glyph(7, 4, QImage::Format_RGB32);
    Glyph.fill(QColor(0xFF, 0x00, 0xFF));
    QPainter Painter(&Glyph);
    Painter.setPen(Qt::black);
    // Each row is two pixels shorter than the one above, 7, 5, 3 and 1 wide, giving a downward
    // arrow.
    for (int Row = 0; Row < 4; ++Row)
        Painter.drawLine(Row, Row, 6 - Row, Row);
    return Glyph;
}

}  // namespace

QStringList FontColorItems()
{
    // Each text is a "$" followed by hexadecimal digits, the form FontColorOfItem reads.
    return {QStringLiteral("$00000000"), QStringLiteral("$000000FF"), QStringLiteral("$00008000"),
            QStringLiteral("$00FF0000"), QStringLiteral("$0000FFFF"), QStringLiteral("$00FF00FF"),
            QStringLiteral("$000080FF"), QStringLiteral("$00FF8000"), QStringLiteral("$00C08000"),
            QStringLiteral("$00C080FF"), QStringLiteral("$00C0C0C0"), QStringLiteral("$00808080"),
            QStringLiteral("$0000FF00"), QStringLiteral("$00FFFF80")};
}

TColor FontColorOfItem(const QString &Text)
{
    bool Ok = false;
    // A leading "$" means hexadecimal, anything else decimal; "$10" and "16" both give 16, and
    // text that does not parse gives clBlack.
    const qlonglong Value = Text.startsWith(u'$') ? Text.mid(1).toLongLong(&Ok, 16) : Text.toLongLong(&Ok, 10);
    return Ok ? static_cast<TColor>(Value) : clBlack;
}

TFontColorPanel::TFontColorPanel(QWidget *Parent)
    : QWidget(Parent)
    , FontColor(new TPaintTable(this))
    , FontColorButton(new TGraphicButton(this))
    , PopupControl1(new TPopupControl(this))
{
    setObjectName(QStringLiteral("Panel1"));
    FontColor->setObjectName(QStringLiteral("FontColor"));
    FontColorButton->setObjectName(QStringLiteral("FontColorButton"));
    PopupControl1->setObjectName(QStringLiteral("PopupControl1"));
    setToolTip(QStringLiteral("Schriftfarbe"));

    auto *Layout = new QHBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    Layout->addWidget(FontColor);
    Layout->addWidget(FontColorButton);
    FontColor->setFixedWidth(32);
    FontColorButton->setFixedWidth(10);
    FontColorButton->SetGlyph(DropDownGlyph());
    FontColor->OnPaint = [this](TObject *) { FontColorPaint(); };
    // Swatch and button share FontColorClick, which tells them apart by Sender.
    FontColor->OnClick = [this](TObject *Sender) { FontColorClick(Sender); };
    FontColorButton->OnClick = [this](TObject *Sender) { FontColorClick(Sender); };

    PopupControl1->SetOwnerDraw(true);
    PopupControl1->SetFont(QFont(QStringLiteral("Tahoma"), 8));
    PopupControl1->SetItemHeight(17);
    TStringList &Items = PopupControl1->Items();
    Items.BeginUpdate();
    for (const QString &Item : FontColorItems())
        Items.Add(Item);
    Items.EndUpdate();
    PopupControl1->OnDrawItem = [this](TObject *, int Index, const QRect &Rect) { FontColorDrawList(Index, Rect); };
    // The picked row's text is turned back into a colour for OnListPick; nothing is reported while
    // OnListPick is unset.
    PopupControl1->OnChange = [this](TObject *) {
        if (OnListPick)
            OnListPick(FontColorOfItem(PopupControl1->Items().Strings(PopupControl1->ItemIndex())));
    };
}

void TFontColorPanel::SetColor(TColor Value)
{
    FColor = Value;
    // Only the swatch is repainted; no callback is raised.
    FontColor->update();
}

void TFontColorPanel::ShowColorList()
{
    // The list opens right under the panel, in global coordinates, as wide as the panel.
    const QPoint BottomLeft = mapToGlobal(QPoint(0, height()));
    PopupControl1->Show(BottomLeft.x(), BottomLeft.y(), width(), 500, nullptr, false, 0);
}

void TFontColorPanel::FontColorClick(TObject *Sender)
{
    // An open list is hidden first, so a swatch click closes it and a button click opens it
    // afresh.
    if (PopupControl1->Showing())
        PopupControl1->Hide();
    if (Sender == FontColorButton)
        ShowColorList();
    else if (OnSwatchClick)
        OnSwatchClick(this);
}

void TFontColorPanel::FontColorPaint()
{
    QPainter *Canvas = FontColor->Canvas();
    const QRect Client = FontColor->rect();
    Canvas->fillRect(Client, ColorToQColor(FontColor->Color()));
    // The table's own colour forms a 4-pixel frame around FColor; the corner points are inclusive,
    // so a 32 by 20 swatch gets an inner rectangle of 24 by 12.
    Canvas->fillRect(QRect(QPoint(4, 4), QPoint(Client.width() - 5, Client.height() - 5)), ColorToQColor(FColor));
}

void TFontColorPanel::FontColorDrawList(int Index, const QRect &Rect)
{
    QPainter *Canvas = PopupControl1->PopupList()->Canvas();
    // The current item gets the highlight colour around its colour sample, the others the
    // background; the sample is inset 3 pixels on each side.
    const bool Current = Index == PopupControl1->ItemIndex();
    Canvas->fillRect(Rect, ColorToQColor(Current ? ListHighlight : ListBackground));
    Canvas->fillRect(Rect.adjusted(3, 3, -3, -3),
                     ColorToQColor(FontColorOfItem(PopupControl1->Items().Strings(Index))));
}
