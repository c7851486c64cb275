#pragma once

#include <QString>

#include <functional>

class TThemeItem;

// Bodies of entries that the entry editor has changed but not stored yet.
//
// Storing a body writes the whole rich text out, which costs far more than
// the keystroke that changed it, so the editor stores when the typing
// pauses and leaves the edit pending here until then. Everything that reads
// a body stores a pending one first: the entry's RichText, Position and
// RichFile do, and so does every save. No reader ever sees a body older than
// the one in the editor.
//
// A body stays pending until it has been stored: when storing fails (a full
// disk), it is kept, with the text it had then, and every later store tries
// again. Usually one body is pending at a time; more only while stores fail.

// Gives a pending body as rich text.
using TBodySource = std::function<QString()>;
// Writes Body into Item; raises when it cannot.
using TBodyStore = std::function<void(TThemeItem *Item, const QString &Body)>;

// Item's body has changed: Body gives it and Store writes it. Replaces
// Item's pending body. When Item had none, the bodies pending for other
// entries are stored first; those that still cannot be stored stay pending
// without a word here, and the next StorePendingBody raises their error.
void SetPendingBody(TThemeItem *Item, TBodySource Body, TBodyStore Store);
// The entry whose body was made pending last; null when none is pending.
TThemeItem *PendingBodyEntry();
bool BodyPending(const TThemeItem *Item);
// Item's pending body as it would be stored; empty when none is pending.
QString PendingBodyText(const TThemeItem *Item);
// Stores every pending body into its entry. A body whose store raises stays
// pending; once all have been tried, the first error goes to the caller.
void StorePendingBody();
// The same for Item's pending body only.
void StorePendingBody(const TThemeItem *Item);
// Drops Item's pending body unstored: the entry or the editor is going away.
void ForgetPendingBody(const TThemeItem *Item);
