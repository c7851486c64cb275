/*
 * Gives the splitter 3-pixel handles and stops children from collapsing. createHandle makes each
 * handle a TSplitterHandle, which fills itself with the splitter's colour on every paint.
 */
#include "app/main/Splitter.h"

#include <QPainter>

namespace {

constexpr int BarWidth = 3;

}  // namespace

TSplitter::TSplitter(Qt::Orientation Orientation, TColor Color, QWidget *Parent)
    : QSplitter(Orientation, Parent), FColor(Color)
{
    setHandleWidth(BarWidth);
    setChildrenCollapsible(false);
}

QSplitterHandle *TSplitter::createHandle()
{
    return new TSplitterHandle(orientation(), this);
}

TSplitterHandle::TSplitterHandle(Qt::Orientation Orientation, TSplitter *Parent)
    : QSplitterHandle(Orientation, Parent)
{
}

void TSplitterHandle::paintEvent(QPaintEvent *)
{
    QPainter Painter(this);
    // The cast holds because the handle's constructor takes a TSplitter as its parent.
    Painter.fillRect(rect(), ColorToQColor(static_cast<TSplitter *>(splitter())->Color()));
}
