/*
 * Puts a THexView on screen for tests. SetUp counts every selection change in Changes. ShowFile
 * loads a file and sizes the window to the full layout width and a chosen number of rows. The
 * point helpers turn byte indexes into viewport pixels, which the mouse helpers then press,
 * release and move over.
 */
#pragma once

#include "HexViewTestFiles.h"

#include "viewers/HexView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

// A hex view on screen, sized to show exactly Rows whole rows of the whole
// width, with helpers for the points of its bytes.
class HexViewFixture : public testing::Test {
protected:
    THexView View;
    int Changes = 0;

    void SetUp() override
    {
        View.OnSelectionChange = [this](TObject *) { ++Changes; };
    }

    void Show(const QByteArray &Bytes, int Rows = 10) { ShowFile(SmallFile(Bytes), Rows); }

    void ShowFile(const QString &FileName, int Rows = 10)
    {
        View.LoadFromFile(FileName);
        const THexLayout &L = View.Layout();
        const int Frame = 2 * View.frameWidth();
        // The width is the whole layout plus both frame edges, the scroll bar and 30 spare pixels,
        // so no column is cut and there is nothing to scroll sideways. The extra half row in the
        // height is not counted by ShowItems, as the assertion below requires.
        View.resize(int(L.CharCount() * L.CharWidth()) + Frame + View.verticalScrollBar()->sizeHint().width() + 30,
                    int(Rows * L.CharHeight() + L.CharHeight() / 2) + Frame);
        View.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&View));
        ASSERT_EQ(View.ShowItems(), Rows);
        // Cleared so that tests count only the changes made after the view is up.
        Changes = 0;
    }

    qint64 CW() const { return View.Layout().CharWidth(); }
    qint64 CH() const { return View.Layout().CharHeight(); }

    int RowY(qint64 Index) const
    {
        // The middle of the byte's row, counted from the first visible row. With 8 columns and
        // TopIndex 0, byte 13 lies in row 1 at CH + CH/2.
        return int((Index / View.HexColumns() - View.TopIndex()) * CH() + CH() / 2);
    }
    // Just inside the left edge of byte Index's cells.
    QPoint HexPoint(qint64 Index) const
    {
        const qint64 Col = Index % View.HexColumns();
        // Each byte takes three cells in the hex column, so byte 2 starts 6 cells right of
        // HexLeft. The extra pixel keeps the point on this byte's left edge when hits round to the
        // nearer edge.
        return {int(View.Layout().HexLeft() + 3 * Col * CW() - View.LeftIndex() * CW() + 1), RowY(Index)};
    }
    QPoint TextPoint(qint64 Index) const
    {
        const qint64 Col = Index % View.HexColumns();
        return {int(View.Layout().TextLeft() + Col * CW() - View.LeftIndex() * CW() + 1), RowY(Index)};
    }

    void Press(const QPoint &Pt) { QTest::mousePress(View.viewport(), Qt::LeftButton, {}, Pt); }
    void Release(const QPoint &Pt) { QTest::mouseRelease(View.viewport(), Qt::LeftButton, {}, Pt); }
    void Click(const QPoint &Pt) { QTest::mouseClick(View.viewport(), Qt::LeftButton, {}, Pt); }
    // A move with the left button held.
    void Drag(const QPoint &Pt)
    {
        // The button that changed is NoButton, but the buttons held include the left one, which
        // makes this move a drag.
        QMouseEvent Move(QEvent::MouseMove, QPointF(Pt), View.viewport()->mapToGlobal(QPointF(Pt)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(View.viewport(), &Move);
    }
};
