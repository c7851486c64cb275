#pragma once

#include <QFrame>

// A panel of the main window; with a border it is framed by a thin grey
// line, which leaves the colours of what it holds alone.
class TPanel : public QFrame {
    Q_OBJECT

public:
    TPanel(QWidget *Parent, bool Border);

protected:
    void paintEvent(QPaintEvent *Event) override;

private:
    bool FBorder;
};
