#pragma once

#include <QString>

class QWidget;

// A preview of one document file inside a panel of the main window. The
// preview owns the controls it creates; they fill ParentControl and go away
// with the preview object.
class TBasePreview {
public:
    TBasePreview() = default;
    TBasePreview(const TBasePreview &) = delete;
    TBasePreview &operator=(const TBasePreview &) = delete;
    virtual ~TBasePreview();

    // Builds the preview of FileName inside ParentControl, first releasing
    // what an earlier call built; false when this kind cannot show the file
    // (and then nothing of it is left in the panel). A file that cannot be
    // read may raise EInOutError.
    virtual bool LoadPreview(QWidget *ParentControl, const QString &FileName) = 0;
    // Lays the preview out again after the panel changed its size.
    virtual void PaintPreview() = 0;
};

// Gives Control the parent Parent and lets it fill Parent's client area.
void FillParent(QWidget *Control, QWidget *Parent);
