#include "app/preview/TextPreviewView.h"

#include <QFont>
#include <QPlainTextEdit>

QWidget *CreateTextPreviewView(const QString &Text, const QString &)
{
    auto *Memo = new QPlainTextEdit;
    Memo->setObjectName(QStringLiteral("PreviewMemo"));
    Memo->setFont(QFont(QStringLiteral("Courier New"), 10));
    Memo->setFrameShape(QFrame::NoFrame);
    Memo->setReadOnly(true);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Memo->setPlainText(Text);
    return Memo;
}
