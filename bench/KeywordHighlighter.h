// The baseline's highlighter where the text control is set against
// QPlainTextEdit on Pascal: Pascal's keywords in bold, found by one regular
// expression in every block.

#pragma once

#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

class TKeywordHighlighter : public QSyntaxHighlighter {
public:
    explicit TKeywordHighlighter(QTextDocument *Document)
        : QSyntaxHighlighter(Document),
          FKeywords(QStringLiteral("\\b(begin|end|if|then|else|for|to|do|while|with|var|procedure|function|"
                                   "not|and|or|of|array|record|class|const|type|unit|uses|case)\\b"),
                    QRegularExpression::CaseInsensitiveOption)
    {
        FFormat.setFontWeight(QFont::Bold);
    }

protected:
    void highlightBlock(const QString &Text) override
    {
        for (auto It = FKeywords.globalMatch(Text); It.hasNext();) {
            const QRegularExpressionMatch M = It.next();
            setFormat(int(M.capturedStart()), int(M.capturedLength()), FFormat);
        }
    }

private:
    QRegularExpression FKeywords;
    QTextCharFormat FFormat;
};
