#pragma once

#include <QIcon>
#include <QImage>

// The pictures of the main window's pop-up menu, numbered as its small
// image list.
enum TMenuImage {
    miNewFile,
    miOpenFile,
    miSaveFile,
    miUndo,
    miRedo,
    miCut,
    miCopy,
    miPaste,
    miPrint,
    miFind,
    miReplace,
    miFindIn,
    miOptions,
    miCount
};

// Our own 16 x 16 drawing of Image, on a transparent ground.
QImage MenuImage(TMenuImage Image);
// The icon theme's image for Image when the desktop has one, else ours.
QIcon MenuIcon(TMenuImage Image);
