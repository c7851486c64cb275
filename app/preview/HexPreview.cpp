#include "app/preview/HexPreview.h"

#include "platform/preview/PreviewHandler.h"
#include "viewers/HexView.h"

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
