#pragma once

#include "data/BodyStorage.h"
#include "data/PackedStrings.h"
#include "data/ThemeItemDocuments.h"
#include "platform/core/Classes.h"
#include "platform/core/Colors.h"

#include <QString>

// Today's day number, counted from 1899-12-30.
int Today();

// A number that grows with every change that can reorder the entry list:
// an entry's theme or incoming date, and entries added to, removed from or
// moved within a TThemeItemList. One counter serves all entries, so an order
// made at one number is current exactly while the number stands, whatever
// entries are destroyed and made anew meanwhile.
quint64 EntryOrderRevision();
void EntryOrderChanged();

// One to-do entry. Every change of a value, of the body or of the document
// list raises OnChange; assigning a value equal to the current one raises
// nothing.
//
// The body lives in one of three places: nowhere (empty), in the working
// copy at Position (loaded and unchanged since), or in the entry's own body
// file (once assigned). The body file is deleted with the entry.
class TThemeItem : public TObject {
public:
    // A new entry received today.
    TThemeItem();
    // A new entry received on the day AInDate.
    explicit TThemeItem(int AInDate);
    // The values of an entry as a data file keeps them; the name packed as
    // the file's reading packs it.
    struct TStored {
        TPackedStrings Name;
        QString Theme;
        TColor Color = clWhite;
        int Info = -1;
        int State = -1;
        int Priority = -1;
        int Rating = -1;
        int InDate = -1;
        int OutDate = -1;
        qint64 Position = -1;
    };
    // An entry read from a data file, with Stored's values and no documents
    // yet.
    explicit TThemeItem(TStored &&Stored);
    ~TThemeItem() override;
    TThemeItem(const TThemeItem &) = delete;
    TThemeItem &operator=(const TThemeItem &) = delete;

    // Entries made on the heap come from blocks of many entries each, not
    // from one allocation apiece: a file loads thousands at once. A
    // destroyed entry's place serves the next one made.
    static void *operator new(std::size_t Size);
    // Room for Count entries about to be made, in one block where they need
    // a new one (as for a file's entries, whose count is known up front).
    static void Reserve(int Count);
    static void operator delete(void *Item, std::size_t Size);

    QString Name() const;
    void SetName(const QString &Value);
    const QString &Theme() const { return FTheme; }
    void SetTheme(const QString &Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    // Attribute indexes and day numbers; -1 when not set.
    int Info() const { return FInfo; }
    void SetInfo(int Value);
    int State() const { return FState; }
    void SetState(int Value);
    int Priority() const { return FPriority; }
    void SetPriority(int Value);
    int Rating() const { return FRating; }
    void SetRating(int Value);
    int InDate() const { return FInDate; }
    void SetInDate(int Value);
    int OutDate() const { return FOutDate; }
    // A new outgoing date also clears the alarm flag, so that the alarm is
    // given again for it.
    void SetOutDate(int Value);

    // Where the body stands and the body itself. Each of these reads first
    // stores a body still pending in the editor for this entry
    // (data/PendingBody.h). While that store fails, RichText gives the
    // pending body and Position -1; RichFile raises the error.
    //
    // The offset of the body's length field in the working copy; -1 when
    // the body is not taken from there.
    qint64 Position() const;
    void SetPosition(qint64 Value) { FPosition = Value; }
    // Bit 0: the date alarm has been given for this entry.
    int Flags() const { return FFlags; }
    void SetFlags(int Value) { FFlags = Value; }
    // The body file's full path; empty until the body is first assigned.
    // The file is marked as in use by this session while the entry holds it.
    const QString &RichFile() const;

    // The body as rich text, read anew on every call; empty when there is
    // none or its source has gone.
    QString RichText() const;
    // Writes Value into the entry's body file (created on first use) and
    // raises OnChange, even for an unchanged text. The working copy is no
    // longer consulted once the file has been written; a failed write raises
    // EOSError or EInOutError and leaves the entry as it was.
    void SetRichText(const QString &Value);

    void Change();

    TNotifyEvent OnChange;
    // The documents: full paths of files or folders, compared
    // case-sensitively.
    TThemeItemDocuments List;

private:
    void Assign(int &Field, int Value);
    // Stores a body pending for this entry; true when one is still pending
    // because its store failed.
    bool BodyStillPending() const;

    // The name once assigned; until then the one read, in FPackedName.
    QString FName;
    TPackedStrings FPackedName;
    QString FTheme;
    TColor FColor = clWhite;
    int FInfo = -1;
    int FState = -1;
    int FPriority = -1;
    int FRating = -1;
    int FInDate;
    int FOutDate = -1;
    int FFlags = 0;
    qint64 FPosition = -1;
    QString FRichFile;
    TBodyFileHold FRichHold;
};
