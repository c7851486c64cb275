/*
 * Shows a regular file of at most MaxTextBytes in a text view that the preview creates and owns.
 */
#include "app/preview/TextPreview.h"

#include "app/preview/TextPreviewView.h"
#include "platform/preview/PreviewHandler.h"

#include <QFileInfo>

TTextPreview::TTextPreview() = default;

TTextPreview::~TTextPreview()
{
    delete FView;
}

bool TTextPreview::LoadPreview(QWidget *ParentControl, const QString &FileName)
{
    delete FView;
    const QFileInfo Info(FileName);
    if (!ParentControl || !IsRegularFile(FileName) || Info.size() > MaxTextBytes)
        return false;
    // The suffix in capitals after a dot, e.g. ".TXT" for "notes.txt", or empty when there is
    // none.
    const QString Extension = Info.suffix().isEmpty() ? QString() : u'.' + Info.suffix().toUpper();
    FView = CreateTextPreviewView(FileName, Extension);
    FillParent(FView, ParentControl);
    return true;
}

void TTextPreview::PaintPreview()
{
}
