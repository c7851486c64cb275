#pragma once

#include <QTextDocument>
#include <QTextEdit>

// A plain QTextEdit set up like another, for a baseline that does the same
// work as that one: a copy of its document (text, formats and pictures),
// the same font and wrapping and, once both are shown, a viewport of the
// same size, so that both lay out and paint the same lines.
class TPlainCopy : public QTextEdit {
public:
    explicit TPlainCopy(const QTextEdit &Model, QWidget *Parent = nullptr) : QTextEdit(Parent), FModel(Model)
    {
        setFont(Model.font());
        setFrameStyle(Model.frameStyle());
        setLineWrapMode(Model.lineWrapMode());
        setLineWrapColumnOrWidth(Model.lineWrapColumnOrWidth());
        setWordWrapMode(Model.wordWrapMode());
        setVerticalScrollBarPolicy(Model.verticalScrollBarPolicy());
        setHorizontalScrollBarPolicy(Model.horizontalScrollBarPolicy());
        setDocument(Model.document()->clone(this));
        document()->setDefaultFont(Model.document()->defaultFont());
    }

    // Sizes this so that its viewport is the model's; for when both are
    // shown. Once the resize is handled, SameViewport tells whether it took.
    void MatchViewport() { setFixedSize(FModel.viewport()->size() + (size() - viewport()->size())); }
    bool SameViewport() const { return viewport()->size() == FModel.viewport()->size(); }
    // Both documents laid out at the same width and height.
    bool SameLayout() const { return document()->size() == FModel.document()->size(); }

private:
    const QTextEdit &FModel;
};
