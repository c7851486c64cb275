#pragma once

#include "app/preview/BasePreview.h"

#include <QPointer>
#include <QWidget>

// A text file shown read-only: UTF-8 when its bytes are valid UTF-8, else
// Windows-1252 (a byte-order mark decides first), nothing dropped.
class TTextPreview : public TBasePreview {
public:
    // Larger files are left to the hex preview, which reads on demand.
    static constexpr qint64 MaxTextBytes = qint64(16) << 20;

    TTextPreview();
    ~TTextPreview() override;

    // False for a file that is no regular file or larger than MaxTextBytes;
    // EInOutError when it cannot be read.
    bool LoadPreview(QWidget *ParentControl, const QString &FileName) override;
    void PaintPreview() override;

    QWidget *View() const { return FView; }

private:
    QPointer<QWidget> FView;
};
