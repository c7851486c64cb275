#pragma once

// Makes the open file Handle readable and writable by its owner only (mode
// 0600), a precaution for the program's own files. A file system that keeps
// no modes (FAT through FUSE, phone and cloud mounts) refuses that, and the
// file keeps the mode that file system shows: true then as well. False,
// with errno telling why, when the mode cannot be set for another reason.
bool MakeOwnerOnly(int Handle);
