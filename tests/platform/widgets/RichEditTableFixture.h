#pragma once

#include "common/LongTableRtf.h"
#include "platform/widgets/RichEdit.h"

#include <QTest>

#include <gtest/gtest.h>

// An editor shown and focused, for tables of LongTableRtf.
class TRichEditTableFixture : public testing::Test {
protected:
    void SetUp() override
    {
        Editor.resize(500, 300);
        Editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Editor));
        Editor.setFocus();
    }

    // The table of Rows rows whole: 200 rows make one piece.
    void Load(int Rows)
    {
        Editor.SetText(LongTableRtf(Rows));
        Editor.FinishLoading();
    }

    void PlaceCaret(int Row, int Column, int Offset)
    {
        Editor.setTextCursor(LongTableCell(*Editor.document(), Row, Column, Offset));
    }

    TRichEdit Editor;
};
