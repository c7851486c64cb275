/*
 * Declares a splitter that keeps one colour, plus the handle class that paints with that colour;
 * createHandle makes every bar a TSplitterHandle.
 */
#pragma once

#include "platform/core/Colors.h"

#include <QSplitter>
#include <QSplitterHandle>

// A splitter whose bars are flat strips of one colour.
class TSplitter : public QSplitter {
    Q_OBJECT

public:
    TSplitter(Qt::Orientation Orientation, TColor Color, QWidget *Parent = nullptr);

    TColor Color() const { return FColor; }

protected:
    QSplitterHandle *createHandle() override;

private:
    // Set only in the constructor, since there is no setter.
    TColor FColor;
};

class TSplitterHandle : public QSplitterHandle {
    Q_OBJECT

public:
    TSplitterHandle(Qt::Orientation Orientation, TSplitter *Parent);

protected:
    void paintEvent(QPaintEvent *Event) override;
};
