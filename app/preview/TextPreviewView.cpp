#include "app/preview/TextPreviewView.h"

#include "app/preview/TextPreviewMemo.h"
#include "viewers/FormatEdit.h"

#include <QFont>

#include <memory>

namespace {

// Regular even inside a window with a bold font: a font's weight is
// inherited from the parent unless it is set.
QFont PreviewFont()
{
    QFont Font(QStringLiteral("Courier New"), 10);
    Font.setWeight(QFont::Normal);
    return Font;
}

// Mark-up and Pascal-like sources are shown coloured in the text control,
// which reads the file into its compact lines itself.
QWidget *NewSourceView(const QString &FileName, TFormatType Type)
{
    auto Edit = std::make_unique<TFormatEdit>();
    Edit->setObjectName(QStringLiteral("PreviewEdit"));
    Edit->SetBorderStyle(TFormatEdit::bsNone);
    Edit->SetFormatType(Type);
    Edit->SetReadOnly(true);
    Edit->setFont(PreviewFont());
    Edit->Lines()->LoadFromFile(FileName);
    return Edit.release();
}

}  // namespace

QWidget *CreateTextPreviewView(const QString &FileName, const QString &Extension)
{
    if (Extension == QStringLiteral(".HTM") || Extension == QStringLiteral(".HTML"))
        return NewSourceView(FileName, ftHtml);
    if (Extension == QStringLiteral(".PAS"))
        return NewSourceView(FileName, ftPas);
    auto Memo = std::make_unique<TTextPreviewMemo>();
    Memo->setObjectName(QStringLiteral("PreviewMemo"));
    Memo->setFont(PreviewFont());
    Memo->setFrameShape(QFrame::NoFrame);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Memo->LoadFile(FileName);
    return Memo.release();
}
