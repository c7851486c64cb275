/*
 * Out-of-line parts of the shared source scanner: the whole-word test and a line's end state.
 */
#include "viewers/FormatSourceScan.h"

#include "viewers/FormatUtils.h"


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
    // With WithRuns false the scan skips ahead to trigger characters, so runs are never reported.
    return ScanSourceLine<false>(Lang, Text, State, [](int, int, int) {}, Ignore, Ignore);
}
