/*
 * Shows any regular file as a hex dump, in a view that the preview creates and owns.
 */
#include "app/preview/HexPreview.h"

#include "platform/preview/PreviewHandler.h"
#include "viewers/HexView.h"

#include <QFont>

THexPreview::THexPreview() = default;

THexPreview::~THexPreview()
{
    delete FHexView;
}

bool THexPreview::LoadPreview(QWidget *ParentControl, const QString &FileName)
{
    delete FHexView;
    if (!ParentControl || !IsRegularFile(FileName))
        return false;
    auto *View = new THexView;
    FHexView = View;
    View->setObjectName(QStringLiteral("PreviewHexView"));
    View->SetBorderStyle(THexView::bsNone);
    // Regular even inside a window with a bold font.
    QFont Font(QStringLiteral("Courier New"), 10);
    Font.setStyleHint(QFont::TypeWriter);
    Font.setWeight(QFont::Normal);
    View->setFont(Font);
    // The view is loaded before it joins the panel, so a file that cannot be opened leaves nothing
    // there and the error reaches the caller.
    try {
        View->LoadFromFile(FileName);
    } catch (...) {
        delete View;
        throw;
    }
    FillParent(View, ParentControl);
    return true;
}

void THexPreview::PaintPreview()
{
}
