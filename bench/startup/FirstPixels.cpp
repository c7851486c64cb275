/*
 * Times a program from its launch to its first drawing on the X display. The constructor connects,
 * finds the root window of the default screen, checks for DAMAGE, looks up the _NET_WM_PID atom
 * and subscribes to creations on the root; this must come before Launch, which only sees windows
 * created after it. Launch forks and executes the program, attaches a damage watch to each new
 * top-level window, and stops at the first damage on a window whose process id property names the
 * child.
 */
#include "FirstPixels.h"

#include <QElapsedTimer>
#include <QtGlobal>

#include <xcb/damage.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

TFirstPixels::TFirstPixels()
{
    int Screen = 0;
    FConnection = xcb_connect(nullptr, &Screen);
    if (xcb_connection_has_error(FConnection))
        qFatal("cannot connect to the X display");
    xcb_screen_iterator_t Screens = xcb_setup_roots_iterator(xcb_get_setup(FConnection));
    // The screen number set by xcb_connect selects which root to use; the iterator is advanced
    // that many times.
    for (int Skip = 0; Skip < Screen; ++Skip)
        xcb_screen_next(&Screens);
    FRoot = Screens.data->root;

    const xcb_query_extension_reply_t *Damage = xcb_get_extension_data(FConnection, &xcb_damage_id);
    if (Damage == nullptr || !Damage->present)
        qFatal("the X server has no DAMAGE extension");
    // Damage notifications arrive with the extension's base event number plus the notify offset,
    // so that sum is what Launch compares against.
    FDamageEvent = Damage->first_event + XCB_DAMAGE_NOTIFY;
    std::free(xcb_damage_query_version_reply(
        FConnection, xcb_damage_query_version(FConnection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));

    // 11 is the length of "_NET_WM_PID".
    xcb_intern_atom_reply_t *Atom = xcb_intern_atom_reply(FConnection,
                                                          xcb_intern_atom(FConnection, 0, 11, "_NET_WM_PID"), nullptr);
    if (Atom == nullptr)
        qFatal("no _NET_WM_PID atom");
    FPidAtom = Atom->atom;
    std::free(Atom);

    // Substructure notification on the root reports the creation of every top-level window.
    const quint32 Events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(FConnection, FRoot, XCB_CW_EVENT_MASK, &Events);
    xcb_flush(FConnection);
}

TFirstPixels::~TFirstPixels()
{
    xcb_disconnect(FConnection);
}

bool TFirstPixels::OwnWindow(xcb_window_t Window, pid_t Process)
{
    xcb_get_property_reply_t *Reply = xcb_get_property_reply(
        FConnection, xcb_get_property(FConnection, 0, Window, FPidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    // The property must hold exactly one 32-bit value equal to the child's process id; a missing
    // property or any other size means the window is not counted.
    const bool Own = Reply != nullptr && xcb_get_property_value_length(Reply) == 4
        && *static_cast<const quint32 *>(xcb_get_property_value(Reply)) == quint32(Process);
    std::free(Reply);
    return Own;
}

double TFirstPixels::Launch(const QString &Program, int TimeoutMs)
{
    // What happened on the display before the launch is not the program's.
    while (xcb_generic_event_t *Old = xcb_poll_for_event(FConnection))
        std::free(Old);
    const QByteArray Path = Program.toLocal8Bit();

    QElapsedTimer Clock;
    Clock.start();
    const pid_t Process = fork();
    if (Process == 0) {
        const int Null = open("/dev/null", O_RDWR);
        dup2(Null, STDOUT_FILENO);
        dup2(Null, STDERR_FILENO);
        execl(Path.constData(), Path.constData(), static_cast<char *>(nullptr));
        // Exit code 127 marks a failed exec; the wait loop then sees the child end and returns -1.
        _exit(127);
    }
    if (Process < 0)
        qFatal("cannot start %s", Path.constData());

    double Ms = -1;
    bool Ended = false;
    while (Ms < 0 && !Ended && Clock.elapsed() < TimeoutMs) {
        while (xcb_generic_event_t *Event = xcb_poll_for_event(FConnection)) {
            // Masking with 0x7F strips the bit that marks events sent by another client.
            const quint8 Type = Event->response_type & 0x7F;
            if (Type == XCB_CREATE_NOTIFY) {
                const auto *Created = reinterpret_cast<xcb_create_notify_event_t *>(Event);
                if (Created->parent == FRoot) {
                    const xcb_damage_damage_t Damage = xcb_generate_id(FConnection);
                    xcb_damage_create(FConnection, Damage, Created->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                    xcb_flush(FConnection);
                }
            } else if (Type == FDamageEvent && Ms < 0) {
                // The time is read before OwnWindow's round trip to the server, so the query is
                // not counted.
                const double At = double(Clock.nsecsElapsed()) / 1e6;
                if (OwnWindow(reinterpret_cast<xcb_damage_notify_event_t *>(Event)->drawable, Process))
                    Ms = At;
            }
            std::free(Event);
        }
        if (Ms >= 0)
            break;
        Ended = waitpid(Process, nullptr, WNOHANG) == Process;
        pollfd Display{xcb_get_file_descriptor(FConnection), POLLIN, 0};
        // A 10 ms poll waits for display events without spinning, and waitpid is checked between
        // waits.
        if (!Ended)
            poll(&Display, 1, 10);
        if (xcb_connection_has_error(FConnection))
            qFatal("the X display went away");
    }
    if (!Ended) {
        // Only a child that is still running is killed and reaped; one that has ended was already
        // reaped by WNOHANG.
        kill(Process, SIGKILL);
        waitpid(Process, nullptr, 0);
    }
    // The damage watches go with the windows.
    return Ms;
}
