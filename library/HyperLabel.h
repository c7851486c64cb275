#pragma once

#include "library/ImageList.h"
#include "platform/core/Classes.h"
#include "platform/core/Colors.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

#include <functional>
#include <optional>

class QPainter;

// Link text: one line of plain text and tags in "<" and ">", no wrapping and
// no escape for "<". A tag runs from a "<" to the first ">" after it and is
// taken exactly as written (letter case counts); a "<" with no ">" after it
// is plain text. The tags:
//   "J<number>"    starts link <number> (digits and a leading sign; empty
//                  is 0): blue and exactly underlined; "/J" ends it and
//                  brings back the colour and style from before it;
//   "C<BBGGRR>"    sets the colour from hexadecimal digits ($00BBGGRR);
//                  "/C" brings back the colour it replaced (one colour is
//                  remembered for "J" and "C" together);
//   "B", "I", "U"  add bold, italic, underline; "/B", "/I", "/U" remove
//                  them;
//   "L<number>"    draws that image of the label's image list (nothing
//                  without one);
// anything else is ignored. A number that does not fit an integer never
// fails: such a link draws as a link but jumps nowhere, and such a colour
// leaves the colour as it was.

// One piece of laid-out link text: a run of text or an image.
struct THyperPiece {
    QRect Rect;
    QString Text;
    // The image number of an image piece; -1 for text.
    int Image = -1;
    QFont Font;
    QColor Color;
    // Inside a link; Jump is its number when that could be read.
    bool Link = false;
    std::optional<int> Jump;
};

struct THyperLayout {
    QVector<THyperPiece> Pieces;
    int LineHeight = 0;
    // From the start point to the pen's end, one line high.
    QRect Extent;
};

// Lays Text out in one line from Origin, starting in Font and Color; images
// take ImageWidth each. A negative ImageWidth stands for no image list:
// image tags are then ignored.
THyperLayout LayoutHyperText(const QString &Text, const QPoint &Origin, const QFont &Font, const QColor &Color,
                             int ImageWidth);

// Text without its tags, each image tag "L<rest>" written as
// "[PICTURE: <rest>]".
QString HyperPlainText(const QString &Text);

// A one-line label of link text. A click on a link raises OnJump with the
// link's number; the pointer is a hand over links. Painting and the hit
// test of the mouse share one layout, made from the label's font each time.
class THyperLabel : public QWidget, public TObject {
    Q_OBJECT

public:
    enum TAlignment { taLeftJustify, taRightJustify, taCenter };
    enum TTextLayout { tlTop, tlCenter, tlBottom };
    enum TBorderStyle { bsNone, bsSingle };
    using TJumpEvent = std::function<void(TObject *Sender, int JumpInfo)>;

    explicit THyperLabel(QWidget *Parent = nullptr);

    TJumpEvent OnJump;

    QString Caption() const { return FCaption; }
    void SetCaption(const QString &Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    // The margin inside the client area, in pixels.
    int Frame() const { return FFrame; }
    void SetFrame(int Value);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout Value);
    // Not owned; forgotten when it is destroyed.
    TImageList *ImageList() const { return FImageList; }
    void SetImageList(TImageList *Value);
    // The background, clInfoBk at first.
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    // The colour text starts in, clInfoText at first.
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor Value);

    // The caption laid out where the label draws it, in client coordinates.
    THyperLayout TextLayout() const;

    // Flag 0 paints on Canvas (nothing without one), 1 measures from (0, 0),
    // 2 tests the point (XPos, YPos): JumpFlag and JumpInfo tell the link
    // hit, else false and -1. The extent of the text is the result.
    QRect DrawText(int Flag, bool &JumpFlag, int &JumpInfo, int XPos, int YPos, QPainter *Canvas = nullptr) const;

    // Puts the caption without its tags on the clipboard (see
    // HyperPlainText); an empty caption leaves the clipboard alone.
    void CopyText() const;

protected:
    void paintEvent(QPaintEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
    void changeEvent(QEvent *Event) override;

private:
    // The client area less the border.
    QRect ClientRect() const;
    QColor TextColor() const;

    QString FCaption;
    TAlignment FAlignment = taLeftJustify;
    TBorderStyle FBorderStyle = bsNone;
    int FFrame = 0;
    TTextLayout FLayout = tlTop;
    QPointer<TImageList> FImageList;
    TColor FColor = clInfoBk;
    TColor FFontColor = clInfoText;
};
