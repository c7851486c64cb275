/*
 * Draws the sixteen images of the editor tool bar with QPainter on a 24-pixel square, and wraps
 * each in an icon that prefers the desktop theme's image with the matching name. DrawEditToolImage
 * clears the image and picks one drawing routine for each TEditImage. Several routines share
 * helpers: DrawPage draws a sheet with a folded corner, DrawTextLines draws rows of thin rules,
 * DrawTurnArrow draws undo and redo as mirror images, DrawLetter draws the three style letters and
 * DrawAlignment draws the three alignments. Many coordinates end in .5, so an antialiased 1-pixel
 * pen is centred on a pixel and stays sharp.
 */
#include "app/editor/EditImages.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>

namespace {

// The image's side length in pixels. It is also the mirror axis in DrawTurnArrow and the box used
// for centring in DrawLetter and DrawAlignment.
constexpr int Size = 24;

const QColor Ink(0x30, 0x30, 0x30);
const QColor Paper(0xFF, 0xFF, 0xFF);
const QColor PaperEdge(0x70, 0x70, 0x70);
const QColor Folder(0xE8, 0xB8, 0x40);
const QColor FolderEdge(0x9A, 0x70, 0x10);
const QColor Accent(0x2F, 0x6F, 0xC0);
const QColor Metal(0xA8, 0xA8, 0xA8);
const QColor Board(0xA0, 0x70, 0x40);

// The freedesktop names of the images; the bullet list has no standard
// name, so the one most themes use is asked for.
constexpr std::array<const char *, eiCount> ThemeNames = {
    "document-new",        "document-open",         "document-save",        "document-print",
    "edit-cut",            "edit-copy",             "edit-paste",           "edit-undo",
    "edit-redo",           "format-text-bold",      "format-text-italic",   "format-text-underline",
    "format-justify-left", "format-justify-center", "format-justify-right", "format-list-unordered"};

// The outline runs clockwise and cuts Fold pixels off the top-right corner. For R(5.5, 2.5, 13,
// 19) the right edge is 18.5, so the cut runs from (13.5, 2.5) to (18.5, 7.5); the two lines after
// the path draw the fold's inner edges.
void DrawPage(QPainter &P, const QRectF &R)
{
    const qreal Fold = 5;
    QPainterPath Page;
    Page.moveTo(R.left(), R.top());
    Page.lineTo(R.right() - Fold, R.top());
    Page.lineTo(R.right(), R.top() + Fold);
    Page.lineTo(R.right(), R.bottom());
    Page.lineTo(R.left(), R.bottom());
    Page.closeSubpath();
    P.setPen(QPen(PaperEdge, 1));
    P.setBrush(Paper);
    P.drawPath(Page);
    P.drawLine(QPointF(R.right() - Fold, R.top()), QPointF(R.right() - Fold, R.top() + Fold));
    P.drawLine(QPointF(R.right() - Fold, R.top() + Fold), QPointF(R.right(), R.top() + Fold));
}

void DrawTextLines(QPainter &P, qreal Left, qreal Right, qreal Top, int Count)
{
    P.setPen(QPen(Metal, 1));
    for (int I = 0; I < Count; ++I)
        P.drawLine(QPointF(Left, Top + I * 3), QPointF(Right, Top + I * 3));
}

void DrawNew(QPainter &P)
{
    // The filled circle is drawn after the page, so it covers the page's lower-right corner.
    DrawPage(P, QRectF(5.5, 2.5, 13, 19));
    P.setPen(Qt::NoPen);
    P.setBrush(QColor(0xF0, 0xC0, 0x20));
    P.drawEllipse(QPointF(17.5, 17.5), 4, 4);
}

void DrawOpen(QPainter &P)
{
    P.setPen(QPen(FolderEdge, 1));
    // The back and the tab are filled slightly darker than the front flap. The flap is a slanted
    // quadrilateral drawn last, so it overlaps both.
    P.setBrush(Folder.darker(110));
    P.drawRect(QRectF(2.5, 6.5, 17, 13));
    P.drawRect(QRectF(2.5, 4.5, 7, 2));
    QPainterPath Flap;
    Flap.moveTo(5.5, 10.5);
    Flap.lineTo(21.5, 10.5);
    Flap.lineTo(18.5, 19.5);
    Flap.lineTo(2.5, 19.5);
    Flap.closeSubpath();
    P.setBrush(Folder);
    P.drawPath(Flap);
}

void DrawSave(QPainter &P)
{
    // A rounded body, then a paper rectangle on the top edge and a metal one on the bottom edge. A
    // small ink bar is drawn on the metal one without an outline.
    P.setPen(QPen(Accent.darker(140), 1));
    P.setBrush(Accent);
    P.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 2, 2);
    P.setBrush(Paper);
    P.drawRect(QRectF(6.5, 3.5, 11, 7));
    P.setBrush(Metal);
    P.drawRect(QRectF(7.5, 14.5, 9, 6));
    P.setPen(Qt::NoPen);
    P.setBrush(Ink);
    P.drawRect(QRectF(13, 15.5, 2, 4));
}

void DrawPrint(QPainter &P)
{
    // The small page is drawn first, so the printer body covers its lower part. The sheet below
    // the body carries two rules, and a small dot sits at the right of the body.
    DrawPage(P, QRectF(7.5, 2.5, 9, 8));
    P.setPen(QPen(Ink, 1));
    P.setBrush(Metal);
    P.drawRoundedRect(QRectF(2.5, 9.5, 19, 8), 2, 2);
    P.setBrush(Paper);
    P.drawRect(QRectF(6.5, 14.5, 11, 7));
    DrawTextLines(P, 8, 16, 17, 2);
    P.setPen(Qt::NoPen);
    P.setBrush(QColor(0x40, 0xB0, 0x40));
    P.drawEllipse(QPointF(18.5, 12), 1, 1);
}

void DrawCut(QPainter &P)
{
    // The blades are crossed lines with round caps. Their lower ends stop above two unfilled rings
    // drawn with a 2-pixel pen.
    P.setPen(QPen(Metal.darker(130), 2, Qt::SolidLine, Qt::RoundCap));
    P.drawLine(QPointF(8, 3), QPointF(15, 15));
    P.drawLine(QPointF(16, 3), QPointF(9, 15));
    P.setPen(QPen(Accent, 2));
    P.setBrush(Qt::NoBrush);
    P.drawEllipse(QPointF(7.5, 18), 3, 3);
    P.drawEllipse(QPointF(16.5, 18), 3, 3);
}

void DrawCopy(QPainter &P)
{
    // The second page is offset 6 pixels right and 5 pixels down and drawn last, so it covers part
    // of the first.
    DrawPage(P, QRectF(3.5, 2.5, 11, 14));
    DrawTextLines(P, 5.5, 10.5, 6.5, 3);
    DrawPage(P, QRectF(9.5, 7.5, 11, 14));
    DrawTextLines(P, 11.5, 16.5, 11.5, 3);
}

void DrawPaste(QPainter &P)
{
    P.setPen(QPen(Board.darker(140), 1));
    P.setBrush(Board);
    // Board, then the clip over its top edge, then a page with three rules over its lower right.
    P.drawRoundedRect(QRectF(3.5, 4.5, 14, 17), 1.5, 1.5);
    P.setBrush(Metal);
    P.drawRoundedRect(QRectF(7.5, 2.5, 6, 4), 1, 1);
    DrawPage(P, QRectF(10.5, 9.5, 10, 12));
    DrawTextLines(P, 12.5, 16.5, 13.5, 3);
}

void DrawTurnArrow(QPainter &P, bool Back)
{
    // save and restore keep the mirroring off P after this call. For redo, translate(Size, 0)
    // followed by scale(-1, 1) maps x to 24 − x, so the arrowhead's point at x 3 lands at x 21.
    P.save();
    if (!Back) {
        P.translate(Size, 0);
        P.scale(-1, 1);
    }
    QPainterPath Arc;
    // The arc starts near the arrowhead at (7, 9), bends round the right side and ends at (12,
    // 19). The head is a filled triangle drawn over the arc's start.
    Arc.moveTo(7, 9);
    Arc.cubicTo(12, 4, 21, 6, 20, 13);
    Arc.cubicTo(19.5, 17, 16, 19, 12, 19);
    P.setPen(QPen(Accent, 2.5, Qt::SolidLine, Qt::RoundCap));
    P.setBrush(Qt::NoBrush);
    P.drawPath(Arc);
    QPainterPath Head;
    Head.moveTo(3, 11);
    Head.lineTo(5, 3);
    Head.lineTo(11, 9);
    Head.closeSubpath();
    P.setPen(Qt::NoPen);
    P.setBrush(Accent);
    P.drawPath(Head);
    P.restore();
}

void DrawLetter(QPainter &P, const QString &Letter, bool Bold, bool Italic, bool Underline)
{
    // A 17-pixel font of the named family is requested. When Underline is set, the text box moves
    // up 2 pixels so the rule at y 20.5 stays below the letter.
    QFont Font(QStringLiteral("DejaVu Serif"));
    Font.setPixelSize(17);
    Font.setBold(Bold);
    Font.setItalic(Italic);
    P.setFont(Font);
    P.setPen(Ink);
    P.drawText(QRect(0, Underline ? -2 : 0, Size, Size), Qt::AlignCenter, Letter);
    if (Underline) {
        P.setPen(QPen(Accent, 2));
        P.drawLine(QPointF(6, 20.5), QPointF(18, 20.5));
    }
}

void DrawAlignment(QPainter &P, Qt::Alignment Align)
{
    // Five rules of these widths, 3.5 pixels apart from y 5. A rule of width 11 starts at x 4 when
    // left-aligned, at (24 − 11) / 2 = 6.5 when centred and at 24 − 4 − 11 = 9 when right-aligned.
    const std::array<int, 5> Widths = {16, 11, 16, 9, 14};
    P.setPen(QPen(Ink, 2));
    for (std::size_t I = 0; I < Widths.size(); ++I) {
        const qreal Y = 5 + 3.5 * static_cast<qreal>(I);
        const qreal W = Widths[I];
        qreal Left = 4;
        if (Align == Qt::AlignHCenter)
            Left = (Size - W) / 2;
        else if (Align == Qt::AlignRight)
            Left = Size - 4 - W;
        P.drawLine(QPointF(Left, Y), QPointF(Left + W, Y));
    }
}

void DrawBullets(QPainter &P)
{
    for (int I = 0; I < 3; ++I) {
        // Rows at y 6, 12 and 18, each with a dot at x 5.5 and a rule from x 10 to 20.
        const qreal Y = 6 + 6 * I;
        P.setPen(Qt::NoPen);
        P.setBrush(Accent);
        P.drawEllipse(QPointF(5.5, Y), 2, 2);
        P.setPen(QPen(Ink, 2));
        P.drawLine(QPointF(10, Y), QPointF(20, Y));
    }
}

}  // namespace

QImage DrawEditToolImage(TEditImage Image)
{
    QImage Result(Size, Size, QImage::Format_ARGB32_Premultiplied);
    // A newly constructed QImage has uninitialised pixels, so the fill gives every drawing a
    // transparent background.
    Result.fill(Qt::transparent);
    QPainter P(&Result);
    P.setRenderHint(QPainter::Antialiasing);
    switch (Image) {
    case eiNew: DrawNew(P); break;
    case eiOpen: DrawOpen(P); break;
    case eiSave: DrawSave(P); break;
    case eiPrint: DrawPrint(P); break;
    case eiCut: DrawCut(P); break;
    case eiCopy: DrawCopy(P); break;
    case eiPaste: DrawPaste(P); break;
    case eiUndo: DrawTurnArrow(P, true); break;
    case eiRedo: DrawTurnArrow(P, false); break;
    case eiBold: DrawLetter(P, QStringLiteral("F"), true, false, false); break;
    case eiItalic: DrawLetter(P, QStringLiteral("K"), false, true, false); break;
    case eiUnderline: DrawLetter(P, QStringLiteral("U"), false, false, true); break;
    case eiAlignLeft: DrawAlignment(P, Qt::AlignLeft); break;
    case eiAlignCenter: DrawAlignment(P, Qt::AlignHCenter); break;
    case eiAlignRight: DrawAlignment(P, Qt::AlignRight); break;
    case eiBullets: DrawBullets(P); break;
    // eiCount has no drawing, so the image stays fully transparent.
    case eiCount: break;
    }
    return Result;
}

QIcon EditToolIcon(TEditImage Image)
{
    // The fallback image is drawn on every call and is used only when the theme has no icon of
    // that name.
    return QIcon::fromTheme(QString::fromLatin1(ThemeNames[Image]),
                            QIcon(QPixmap::fromImage(DrawEditToolImage(Image))));
}
