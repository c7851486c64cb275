#pragma once

#include <functional>

class TThemeItem;

// The body of an entry that the entry editor has changed but not stored yet.
//
// Storing a body writes the whole rich text out, which costs far more than
// the keystroke that changed it, so the editor stores when the typing
// pauses and leaves the edit pending here until then. Everything that reads
// a body stores a pending one first: the entry's RichText, Position and
// RichFile do, and so does every save. No reader ever sees a body older than
// the one in the editor.
//
// At most one body is pending at a time.

// Item's body has changed; Store writes it into Item. A body pending for
// another entry is stored first; Item's own pending body is replaced.
void SetPendingBody(TThemeItem *Item, std::function<void(TThemeItem *Item)> Store);
// The entry whose body is pending; null when none is.
TThemeItem *PendingBodyEntry();
// Stores the pending body, if any, into its entry. The body is no longer
// pending afterwards, also when storing raises: the error goes to the
// caller, the text stays in the editor and its next change is pending again.
void StorePendingBody();
// Drops Item's pending body unstored: the entry or the editor is going away.
void ForgetPendingBody(const TThemeItem *Item);
