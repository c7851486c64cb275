#define QTEST_QPA_MOUSE_HANDLING

#include "app/calendar/YearCalendar.h"

#include "app/attributes/AttributePanel.h"
#include "app/calendar/CalendarDate.h"
#include "app/editor/EditFrame.h"
#include "library/Hint.h"
#include "library/PaintTable.h"
#include "platform/widgets/RichEdit.h"

#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The calendar where the editor frame holds it: on TodoPanel, below the
// attribute buttons.
class YearCalendarEditorTest : public testing::Test {
protected:
    std::unique_ptr<TEditFrame> Frame;
    TYearCalendar *Calendar = nullptr;

    void SetUp() override
    {
        Frame = std::make_unique<TEditFrame>();
        Frame->resize(900, 640);
        Calendar = new TYearCalendar(Frame->TodoPanel);
        Calendar->SetCalendarYear(2024);
        Frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Frame.get()));
        Calendar->PlaceOnPanel(Frame->TodoPanel->size(), Frame->AttributePanel->height());
    }

    void TearDown() override
    {
        Calendar->Hint1->HideHint();
        CalendarDate = QDate::currentDate();
    }
};

TEST_F(YearCalendarEditorTest, SitsBelowTheAttributeButtonsAndFitsThePanel)
{
    const QRect Box = Calendar->geometry();
    EXPECT_GE(Box.top(), Frame->AttributePanel->geometry().bottom());
    EXPECT_GE(Box.left(), 0);
    EXPECT_LE(Box.right(), Frame->TodoPanel->width() - 1);
    // The calendar reaches down to five pixels above the panel's bottom edge, not to the edge
    // itself.
    EXPECT_EQ(Box.bottom(), Frame->TodoPanel->height() - 5);
    // At least two month sheets are in view.
    EXPECT_GE(Calendar->viewport()->height(), 2 * Calendar->Layout().SheetRect(1).height());

    // If this environment variable names a file, the laid-out frame is saved there as a picture.
    const QString Png = qEnvironmentVariable("YEAR_CALENDAR_EDITOR_PNG");
    if (!Png.isEmpty())
        Frame->grab().save(Png);
}

TEST_F(YearCalendarEditorTest, TheEditorTakesTheDraggedDay)
{
    const QDate Day(2024, 3, 15);
    // Scrolls so that the March sheet starts at the top before pressing on the 15th.
    Calendar->verticalScrollBar()->setValue(Calendar->Layout().SheetRect(3).top());
    const QPoint At = Calendar->Layout().DayRect(Day).center();
    // The press alone sets CalendarDate; the move and release after it start and end the drag.
    QTest::mousePress(Calendar->PaintTable1, Qt::LeftButton, {}, At);
    EXPECT_EQ(CalendarDate, Day);
    // The drag is run for real; without a window system it ends at once.
    QTest::mouseMove(Calendar->PaintTable1, At + QPoint(0, 8));
    QTest::mouseRelease(Calendar->PaintTable1, Qt::LeftButton, {}, At + QPoint(0, 8));

    ASSERT_TRUE(Frame->Editor->OnDragOver(Calendar->PaintTable1));
    Frame->SetText(QStringLiteral("bis X"));
    // Selects one character at position 4, the "X", so the drop replaces it with the dragged date
    // in dd.MM.yyyy form.
    Frame->Editor->SetSel(4, 1);
    Frame->Editor->OnDragDrop(Calendar->PaintTable1);
    EXPECT_EQ(Frame->Editor->toPlainText(), QStringLiteral("bis 15.03.2024"));
}

}  // namespace
