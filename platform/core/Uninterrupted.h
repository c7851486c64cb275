#pragma once

#include <QByteArray>

#include <sys/types.h>

// System calls on files that a signal may interrupt (EINTR, on network and
// FUSE file systems above all): an interruption is no answer, so the call
// is made again until it gives one. Both return what the call returns, with
// errno set as it leaves it.

// open(2) of Name with Flags and, for a file it makes, Mode.
int OpenUninterrupted(const QByteArray &Name, int Flags, mode_t Mode = 0);

// flock(2) of the open file Handle with Operation.
int FlockUninterrupted(int Handle, int Operation);
