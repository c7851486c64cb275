#pragma once

#include <QString>
#include <QWidget>

// The line above the theme list that names the selection. Its caption is
// mark-up (library/Hint.h, with "$" colours), drawn on the label's colour
// and centred vertically by the height of the caption as plain text. A
// line that does not fit above the label's bottom is left out whole.
class TThemeLabel : public QWidget {
    Q_OBJECT

public:
    explicit TThemeLabel(QWidget *Parent = nullptr);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString &Value);

protected:
    void paintEvent(QPaintEvent *Event) override;

private:
    QString FCaption;
};

// The caption for the theme filter Filter with Rows rows in the theme list
// ("Alle" counted): '<B>3 Themen - "Arbeit" gewählt</B>' with the theme in
// blue, or '<B>Thema: "Suche"</B>' in search-result mode. The filter is
// escaped, so a "<" in a theme shows as written.
QString ThemeLabelCaption(const QString &Filter, int Rows);

// "1 Todo", "n Todos".
QString TodoCountCaption(int Count);
