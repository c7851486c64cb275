#pragma once

#include "viewers/FormatHighlighter.h"

#include <QStringView>

#include <algorithm>

// The line scanner that the Pascal-like and the generic highlighter share:
// constructs with an opener and a closer (the first kinds of which carry
// over to the next line), a line comment, characters that stand alone,
// runs of ASCII letters and runs of other characters. Painting, printing
// and the line states all go through ScanSourceLine, so they agree.

struct TSourceConstruct {
    const char16_t *Opener;
    const char16_t *Closer;
    int Role;
};

// A set of characters below 128.
struct TCharMask {
    quint64 Low = 0;
    quint64 High = 0;

    constexpr bool Contains(char16_t C) const
    {
        return C < 64 ? (Low >> C) & 1u : C < 128 ? (High >> (C - 64)) & 1u : false;
    }
};

constexpr TCharMask MakeCharMask(const char16_t *Chars)
{
    TCharMask Mask;
    for (; *Chars; ++Chars) {
        if (*Chars < 64)
            Mask.Low |= quint64(1) << *Chars;
        else if (*Chars < 128)
            Mask.High |= quint64(1) << (*Chars - 64);
    }
    return Mask;
}

struct TSourceLanguage {
    const TSourceConstruct *Constructs;
    int ConstructCount;
    // Kinds 0 to CarriedKinds - 1 carry over to the next line.
    int CarriedKinds;
    const char16_t *LineComment;
    int LineCommentRole;
    // Characters drawn one by one in SpecialRole.
    TCharMask Specials;
    int SpecialRole;
    // Every character that can begin an opener or the line comment.
    TCharMask Triggers;
};

constexpr bool IsAsciiLetter(char16_t C)
{
    return (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z');
}

// True when the characters next to the run Start .. Start + Length - 1
// (0-based), where there are any, are word delimiters.
bool IsWholeWord(QStringView Text, int Start, int Length);

// Scans Text in start state State (bit 31 with the kind bit of a carried
// construct, or not). Token(Start, Length, Role) gets the constructs, line
// comments and special characters, Word(Start, Length) every letter run and
// Other(Start, Length) every run of other characters, in line order. Gives
// the end state: bit 31 with the kind bit of a carried construct left open,
// else 0. Without runs only the state is computed.
template <bool WithRuns = true, class TToken, class TWord, class TOther>
int ScanSourceLine(const TSourceLanguage &Lang, QStringView Text, int State, TToken &&Token,
                   TWord &&Word, TOther &&Other)
{
    const int n = static_cast<int>(Text.size());
    int i = 0;
    if (State < 0) {
        for (int Kind = 0; Kind < Lang.CarriedKinds; ++Kind) {
            if (!(State & LineStateKindBit(Kind)))
                continue;
            const TSourceConstruct &C = Lang.Constructs[Kind];
            const QStringView Closer(C.Closer);
            const qsizetype p = Text.indexOf(Closer);
            if (p < 0) {
                Token(0, n, C.Role);
                return LineStateOpen | LineStateKindBit(Kind);
            }
            i = static_cast<int>(p + Closer.size());
            Token(0, i, C.Role);
            break;
        }
    }
    enum { None, Letters, Others } Run = None;
    int RunStart = 0;
    const auto Flush = [&] {
        if constexpr (WithRuns) {
            if (Run == Letters)
                Word(RunStart, i - RunStart);
            else if (Run == Others)
                Other(RunStart, i - RunStart);
        }
        Run = None;
    };
    const QStringView LineComment(Lang.LineComment);
    while (i < n) {
        if constexpr (!WithRuns) {
            while (i < n && !Lang.Triggers.Contains(Text[i].unicode()))
                ++i;
            if (i >= n)
                break;
        }
        const QStringView Rest = Text.mid(i);
        int Kind = 0;
        while (Kind < Lang.ConstructCount && !Rest.startsWith(QStringView(Lang.Constructs[Kind].Opener)))
            ++Kind;
        if (Kind < Lang.ConstructCount) {
            Flush();
            const TSourceConstruct &C = Lang.Constructs[Kind];
            const QStringView Opener(C.Opener);
            const QStringView Closer(C.Closer);
            const qsizetype j = Text.indexOf(Closer, i + Opener.size());
            if (j < 0) {
                Token(i, n - i, C.Role);
                return Kind < Lang.CarriedKinds ? LineStateOpen | LineStateKindBit(Kind) : 0;
            }
            const int End = static_cast<int>(j + Closer.size());
            Token(i, End - i, C.Role);
            i = End;
            continue;
        }
        if (!LineComment.isEmpty() && Rest.startsWith(LineComment)) {
            Flush();
            Token(i, n - i, Lang.LineCommentRole);
            return 0;
        }
        const char16_t C = Text[i].unicode();
        if (Lang.Specials.Contains(C)) {
            Flush();
            Token(i, 1, Lang.SpecialRole);
            ++i;
            continue;
        }
        const auto Kinds = IsAsciiLetter(C) ? Letters : Others;
        if (Run != Kinds) {
            Flush();
            Run = Kinds;
            RunStart = i;
        }
        ++i;
    }
    Flush();
    return 0;
}

// The end state of a line alone.
int SourceLineEndState(const TSourceLanguage &Lang, QStringView Text, int State);

// Rewrites the line states of the lines Startline to Endline from the end
// state of line Startline - 1: bit 31 and the kind bit when a line starts
// inside a carried construct; KindBits kind bits from bit 4 are cleared
// first. With All false the walk stops at a line more than StopAfter lines
// after Startline whose stored state is right and closed. EndState(Text,
// State) gives a line's end state. True when any line changed.
template <class TEndState>
bool UpdateSourceLineStates(TStringList *Lines, TIntegerList *Marks, int Startline, int Endline,
                            bool All, int StopAfter, int KindBits, TEndState &&EndState)
{
    if (!Lines || !Marks)
        return false;
    const int Count = std::min(Lines->Count(), Marks->Count());
    Startline = std::max(Startline, 0);
    Endline = std::min(Endline, Count - 1);
    int Carried = 0;
    if (Startline > 0 && Startline - 1 < Count)
        Carried = EndState(Lines->Strings(Startline - 1), Marks->Value(Startline - 1));
    int Cleared = 0;
    for (int k = 0; k < KindBits; ++k)
        Cleared |= LineStateKindBit(k);
    bool Changed = false;
    for (int i = Startline; i <= Endline; ++i) {
        int Mark = Marks->Value(i);
        const bool Open = Carried < 0;
        // Open with the carried kind bit, or closed; a kindless carried
        // state asks for bit 31 alone.
        const int Kind = Carried & ~LineStateOpen;
        const bool Right = (Mark < 0) == Open && (!Open || Kind == 0 || (Mark & Kind));
        if (Right) {
            if (!All && !Open && i > Startline + StopAfter)
                break;
        } else {
            Mark &= ~Cleared;
            Mark = Open ? Mark | Carried : Mark & ~LineStateOpen;
            Marks->SetValue(i, Mark);
            Changed = true;
        }
        Carried = EndState(Lines->Strings(i), Mark);
    }
    return Changed;
}
