#include "app/preview/TextPreviewView.h"

#include "viewers/FormatEdit.h"

#include <QFont>
#include <QPlainTextEdit>

namespace {

QFont PreviewFont()
{
    return QFont(QStringLiteral("Courier New"), 10);
}

// Mark-up and Pascal-like sources are shown coloured in the text control.
QWidget *NewSourceView(const QString &Text, TFormatType Type)
{
    auto *Edit = new TFormatEdit;
    Edit->setObjectName(QStringLiteral("PreviewEdit"));
    Edit->SetBorderStyle(TFormatEdit::bsNone);
    Edit->SetFormatType(Type);
    Edit->SetReadOnly(true);
    Edit->setFont(PreviewFont());
    Edit->Lines()->SetText(Text);
    return Edit;
}

}  // namespace

QWidget *CreateTextPreviewView(const QString &Text, const QString &Extension)
{
    if (Extension == QStringLiteral(".HTM") || Extension == QStringLiteral(".HTML"))
        return NewSourceView(Text, ftHtml);
    if (Extension == QStringLiteral(".PAS"))
        return NewSourceView(Text, ftPas);
    auto *Memo = new QPlainTextEdit;
    Memo->setObjectName(QStringLiteral("PreviewMemo"));
    Memo->setFont(PreviewFont());
    Memo->setFrameShape(QFrame::NoFrame);
    Memo->setReadOnly(true);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Memo->setPlainText(Text);
    return Memo;
}
