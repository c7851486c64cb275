#pragma once

#include "platform/core/Classes.h"
#include "platform/core/Colors.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class QPaintDevice;
class QPainter;
class QTimer;

// Mark-up text: short formatted texts made of text runs and tags in "<" and
// ">". The tags, compared without regard to letter case and to blanks
// around them:
//   "B", "I", "U"      add bold, italic, underline; "/B", "/I", "/U" remove
//                      them (styles are switched, not counted);
//   "C=value"          sets the text colour: one of sixteen colour names
//                      ("RED", "BLUE", ...) or a $00BBGGRR value written in
//                      decimal; "/C" sets back the colour that the latest
//                      "C=" replaced;
//   "BR"               breaks the line;
// any other tag does nothing. A tag without ">" takes the rest of the text.
// "<<" is a literal "<"; ">" outside a tag is plain text. Only spaces
// separate words, and only "BR" breaks lines.

// Text with every "<" doubled, so that mark-up shows it as written. Every
// user text that is put into mark-up goes through this.
QString EscapeMarkup(const QString &Text);

// How a renderer reads colour values and what it does with the last line.
struct TMarkupOptions {
    // A value beginning with "$" is read as hexadecimal digits.
    bool HexColors = false;
    // A word is drawn only when its whole line fits in the box; otherwise
    // lines are clipped at the bottom of the box.
    bool WholeLines = false;
};

// The colour of the value of a "C=" tag (upper case, as after the tag was
// read); none when the value cannot be read as a colour, and the tag is
// then ignored.
std::optional<TColor> ParseMarkupColor(const QString &Value, const TMarkupOptions &Options = {});

struct TMarkupStyle {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;

    bool operator==(const TMarkupStyle &) const = default;
};

// The measures that the layout of mark-up needs.
class TMarkupMetrics {
public:
    virtual ~TMarkupMetrics() = default;
    // The height of every line, whatever styles the tags set.
    virtual int LineHeight() const = 0;
    virtual int TextWidth(const QString &Text, const TMarkupStyle &Style) const = 0;
};

// The measures of Font with the styles of the tags applied to it, on
// Device (the screen when null).
class TFontMarkupMetrics : public TMarkupMetrics {
public:
    explicit TFontMarkupMetrics(const QFont &Font, const QPaintDevice *Device = nullptr);

    int LineHeight() const override;
    int TextWidth(const QString &Text, const TMarkupStyle &Style) const override;

    // The style of the font itself, where the tags start.
    TMarkupStyle BaseStyle() const;
    // Font with Style applied; what the style leaves alone keeps its value.
    QFont StyledFont(const TMarkupStyle &Style) const;
    const QFontMetrics &Metrics(const TMarkupStyle &Style) const;

private:
    QFont FFont;
    const QPaintDevice *FDevice;
    mutable std::array<std::optional<QFontMetrics>, 8> FMetrics;
};

// One word of laid-out mark-up: drawn with its left top at (X, Y).
struct TMarkupWord {
    QString Text;
    int X = 0;
    int Y = 0;
    int Width = 0;
    TMarkupStyle Style;
    QColor Color;
};

struct TMarkupLayout {
    // Every piece of every run in text order, empty pieces (between two
    // spaces) included.
    QVector<TMarkupWord> Words;
    int LineHeight = 0;
    // The box's left and top, as wide as the widest line + 5 and as high
    // as the lines used (a last line that holds nothing does not count).
    QRect Extent;
};

// Lays Text out in Box, starting in Style and Color. Words wrap at the
// right of the box; a word wider than the box stays at the start of its
// line. The height of the box does not limit the layout: lines below it are
// laid out and counted too.
TMarkupLayout LayoutMarkup(const QString &Text, const QRect &Box, const TMarkupMetrics &Metrics,
                           const TMarkupStyle &Style, const QColor &Color,
                           const TMarkupOptions &Options = {});

// Draws Text into R on Canvas and gives back in R the extent it used (see
// LayoutMarkup). The painter's font and pen colour are where the text
// starts; when its brush is not Qt::NoBrush each word's box is filled with
// it behind the text. Nothing is drawn outside R. The painter is left as it
// was.
void DrawMarkupText(QPainter &Canvas, QRect &R, const QString &Text, const TMarkupOptions &Options = {});

// The screen rectangle of a hint window of Size at Point by Flag: 2 left of
// the point, 3 left of and above it, 4 above it, 5 centred on it, any other
// value right of and below it.
QRect PlaceHintRect(const QPoint &Point, const QSize &Size, int Flag);

// Rect moved into Area (right and bottom edges first, so that the top-left
// corner stays inside when Rect is larger than Area).
QRect KeepRectInArea(const QRect &Rect, const QRect &Area);

// The window of THint: a frameless tool-tip window with a thin border that
// draws its caption as mark-up on the hint colours in the hint font. It
// never takes the focus nor the mouse.
class THintWindowEx : public QWidget {
    Q_OBJECT

public:
    THintWindowEx();

    QString Caption() const { return FCaption; }
    void SetCaption(const QString &Value);

    // Shows the window with Caption at Rect made 4 pixels higher and kept
    // inside the available area of the screen at its top-left corner.
    void ActivateHint(const QRect &Rect, const QString &Caption);

    // The box that the caption is drawn into, in the window's coordinates.
    QRect TextRect() const;

protected:
    void paintEvent(QPaintEvent *Event) override;

private:
    QString FCaption;
};

// A timed hint: shows a mark-up text near a screen point and hides it after
// a display time unless UpdateHint keeps it up.
class THint : public QObject, public TObject {
    Q_OBJECT

public:
    explicit THint(QObject *Owner = nullptr);
    ~THint() override;

    // Shows htCaption at the screen point htPoint, placed by htFlag (see
    // PlaceHintRect), for htTime milliseconds; 0 keeps it until HideHint.
    // The text wraps at 300 pixels.
    void ShowHint(const QPoint &htPoint, const QString &htCaption, int htFlag, unsigned htTime);
    void HideHint();
    // Keeps the shown hint for one more display time.
    void UpdateHint() { FUpdating = true; }

    QString Caption() const { return FCaption; }
    // A shown hint takes the new text in its place and size, and its
    // display time starts anew.
    void SetCaption(const QString &Value);
    bool Showing() const { return FShowing; }

    THintWindowEx *HintWindow() const { return FHint.get(); }

private:
    QRect CalcHintRect(const QPoint &htPoint, const QString &htCaption, int htFlag) const;
    void StartTimer();
    void TimerTick();

    std::unique_ptr<THintWindowEx> FHint;
    QString FCaption;
    bool FShowing = false;
    bool FUpdating = false;
    QTimer *FTimer;
};
