#include "viewers/FormatSourceScan.h"

#include "viewers/FormatUtils.h"

#include <algorithm>

bool IsWholeWord(QStringView Text, int Start, int Length)
{
    const int Before = Start;
    const int After = Start + Length + 1;
    return (Before < 1 || IsWordDelimiter(Text[Before - 1]))
           && (After > Text.size() || IsWordDelimiter(Text[After - 1]));
}

int SourceLineEndState(const TSourceLanguage &Lang, QStringView Text, int State)
{
    const auto Ignore = [](int, int) {};
    return ScanSourceLine<false>(Lang, Text, State, [](int, int, int) {}, Ignore, Ignore);
}

bool UpdateSourceLineStates(TStringList *Lines, TIntegerList *Marks, int Startline, int Endline,
                            bool All, int StopAfter, int KindBits,
                            const std::function<int(QStringView Text, int State)> &EndState)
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
        const bool Right = (Mark < 0) == Open && (!Open || (Mark & Carried & ~LineStateOpen));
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
