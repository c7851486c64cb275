#pragma once

#include <QString>

#include <xcb/xcb.h>

#include <sys/types.h>

// A program started and watched on the X display until its first pixels are
// on the screen: every window made at the top level from its launch on is
// watched for damage, the first drawing into one of the program's own
// windows (by the process id it gives them) ends the wait. The display is
// the one in DISPLAY; the X server must offer the DAMAGE extension.
class TFirstPixels {
public:
    TFirstPixels();
    ~TFirstPixels();
    TFirstPixels(const TFirstPixels &) = delete;
    TFirstPixels &operator=(const TFirstPixels &) = delete;

    // Milliseconds from launching Program (in this process's environment,
    // its output thrown away) until its first pixels are on the screen; the
    // program is then killed. -1 where it ends before it has drawn, or has
    // not drawn within TimeoutMs.
    double Launch(const QString &Program, int TimeoutMs = 120000);

private:
    bool OwnWindow(xcb_window_t Window, pid_t Process);

    xcb_connection_t *FConnection = nullptr;
    xcb_window_t FRoot = 0;
    xcb_atom_t FPidAtom = 0;
    quint8 FDamageEvent = 0;
};
