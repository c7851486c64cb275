#pragma once

class QIODevice;
class TEditLineStore;

// Reads the rest of Stream as text into Store, which must hold no lines:
// the bytes of a device that knows its size straight into the lines' own
// storage, those of any other in pieces, so that neither the whole bytes
// nor the whole decoded text are ever held beside the lines. A byte-order
// mark selects UTF-8, UTF-16LE or UTF-16BE and is dropped; without one the
// bytes are UTF-8 when they are valid UTF-8, else Windows-1252. Lines end
// at CR LF, CR or LF; a final line break adds no empty line. False when the
// device reported a read error; the lines read until then stay in Store.
bool ReadEditLines(QIODevice &Stream, TEditLineStore &Store);
