#pragma once

#include <QIcon>
#include <QImage>

// The images of the entry editor's tool bar, in the order of its buttons.
enum TEditImage {
    eiNew,
    eiOpen,
    eiSave,
    eiPrint,
    eiCut,
    eiCopy,
    eiPaste,
    eiUndo,
    eiRedo,
    eiBold,
    eiItalic,
    eiUnderline,
    eiAlignLeft,
    eiAlignCenter,
    eiAlignRight,
    eiBullets,
    eiCount
};

// The icon of the desktop's icon theme for Image, else our own drawing;
// Qt derives the disabled look from it.
QIcon EditToolIcon(TEditImage Image);

// Our own 24 x 24 drawing of Image on a transparent background.
QImage DrawEditToolImage(TEditImage Image);
