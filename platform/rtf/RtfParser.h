#pragma once

#include "platform/rtf/RtfCodePage.h"
#include "platform/rtf/RtfKeywords.h"
#include "platform/rtf/RtfPicture.h"
#include "platform/rtf/RtfRowReader.h"
#include "platform/rtf/RtfRules.h"
#include "platform/rtf/RtfState.h"
#include "platform/rtf/RtfTables.h"
#include "platform/rtf/RtfTokenizer.h"

#include <QString>

#include <vector>

class RtfSink;

// Walks an RTF document's groups and control words and tells a sink what
// the content is. Group nesting is kept on an explicit stack: groups deeper
// than MaxDepth are skipped whole, so no input can exhaust the call stack,
// and everything the parser keeps grows at most with the input's length.
class RtfParser {
public:
    static constexpr int MaxDepth = 256;

    RtfParser(QByteArrayView input, RtfSink &sink);

    // Reads the whole input. Returns false, with a German message, only
    // when the input does not begin with an RTF header.
    bool Parse(QString *error);

private:
    using Destination = RtfDestination;

    struct Group {
        RtfCharState Chr;
        RtfParaState Para;
        Destination Dest = Destination::Content;
        int UnicodeSkip = 1;        // \ucN
        int CodePage = RtfCodePage::Ansi;
        QString FieldLink;          // hyperlink of the field this group belongs to
        qsizetype PictureStart = 0; // offset of the group's \pict
        bool EndsList = false;      // the group of a \list definition
    };

    void OpenGroup();
    void CloseGroup();
    void SkipGroup();
    void EndDestination(const Group &closed, Group &parent);

    void HandleWord(const RtfToken &token);
    bool HandleDocumentWord(RtfKeyword keyword, const RtfToken &token);
    bool HandleDestinationWord(RtfKeyword keyword);
    bool HandleHeaderTableWord(RtfKeyword keyword, const RtfToken &token);
    bool HandleCharWord(RtfKeyword keyword, const RtfToken &token);
    bool HandleParaWord(RtfKeyword keyword, const RtfToken &token);
    bool HandleNumberingWord(RtfKeyword keyword, const RtfToken &token);
    bool HandleContentWord(RtfKeyword keyword);
    bool HandleTableWord(RtfKeyword keyword);
    bool HandlePictureWord(RtfKeyword keyword, const RtfToken &token);
    void HandleSymbol(char symbol);
    void HandleText(QByteArrayView bytes);
    void HandleHex(unsigned char byte);
    void HandleBinary(QByteArrayView data);

    // Decoded characters for the current destination.
    void AppendChar(char16_t ch);
    void AppendChars(QStringView text);
    void AppendContent(QStringView text);
    void FlushText();

    // Opens or closes the table around content that is (not) in a table.
    void EnsureContext(bool inTable);
    bool InTable() const;
    void EndParagraph();
    void EndCell();
    void EndRow();
    void EndPicture(const Group &closed);
    void EmitPicture();

    void SetFont(int number);
    void CommitFont();
    void CommitColor();

    Group &Top() { return FStack.back(); }

    QByteArrayView FInput;
    RtfTokenizer FTokens;
    RtfSink &FSink;
    RtfTables FTables;
    RtfTextDecoder FDecoder;
    std::vector<Group> FStack;
    bool FDone = false;
    bool FIgnorable = false;  // \* seen: an unknown destination follows
    qsizetype FWordOffset = 0;  // where the control word being handled begins
    int FSkipChars = 0;       // fallback characters of \uN still to skip

    QString FDecoded;         // scratch for decoded bytes
    QString FPending;         // content text not yet given to the sink
    RtfCharState FPendingChr;
    QString FCollect;         // text of a destination being read

    bool FTableOpen = false;
    bool FRowOpen = false;
    RtfRowReader FRows;
    RtfTabKind FTabKind = RtfTabKind::Left;

    bool FHaveFonts = false;   // the header tables are read once
    bool FHaveColors = false;
    bool FHaveLists = false;
    bool FHaveOverrides = false;
    bool FFontOpen = false;
    int FFontNumber = 0;
    RtfFont FFont;
    int FRed = 0, FGreen = 0, FBlue = 0;
    bool FColorSet = false;
    int FListId = 0;
    QList<RtfListLevel> FListLevels;
    int FOverrideListId = 0;

    RtfPicture FPicture;
    int FHalfByte = -1;
};
