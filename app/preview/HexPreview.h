#pragma once

#include "app/preview/BasePreview.h"
#include "viewers/HexView.h"

#include <QPointer>

// Any file as a hex dump; the bytes are read as they come into view.
class THexPreview : public TBasePreview {
public:
    THexPreview();
    ~THexPreview() override;

    // False for anything but a regular file; EInOutError when it cannot
    // be opened.
    bool LoadPreview(QWidget *ParentControl, const QString &FileName) override;
    void PaintPreview() override;

    THexView *HexView() const { return FHexView; }

private:
    QPointer<THexView> FHexView;
};
