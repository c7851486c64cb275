#include "app/preview/TextPreviewView.h"

#include "platform/core/TextFile.h"
#include "viewers/FormatEdit.h"

#include <QFont>
#include <QPlainTextEdit>

#include <memory>

namespace {

QFont PreviewFont()
{
    return QFont(QStringLiteral("Courier New"), 10);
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
    auto *Memo = new QPlainTextEdit;
    Memo->setObjectName(QStringLiteral("PreviewMemo"));
    Memo->setFont(PreviewFont());
    Memo->setFrameShape(QFrame::NoFrame);
    Memo->setReadOnly(true);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Memo->setPlainText(ReadTextFile(FileName));
    return Memo;
}
