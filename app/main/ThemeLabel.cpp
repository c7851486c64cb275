/*
 * Draws the theme label's mark-up caption and builds the captions it shows. SetCaption repaints
 * only when the text changes. paintEvent fills the window colour, measures the caption as plain
 * text across the label's width, and gives the renderer a box whose top centres that height while
 * its bottom stays at the label's bottom.
 */
#include "app/main/ThemeLabel.h"

#include "app/main/ThemeLabelMarkup.h"
#include "data/ThemeItems.h"
#include "library/Hint.h"

#include <QPainter>

namespace {

QString Quoted(const QString &Text)
{
    // The colour tag sits inside the quotes, so the quotes keep the caption's colour and only the
    // words are coloured.
    return QStringLiteral("\"<C=$00DE975C>") + Text + QStringLiteral("</C>\"");
}

}  // namespace

TThemeLabel::TThemeLabel(QWidget *Parent) : QWidget(Parent)
{
}

void TThemeLabel::SetCaption(const QString &Value)
{
    if (Value == FCaption)
        return;
    FCaption = Value;
    update();
}

void TThemeLabel::paintEvent(QPaintEvent *)
{
    QPainter Painter(this);
    Painter.fillRect(rect(), palette().color(QPalette::Window));
    const int CaptionHeight =
        fontMetrics().boundingRect(QRect(0, 0, width(), 0), Qt::TextExpandTabs, FCaption).height();
    // Centred by its top only: the box keeps the label's bottom, so that
    // the renderer leaves out a line that the label cannot show whole.
    QRect R = rect();
    // Example: a label 30 high with a caption 14 high gives a top of 8. A caption taller than the
    // label gives a negative top.
    R.setTop((height() - CaptionHeight) / 2);
    Painter.setFont(font());
    Painter.setPen(palette().color(QPalette::WindowText));
    Painter.setBrush(Qt::NoBrush);
    PVMarkup::DrawMarkupText(Painter, R, FCaption);
}

QString ThemeLabelCaption(const QString &Filter, int Rows)
{
    if (Filter == SearchResultTheme)
        return QStringLiteral("<B>Thema: ") + Quoted(QStringLiteral("Suche")) + QStringLiteral("</B>");
    // An empty filter means all themes. Any other filter is escaped before quoting, so mark-up
    // characters in a theme name show as typed.
    const QString Selected = Filter.isEmpty() ? Quoted(QStringLiteral("Alle")) : Quoted(EscapeMarkup(Filter));
    // Only a count of exactly 1 takes the singular: 1 gives "1 Thema", while 0 and 2 give
    // "Themen".
    return QStringLiteral("<B>") + QString::number(Rows) + (Rows == 1 ? QStringLiteral(" Thema") : QStringLiteral(" Themen")) +
           QStringLiteral(" - ") + Selected + QStringLiteral(" gewählt</B>");
}

QString TodoCountCaption(int Count)
{
    return QString::number(Count) + (Count == 1 ? QStringLiteral(" Todo") : QStringLiteral(" Todos"));
}
