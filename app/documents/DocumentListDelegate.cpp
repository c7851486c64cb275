/*
 * Paints each document row by hand: a background from RowBackground, a type icon at the left and
 * the path, shortened to the remaining width, beside it. Whether the path still exists is checked
 * again on every paint and decides both the text colour and the icon mode.
 */
#include "app/documents/DocumentListDelegate.h"

#include "app/common/WindowUtils.h"
#include "platform/preview/PreviewHandler.h"

#include <QPainter>

namespace {

constexpr int SmallIconSize = 16;

}  // namespace

bool DocumentExists(const QString &Path)
{
    // A path that exists as something else, such as a device, counts as missing.
    return IsRegularFile(Path) || IsFolder(Path);
}

TDocumentListDelegate::TDocumentListDelegate(TListBox *List) : TListBoxDelegate(List)
{
}

void TDocumentListDelegate::paint(QPainter *Painter, const QStyleOptionViewItem &Option,
                                  const QModelIndex &Index) const
{
    const QRect Row = Option.rect;
    const QString Path = Index.data().toString();
    const bool Selected = Option.state.testFlag(QStyle::State_Selected);
    // The background depends on whether the row is the list's current item, whether the view marks
    // it selected and whether the list has focus, over the list's own colour.
    const QColor Back = RowBackground(Index.row() == List()->ItemIndex(), Selected, List()->hasFocus(),
                                      ColorToQColor(List()->Color()));
    Painter->save();
    Painter->fillRect(Row, Back);
    Painter->setClipRect(Row);
    Painter->setFont(List()->font());
    const QFontMetrics Metrics(List()->font());
    const QColor TextColor = DocumentExists(Path) ? List()->palette().color(QPalette::Text)
                                                  : ColorToQColor(clGrayText);
    Painter->setPen(TextColor);
    // Centres the text by the height of "Wg", which spans ascent and descent; drawText takes a
    // baseline, hence the added ascent.
    const int TextTop = Row.top() + (Row.height() - Metrics.boundingRect(QStringLiteral("Wg")).height()) / 2;
    // The text starts 20 pixels in, 16 for the icon and a gap of 4, and the path is shortened to
    // the row width minus those same 20 pixels.
    Painter->drawText(Row.left() + SmallIconSize + 4, TextTop + Metrics.ascent(),
                      ShortenPathToWidth(Metrics, Path, Row.width() - 20));
    const QIcon Icon = GetSystemIcon(GetSystemIconIndex(Path));
    if (!Icon.isNull())
        Icon.paint(Painter, QRect(Row.left() + 2, Row.top() + (Row.height() - SmallIconSize) / 2 + 1, SmallIconSize,
                                  SmallIconSize),
                   Qt::AlignCenter, DocumentExists(Path) ? QIcon::Normal : QIcon::Disabled);
    Painter->restore();
}
