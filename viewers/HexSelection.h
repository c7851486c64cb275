#pragma once

#include "viewers/HexLayout.h"

#include <Qt>

// What a key did to the caret and the selection.
enum class THexKeyResult {
    Ignored,    // not a key of the view
    Unmoved,    // an extension of the selection that could not move
    Copy,       // Ctrl+C: the view copies the selection
    SelectAll,  // Ctrl+A: everything is selected now
    Changed     // the caret moved or the selection was removed
};

// The caret and the selection of a hex view over Size bytes.
//
// SelStart is the caret as a byte index, 0 .. Size (Size is the position
// after the last byte). In the hex column the caret has a finer position,
// SelStartHex, three per byte: before the first digit, before the second
// digit, and in the blank after them (which counts as the position before
// the next byte). SelMark is the selection anchor, -1 for none; the
// selection is the half-open range between SelMark and SelStart.
class THexSelection {
public:
    qint64 SelStart = 0;
    qint64 SelStartHex = 0;
    qint64 SelMark = -1;
    TSelFlags SelFlag = sfHEX;

    // Caret before byte 0 in the hex column, no anchor.
    void Reset();
    // Places the caret before byte Value in either column.
    void SetSelStart(qint64 Value);

    bool Selected() const { return SelMark > -1 && SelMark != SelStart; }
    // The selected range: Low() <= byte < High().
    qint64 Low() const;
    qint64 High() const;
    bool IsSelected(qint64 Index) const { return Selected() && Index >= Low() && Index < High(); }

    // The byte index a hex position stands for.
    static qint64 ByteOfHex(qint64 Hex);

    // Selects all Size bytes (no anchor for an empty file).
    void SelectAll(qint64 Size);

    // Applies a navigation key (a Qt::Key) with its modifiers. Shift extends
    // the selection byte by byte; without Shift the selection goes and the
    // caret moves in its column. Page keys move by ShowItems rows.
    THexKeyResult KeyDown(int Key, Qt::KeyboardModifiers Modifiers, qint64 Size, qint64 Columns, qint64 ShowItems);
};
