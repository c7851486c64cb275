#include "app/attributes/AttributeIcons.h"

#include "data/DataConst.h"

#include <QFont>
#include <QPainter>
#include <QPolygonF>

#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr int Size = AttributeIconSize;

const QColor Outline(60, 60, 60);

// A transparent start, so that only the drawn shapes show over the list or button behind the icon.
QImage NewIcon()
{
    QImage Icon(Size, Size, QImage::Format_ARGB32_Premultiplied);
    Icon.fill(Qt::transparent);
    return Icon;
}

// Writes Text bold and centred in Box. It leaves the painter's font and pen changed, so any
// drawing after it inherits them.
void Letter(QPainter &P, const QRectF &Box, const QString &Text, const QColor &Color, int PixelSize)
{
    QFont Font(QStringLiteral("DejaVu Sans"));
    Font.setPixelSize(PixelSize);
    Font.setBold(true);
    P.setFont(Font);
    P.setPen(Color);
    P.drawText(Box, Qt::AlignCenter, Text);
}

// A circle from 1.5 to 14.5 on both axes with a border 40 % darker than Fill. Pen and brush stay
// set afterwards.
void Disc(QPainter &P, const QColor &Fill)
{
    P.setPen(QPen(Fill.darker(140), 1));
    P.setBrush(Fill);
    P.drawEllipse(QRectF(1.5, 1.5, 13, 13));
}

// Values 0 to 3 get their own sign, and every other value falls to the error cross. AttributeIcon
// only passes 0 to InfoCount - 1.
void InfoIcon(QPainter &P, int Value)
{
    switch (Value) {
    case 0: {  // innovation: a star
        QPolygonF Star;
        // Ten points alternate between the outer radius 7 (even i) and the inner radius 3 (odd i),
        // 36 degrees apart. The -90 starts at the top: i = 0 gives the tip (8, 1.5) above the
        // centre (8, 8.5).
        for (int i = 0; i < 10; ++i) {
            const double Radius = i % 2 ? 3.0 : 7.0;
            const double Angle = (i * 36.0 - 90.0) * 3.14159265358979 / 180.0;
            Star << QPointF(8 + Radius * std::cos(Angle), 8.5 + Radius * std::sin(Angle));
        }
        P.setPen(QPen(QColor(150, 110, 0), 1));
        P.setBrush(QColor(255, 200, 40));
        P.drawPolygon(Star);
        break;
    }
    case 1: {  // modification: a pencil
        P.setPen(QPen(Outline, 1));
        P.setBrush(QColor(240, 170, 60));
        P.drawPolygon(QPolygonF({QPointF(3, 13), QPointF(4, 10), QPointF(11, 3), QPointF(13, 5),
                                 QPointF(6, 12)}));
        P.setBrush(QColor(80, 80, 80));
        // The darker triangle drawn over the first polygon's blunt end forms the lead.
        P.drawPolygon(QPolygonF({QPointF(3, 13), QPointF(4, 10), QPointF(6, 12)}));
        break;
    }
    case 2:  // note: "i" on blue
        Disc(P, QColor(50, 110, 210));
        Letter(P, QRectF(0, 0, Size, Size), QStringLiteral("i"), Qt::white, 11);
        break;
    case 3: {  // warning: "!" on a yellow triangle
        P.setPen(QPen(QColor(150, 110, 0), 1));
        P.setBrush(QColor(255, 210, 0));
        P.drawPolygon(QPolygonF({QPointF(8, 1.5), QPointF(15, 14.5), QPointF(1, 14.5)}));
        // The text box starts 3 pixels down, so the "!" centres in the wider lower part of the
        // triangle rather than on the whole icon.
        Letter(P, QRectF(0, 3, Size, 12), QStringLiteral("!"), Qt::black, 10);
        break;
    }
    default:  // error: a white cross on red
        Disc(P, QColor(215, 40, 40));
        P.setPen(QPen(Qt::white, 2));
        P.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
        P.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
        break;
    }
}

// Values 0 to 3 have their own symbol, and anything above them draws the red cross.
void StateIcon(QPainter &P, int Value)
{
    switch (Value) {
    case 0:  // open: an empty ring
        P.setPen(QPen(QColor(90, 90, 90), 2));
        P.setBrush(Qt::white);
        P.drawEllipse(QRectF(2.5, 2.5, 11, 11));
        break;
    case 1:  // active: a green play sign
        Disc(P, QColor(40, 160, 60));
        // No outline, so the white play sign is a plain fill on the green disc.
        P.setPen(Qt::NoPen);
        P.setBrush(Qt::white);
        P.drawPolygon(QPolygonF({QPointF(6, 4.5), QPointF(12, 8), QPointF(6, 11.5)}));
        break;
    case 2:  // resting: a grey pause sign
        Disc(P, QColor(140, 140, 140));
        P.setPen(Qt::NoPen);
        P.setBrush(Qt::white);
        P.drawRect(QRectF(5, 5, 2, 6));
        P.drawRect(QRectF(9, 5, 2, 6));
        break;
    case 3:  // done: a green tick
        // Round caps and joins soften the ends and the bend of the thick tick.
        P.setPen(QPen(QColor(30, 150, 50), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        P.drawPolyline(QPolygonF({QPointF(2.5, 8.5), QPointF(6.5, 12.5), QPointF(13.5, 3.5)}));
        break;
    default:  // declined: a red cross
        P.setPen(QPen(QColor(200, 30, 30), 2.5, Qt::SolidLine, Qt::RoundCap));
        P.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        P.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
        break;
    }
}

// Every priority shape is fill-only, so the pen is cleared once for all cases.
void PriorityIcon(QPainter &P, int Value)
{
    P.setPen(Qt::NoPen);
    switch (Value) {
    case 0:  // without: a grey dash
        P.setBrush(QColor(150, 150, 150));
        P.drawRect(QRectF(3, 7, 10, 2.5));
        break;
    case 1:  // low: a blue arrow down
        P.setBrush(QColor(50, 110, 210));
        // The shaft runs from x 6 to 10 down to y 8. There the head widens to 2.5 .. 13.5 and
        // closes at the tip (8, 14.5). The up arrow mirrors this.
        P.drawPolygon(QPolygonF({QPointF(6, 2), QPointF(10, 2), QPointF(10, 8), QPointF(13.5, 8),
                                 QPointF(8, 14.5), QPointF(2.5, 8), QPointF(6, 8)}));
        break;
    case 2:  // medium: two orange bars
        P.setBrush(QColor(240, 140, 20));
        P.drawRect(QRectF(2.5, 4.5, 11, 2.5));
        P.drawRect(QRectF(2.5, 9, 11, 2.5));
        break;
    default:  // high: a red arrow up
        P.setBrush(QColor(215, 40, 40));
        P.drawPolygon(QPolygonF({QPointF(6, 14), QPointF(10, 14), QPointF(10, 8), QPointF(13.5, 8),
                                 QPointF(8, 1.5), QPointF(2.5, 8), QPointF(6, 8)}));
        break;
    }
}

// Colours run from green (Value 0) to red (Value 4), and the digit shown is Value + 1, so 0 shows
// "1". The array index relies on AttributeIcon having checked Value.
void RatingIcon(QPainter &P, int Value)
{
    static const std::array<QColor, RatingCount> Colors = {QColor(30, 150, 50), QColor(120, 180, 40),
                                                          QColor(230, 180, 0), QColor(240, 120, 20),
                                                          QColor(210, 35, 35)};
    P.setPen(QPen(Colors[static_cast<std::size_t>(Value)].darker(140), 1));
    P.setBrush(Colors[static_cast<std::size_t>(Value)]);
    P.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
    Letter(P, QRectF(0, 0, Size, Size), QString::number(Value + 1), Qt::white, 11);
}

// The white sheet, a coloured head strip over its top, two dark binding rings standing above it
// and a 2 x 3 grid of grey day dots.
QImage CalendarSheet(const QColor &Head)
{
    QImage Icon = NewIcon();
    QPainter P(&Icon);
    P.setRenderHint(QPainter::Antialiasing);
    P.setPen(QPen(QColor(110, 110, 110), 1));
    P.setBrush(Qt::white);
    P.drawRoundedRect(QRectF(1.5, 2.5, 13, 12), 1.5, 1.5);
    P.setPen(Qt::NoPen);
    P.setBrush(Head);
    P.drawRect(QRectF(2, 3, 12, 4));
    P.setBrush(QColor(60, 60, 60));
    P.drawRect(QRectF(4, 1, 1.5, 3.5));
    P.drawRect(QRectF(10.5, 1, 1.5, 3.5));
    P.setBrush(QColor(150, 150, 150));
    // The dots sit at x 4, 7 and 10 and y 8.5 and 11.5, each 2 pixels square.
    for (int Row = 0; Row < 2; ++Row) {
        for (int Column = 0; Column < 3; ++Column)
            P.drawRect(QRectF(4 + 3 * Column, 8.5 + 3 * Row, 2, 2));
    }
    return Icon;
}

// Any kind other than info, state and priority is drawn as a rating. Only AttributeIcon calls
// this, with a checked kind.
QImage DrawIcon(int Kind, int Value)
{
    QImage Icon = NewIcon();
    QPainter P(&Icon);
    P.setRenderHint(QPainter::Antialiasing);
    switch (Kind) {
    case akInfo:
        InfoIcon(P, Value);
        break;
    case akState:
        StateIcon(P, Value);
        break;
    case akPriority:
        PriorityIcon(P, Value);
        break;
    default:
        RatingIcon(P, Value);
        break;
    }
    return Icon;
}

// Indexed by TAttributeKind (0 to 3): the number of values of each kind.
constexpr std::array<int, 4> Counts = {InfoCount, StateCount, PriorityCount, RatingCount};

}  // namespace

QImage AttributeIcon(int Kind, int Value)
{
    // The kind is tested before Counts is indexed, and the || stops at the first true test, so a
    // bad kind never reaches the array. Value -1 (not set) gives a null image.
    if (Kind < akInfo || Kind > akRating || Value < 0 || Value >= Counts[static_cast<std::size_t>(Kind)])
        return QImage();
    // One vector per kind, empty until that kind is first asked for.
    static std::array<std::vector<QImage>, 4> Cache;
    std::vector<QImage> &Icons = Cache[static_cast<std::size_t>(Kind)];
    // All values of a kind are drawn together on the first request, so the vector's index equals
    // the value.
    if (Icons.empty())
        for (int i = 0; i < Counts[static_cast<std::size_t>(Kind)]; ++i)
            Icons.push_back(DrawIcon(Kind, i));
    return Icons[static_cast<std::size_t>(Value)];
}

QImage InDateIcon()
{
    // Built on the first call and returned from then on.
    static const QImage Icon = CalendarSheet(QColor(40, 90, 220));
    return Icon;
}

QImage OutDateIcon()
{
    static const QImage Icon = CalendarSheet(QColor(215, 40, 40));
    return Icon;
}
