/*
 * Drives the whole parse. Parse pulls tokens one at a time and hands each to a handler by its
 * type. Each open brace pushes a copy of the enclosing group's state onto FStack. Each close brace
 * pops it, and ends a destination when the popped group's Dest differs from its parent's. Content
 * text collects in FPending under one character state and goes to the sink when that state changes
 * or a paragraph, cell, row, picture or table boundary needs it first; other destinations gather
 * text in FCollect. Header tables fill FTables, whose Version is raised on every change.
 */
#include "platform/rtf/RtfParser.h"

#include "platform/rtf/RtfField.h"
#include "platform/rtf/RtfFormat.h"
#include "platform/rtf/RtfProperties.h"
#include "platform/rtf/RtfRules.h"
#include "platform/rtf/RtfSink.h"

#include <algorithm>
#include <utility>

namespace {

// The largest first number of a list that LibreOffice and the Windows
// control take (16 bits); the writer's lists start no later.
constexpr int kMaxListNumber = 65535;

int Twips(const RtfToken &token)
{
    return RtfFormat::ClampTwips(token.ParamOr());
}

// A list's first number (\pnstart, \levelstartat).
int ListNumber(const RtfToken &token)
{
    // A missing parameter counts as 1, and the value is clamped, so \pnstart70000 becomes 65535
    // and a negative start becomes 0.
    return std::clamp(token.ParamOr(1), 0, kMaxListNumber);
}

}  // namespace

// FInput is kept beside the tokenizer so EndPicture can slice a \pict group's raw bytes by offset;
// the input must outlive any picture Source handed out.
RtfParser::RtfParser(QByteArrayView input, RtfSink &sink)
    : FInput(input), FTokens(input), FSink(sink)
{
}

bool RtfParser::Parse(QString *error)
{
    const RtfToken open = FTokens.Next();
    const RtfToken header = FTokens.Next();
    // Only the brace and the word's name are checked; the number after \rtf is not.
    if (open.Type != RtfToken::Open || header.Type != RtfToken::Word || header.Name != "rtf") {
        if (error)
            *error = QStringLiteral("Der Text ist kein RTF: der Kopf \"{\\rtf1\" fehlt.");
        return false;
    }
    // OpenGroup never grows the stack past MaxDepth, so after this reservation the vector never
    // reallocates.
    FStack.reserve(MaxDepth);
    // The bottom group is the document's outer group, already opened by the first token. It is
    // never popped: a close brace or skip at that level ends the parse instead, so Top() always
    // has an element.
    FStack.push_back(Group{});
    // The sink starts before any header table is read, so FTables is still empty here and grows as
    // the tables arrive.
    FSink.Start(FTables);

    // The loop stops at the end of input or when the outer group closes, so bytes after the last
    // brace are ignored.
    while (!FDone) {
        const RtfToken token = FTokens.Next();
        switch (token.Type) {
        case RtfToken::End:
            FDone = true;
            break;
        case RtfToken::Open:
            OpenGroup();
            break;
        case RtfToken::Close:
            CloseGroup();
            break;
        case RtfToken::Word:
            HandleWord(token);
            break;
        case RtfToken::Symbol:
            HandleSymbol(token.Character);
            break;
        case RtfToken::Hex:
            HandleHex(token.Byte);
            break;
        case RtfToken::Text:
            HandleText(token.Data);
            break;
        case RtfToken::Binary:
            HandleBinary(token.Data);
            break;
        }
    }

    // Pending text goes out first, then a table still open is closed with its row, and the outer
    // group's state ends the document.
    FlushText();
    if (FTableOpen)
        EnsureContext(false);
    FSink.Finish(Top().Para, Top().Chr);
    return true;
}

// Groups --------------------------------------------------------------------

void RtfParser::OpenGroup()
{
    RtfRules::AtBrace(FSkipChars, FIgnorable, FDecoder);
    // A group past MaxDepth is skipped whole without a push. Its closing brace is consumed by the
    // tokenizer and never reaches CloseGroup, so the stack stays balanced.
    if (FStack.size() >= size_t(MaxDepth)) {
        FTokens.SkipGroup();
        return;
    }
    // The new group starts as a copy of its parent, so properties inherit and are restored when it
    // closes. EndsList is cleared because only the group that holds \list itself may store the
    // list.
    Group group = Top();
    group.EndsList = false;
    FStack.push_back(std::move(group));
}

void RtfParser::CloseGroup()
{
    RtfRules::AtBrace(FSkipChars, FIgnorable, FDecoder);
    // A closing brace with only the bottom group left closes the document and stops parsing.
    if (FStack.size() <= 1) {
        FDone = true;
        return;
    }
    const Group closed = std::move(FStack.back());
    FStack.pop_back();
    Group &parent = Top();
    // Levels gathered under FListId are stored only when the closing group is the one that carried
    // \list and at least one level was read.
    if (closed.EndsList && FListLevels.size() > 0) {
        FTables.Lists.insert(FListId, FListLevels);
        ++FTables.Version;
    }
    // The entry being read is committed here, so the table's last \f entry is stored even if
    // nothing after it commits it.
    if (closed.Dest == Destination::FontTable)
        CommitFont();
    // An inner group that stays in its parent's destination just pops; only one that switched
    // destination ends it.
    if (closed.Dest != parent.Dest)
        EndDestination(closed, parent);
}

void RtfParser::SkipGroup()
{
    FTokens.SkipGroup();
    FSkipChars = 0;
    if (FStack.size() <= 1)
        FDone = true;
    else
        FStack.pop_back();
}

void RtfParser::EndDestination(const Group &closed, Group &parent)
{
    switch (closed.Dest) {
    case Destination::FontTable:
        // The parent's code page is recomputed for its current font, which the table just read may
        // have defined.
        parent.CodePage = FTables.FontCodePage(parent.Chr.Font);
        break;
    case Destination::FieldInstruction:
        // The collected instruction text becomes the link of the enclosing \field group; \fldrslt
        // later copies it into the character state.
        parent.FieldLink = RtfField::HyperlinkTarget(FCollect);
        break;
    case Destination::Numbering:
        // The \pn group's own mark disappears on pop, so the mark its numbering words built is
        // copied into the enclosing paragraph.
        parent.Para.Mark = closed.Para.Mark;
        break;
    case Destination::NumberingBefore:
        parent.Para.Mark.TextBefore = FCollect;
        break;
    case Destination::NumberingAfter:
        parent.Para.Mark.TextAfter = FCollect;
        break;
    case Destination::LevelText:
        // With no \listlevel read yet, the level text is dropped.
        if (!FListLevels.isEmpty())
            FListLevels.last().Text = FCollect;
        break;
    case Destination::Picture:
        EndPicture(closed);
        break;
    case Destination::Content:
    case Destination::ColorTable:
    case Destination::ListTable:
    case Destination::ListOverrideTable:
        break;
    }
    // Clearing after every destination end keeps one destination's text out of the next.
    FCollect.clear();
}

// Control words ---------------------------------------------------------------

void RtfParser::HandleWord(const RtfToken &token)
{
    const RtfKeyword keyword = RtfKeywords::Find(token.Name);
    FWordOffset = token.Offset;
    // A control word ends any multi-byte character; a lead byte still waiting in the decoder is
    // dropped.
    FDecoder.Reset();
    // After \* the word must be a destination this parser reads; otherwise, and always inside a
    // picture, the rest of the group is skipped.
    if (FIgnorable) {
        FIgnorable = false;
        if (Top().Dest == Destination::Picture || !HandleDestinationWord(keyword))
            SkipGroup();
        return;
    }
    if (RtfRules::SkipOne(FSkipChars))
        return;
    if (Top().Dest == Destination::Picture) {  // nothing in a picture reaches further
        if (RtfKeywords::IsDestination(keyword))
            SkipGroup();
        else
            HandlePictureWord(keyword, token);
        return;
    }
    // Destination and document words act in any destination; all other words depend on the current
    // one.
    if (HandleDestinationWord(keyword) || HandleDocumentWord(keyword, token))
        return;
    switch (Top().Dest) {
    case Destination::Content:
        // The chain stops at the first handler that accepts the word: character, paragraph (with
        // the current tab kind), special characters and \par, cell and row ends, then row
        // definitions. A word none accepts is ignored.
        HandleCharWord(keyword, token) || RtfProperties::ApplyPara(keyword, token, Top().Para, FTabKind) || HandleContentWord(keyword) ||
            HandleTableWord(keyword) || FRows.Handle(keyword, token);
        break;
    case Destination::Picture:
        break;
    case Destination::Numbering:
        HandleNumberingWord(keyword, token);
        break;
    case Destination::FontTable:
    case Destination::ColorTable:
    case Destination::ListTable:
    case Destination::ListOverrideTable:
        HandleHeaderTableWord(keyword, token);
        break;
    case Destination::LevelText:
    case Destination::FieldInstruction:
    case Destination::NumberingBefore:
    case Destination::NumberingAfter:
        HandleContentWord(keyword);
        break;
    }
}

bool RtfParser::HandleDocumentWord(RtfKeyword keyword, const RtfToken &token)
{
    Group &top = Top();
    switch (keyword) {
    case RtfKeyword::DefaultFont:
        FTables.DefaultFont = token.ParamOr();
        top.Chr.Font = FTables.DefaultFont;
        break;
    case RtfKeyword::UnicodeSkip:
        top.UnicodeSkip = RtfRules::UnicodeSkip(token);
        return true;
    case RtfKeyword::Unicode:
        AppendChar(RtfRules::UnicodeChar(token));
        FSkipChars = top.UnicodeSkip;
        return true;
    default:
        if (!RtfRules::ApplyDocumentCodePage(keyword, token, FTables))
            return false;
        break;
    }
    top.CodePage = FTables.FontCodePage(top.Chr.Font);
    return true;
}

bool RtfParser::HandleDestinationWord(RtfKeyword keyword)
{
    Group &top = Top();
    switch (keyword) {
    case RtfKeyword::FontTable:
        // Each header table is read once; a second \fonttbl, \colortbl, \listtable or
        // \listoverridetable is skipped whole.
        if (std::exchange(FHaveFonts, true)) {
            SkipGroup();
            break;
        }
        top.Dest = Destination::FontTable;
        FFontOpen = false;
        break;
    case RtfKeyword::ColorTable:
        if (std::exchange(FHaveColors, true)) {
            SkipGroup();
            break;
        }
        top.Dest = Destination::ColorTable;
        FColorSet = false;
        break;
    case RtfKeyword::Picture:
        // SkipGroup has already popped the \pict group, so EmitPicture checks the parent's
        // destination and hidden state. An empty picture still tells the sink a picture sits here.
        if (!FSink.WantsPictureData()) {
            SkipGroup();
            FPicture = RtfPicture{};
            EmitPicture();
            break;
        }
        top.Dest = Destination::Picture;
        // The offset of \pict begins Source. FHalfByte is reset so a hex digit left over from an
        // earlier picture cannot join this one.
        top.PictureStart = FWordOffset;
        FPicture = RtfPicture{};
        FHalfByte = -1;
        break;
    case RtfKeyword::Field:
        top.FieldLink.clear();
        break;
    case RtfKeyword::FieldInstruction:
        top.Dest = Destination::FieldInstruction;
        top.CodePage = FTables.CodePage;  // not the Symbol font of the text around
        FCollect.clear();
        break;
    case RtfKeyword::FieldResult:
        // The field group's FieldLink, set from \fldinst, becomes the link of the result text.
        top.Chr.Link = top.FieldLink;
        break;
    case RtfKeyword::ListTable:
        if (std::exchange(FHaveLists, true)) {
            SkipGroup();
            break;
        }
        top.Dest = Destination::ListTable;
        break;
    case RtfKeyword::List:
        // Outside the list table these words are returned unhandled so later handlers may take
        // them.
        if (top.Dest != Destination::ListTable)
            return false;
        top.EndsList = true;
        FListId = 0;
        FListLevels.clear();
        break;
    case RtfKeyword::ListLevel:
        if (top.Dest != Destination::ListTable)
            return false;
        // Levels past RtfParaState::MaxListLevels are not added, so their words act on the last
        // level kept.
        if (FListLevels.size() < RtfParaState::MaxListLevels)
            FListLevels.append(RtfListLevel{});
        break;
    case RtfKeyword::LevelText:
        // \leveltext outside a list table is skipped whole.
        if (top.Dest != Destination::ListTable) {
            SkipGroup();
            break;
        }
        top.Dest = Destination::LevelText;
        FCollect.clear();
        break;
    case RtfKeyword::ListOverrideTable:
        if (std::exchange(FHaveOverrides, true)) {
            SkipGroup();
            break;
        }
        top.Dest = Destination::ListOverrideTable;
        break;
    case RtfKeyword::Numbering:
        top.Dest = Destination::Numbering;
        // Each \pn starts from a fresh mark with decimal numbering until a numbering word changes
        // it.
        top.Para.Mark = RtfListMark{};
        top.Para.Mark.Numbering = RtfNumbering::Decimal;
        break;
    case RtfKeyword::NumberingBefore:
    case RtfKeyword::NumberingAfter:
        // \pntxtb and \pntxta count only inside a \pn group; elsewhere they are skipped.
        if (top.Dest != Destination::Numbering) {
            SkipGroup();
            break;
        }
        top.Dest = keyword == RtfKeyword::NumberingBefore ? Destination::NumberingBefore
                                                          : Destination::NumberingAfter;
        FCollect.clear();
        break;
    // The destination is left unchanged, so the group's content is read as the surrounding
    // destination's.
    case RtfKeyword::Transparent:
        break;
    case RtfKeyword::SkippedDestination:
        SkipGroup();
        break;
    default:
        return false;
    }
    return true;
}

bool RtfParser::HandleHeaderTableWord(RtfKeyword keyword, const RtfToken &token)
{
    Group &top = Top();
    switch (keyword) {
    case RtfKeyword::Font:
        // Each \f commits the previous entry and starts a new one. The code page falls back to the
        // document's until the entry's own charset or code page word.
        if (top.Dest == Destination::FontTable) {
            CommitFont();
            top.CodePage = FTables.CodePage;
            FFontOpen = true;
            FFontNumber = token.ParamOr();
            FFont = RtfFont{};
            FCollect.clear();
        } else if (top.Dest == Destination::ListTable && !FListLevels.isEmpty()) {
            FListLevels.last().Font = token.ParamOr();
        }
        break;
    case RtfKeyword::Red:
        // Components are clamped, so \red300 gives 255. FColorSet records that the entry names a
        // colour at all.
        FRed = qBound(0, token.ParamOr(), 255);
        FColorSet = true;
        break;
    case RtfKeyword::Green:
        FGreen = qBound(0, token.ParamOr(), 255);
        FColorSet = true;
        break;
    case RtfKeyword::Blue:
        FBlue = qBound(0, token.ParamOr(), 255);
        FColorSet = true;
        break;
    case RtfKeyword::ListId:
        // In the override table \listid names the list an override points to; elsewhere it is the
        // id of the list being defined.
        if (top.Dest == Destination::ListOverrideTable)
            FOverrideListId = token.ParamOr();
        else
            FListId = token.ParamOr();
        break;
    case RtfKeyword::LevelFormat:
        if (!FListLevels.isEmpty())
            FListLevels.last().Format = token.ParamOr();
        break;
    case RtfKeyword::LevelStartAt:
        if (!FListLevels.isEmpty())
            FListLevels.last().StartAt = ListNumber(token);
        break;
    case RtfKeyword::ListOverride:
        if (top.Dest == Destination::ListOverrideTable) {
            // The \ls number maps to the list named by the last \listid read in the override
            // table.
            FTables.Overrides.insert(token.ParamOr(), FOverrideListId);
            ++FTables.Version;
        }
        break;
    default:
        // The result tells whether the word was a font charset or code page word.
        return RtfRules::ApplyFontCodePage(keyword, token, FFont, FTables.CodePage, top.CodePage);
    }
    return true;
}

bool RtfParser::HandleCharWord(RtfKeyword keyword, const RtfToken &token)
{
    RtfCharState &chr = Top().Chr;
    switch (keyword) {
    case RtfKeyword::Plain: {
        const QString link = chr.Link;  // a field result's link is no character property
        chr = RtfCharState{};
        chr.Link = link;
        // \plain resets the character state and selects the default font, which also resets the
        // group's code page.
        SetFont(FTables.DefaultFont);
        return true;
    }
    case RtfKeyword::Font:
        SetFont(token.ParamOr());
        return true;
    default:
        return RtfProperties::ApplyChar(keyword, token, chr);
    }
}

bool RtfParser::HandleNumberingWord(RtfKeyword keyword, const RtfToken &token)
{
    Group &top = Top();
    RtfListMark &mark = top.Para.Mark;
    switch (keyword) {
    case RtfKeyword::NumberBullet:
        mark.Numbering = RtfNumbering::Bullet;
        break;
    case RtfKeyword::NumberBody:
        break;
    case RtfKeyword::NumberDecimal:
        mark.Numbering = RtfNumbering::Decimal;
        break;
    case RtfKeyword::NumberUpperLetter:
        mark.Numbering = RtfNumbering::UpperLetter;
        break;
    case RtfKeyword::NumberLowerLetter:
        mark.Numbering = RtfNumbering::LowerLetter;
        break;
    case RtfKeyword::NumberUpperRoman:
        mark.Numbering = RtfNumbering::UpperRoman;
        break;
    case RtfKeyword::NumberLowerRoman:
        mark.Numbering = RtfNumbering::LowerRoman;
        break;
    case RtfKeyword::NumberStart:
        mark.Start = ListNumber(token);
        break;
    case RtfKeyword::NumberFont:
        // \pnf changes only the code page for decoding the \pn text.
        top.CodePage = FTables.FontCodePage(token.ParamOr());
        break;
    default:
        return false;
    }
    return true;
}

bool RtfParser::HandleContentWord(RtfKeyword keyword)
{
    switch (keyword) {
    case RtfKeyword::Par:
        // \par outside content is consumed without adding anything to the collected text.
        if (Top().Dest == Destination::Content)
            EndParagraph();
        return true;
    default:
        break;
    }
    // Other words that stand for one character come from RtfRules::WordChar; 0 means the word
    // names none.
    const char16_t ch = RtfRules::WordChar(keyword);
    if (!ch)
        return false;
    AppendChar(ch);
    return true;
}

bool RtfParser::HandlePictureWord(RtfKeyword keyword, const RtfToken &token)
{
    switch (keyword) {
    case RtfKeyword::PngBlip:
        FPicture.Type = RtfPicture::Png;
        break;
    case RtfKeyword::JpegBlip:
        FPicture.Type = RtfPicture::Jpeg;
        break;
    case RtfKeyword::DibBlip:
        FPicture.Type = RtfPicture::Dib;
        break;
    case RtfKeyword::OtherBlip:
        FPicture.Type = RtfPicture::Other;
        break;
    case RtfKeyword::PictureWidth:
        FPicture.Width = Twips(token);
        break;
    case RtfKeyword::PictureHeight:
        FPicture.Height = Twips(token);
        break;
    case RtfKeyword::PictureGoalWidth:
        FPicture.GoalWidth = Twips(token);
        break;
    case RtfKeyword::PictureGoalHeight:
        FPicture.GoalHeight = Twips(token);
        break;
    case RtfKeyword::PictureScaleX:
        // A scale word without a number means 100 percent.
        FPicture.ScaleX = token.ParamOr(100);
        break;
    case RtfKeyword::PictureScaleY:
        FPicture.ScaleY = token.ParamOr(100);
        break;
    default:
        return false;
    }
    return true;
}

void RtfParser::HandleSymbol(char symbol)
{
    // Control symbols go to RtfRules, which calls back into the text and character paths below.
    RtfRules::HandleSymbol(
        symbol, FIgnorable, FSkipChars, [this](QByteArrayView text) { HandleText(text); },
        [this](char16_t ch) { AppendChar(ch); });
}

bool RtfParser::HandleTableWord(RtfKeyword keyword)
{
    switch (keyword) {
    case RtfKeyword::Cell:
        EndCell();
        return true;
    case RtfKeyword::Row:
        EndRow();
        return true;
    case RtfKeyword::NestedCell:
    // Nested-table cell and row ends are reported only as paragraph ends.
    case RtfKeyword::NestedRow:
        EndParagraph();
        return true;
    default:
        return false;
    }
}

// Text ------------------------------------------------------------------------

void RtfParser::HandleText(QByteArrayView bytes)
{
    if (RtfRules::SkipText(FSkipChars, bytes))
        return;
    Group &top = Top();
    switch (top.Dest) {
    case Destination::Picture:
        // Picture text is hexadecimal. FHalfByte carries an odd digit into the next run of text.
        RtfPictureData::AppendHex(bytes, FPicture.Data, FHalfByte);
        return;
    case Destination::ColorTable:
        // In the colour table each ';' ends one entry and every other byte is ignored.
        for (const char c : bytes)
            if (c == ';')
                CommitColor();
        return;
    case Destination::ListTable:
    case Destination::ListOverrideTable:
    // Text in list tables and in \pn groups outside their text destinations is dropped.
    case Destination::Numbering:
        return;
    default:
        break;
    }
    // Every other destination decodes with the group's code page; FDecoded is scratch reused on
    // each call.
    AppendChars(RtfRules::Decode(FDecoder, top.CodePage, bytes, FDecoded));
}

void RtfParser::HandleHex(unsigned char byte)
{
    if (RtfRules::SkipOne(FSkipChars))
        return;
    const char c = static_cast<char>(byte);
    const Destination dest = Top().Dest;
    // \'hh escapes count inside neither a picture nor the colour table.
    if (dest == Destination::Picture || dest == Destination::ColorTable)
        return;
    // One byte of a multi-byte character may wait for the next escape.
    AppendChars(RtfRules::Decode(FDecoder, Top().CodePage, QByteArrayView(&c, 1), FDecoded));
}

void RtfParser::HandleBinary(QByteArrayView data)
{
    if (RtfRules::SkipOne(FSkipChars))
        return;
    if (Top().Dest == Destination::Picture)
        FPicture.Data.append(data.data(), data.size());
}

void RtfParser::AppendChar(char16_t ch)
{
    const QChar c(ch);
    AppendChars(QStringView(&c, 1));
}

void RtfParser::AppendChars(QStringView text)
{
    if (text.isEmpty())
        return;
    if (Top().Dest == Destination::Content)
        AppendContent(text);
    else
        RtfRules::CollectChars(Top().Dest, text, FFontOpen, FCollect, [this] { CommitFont(); });
}

void RtfParser::AppendContent(QStringView text)
{
    const Group &top = Top();
    // Hidden text is dropped before it can open or close a table.
    if (top.Chr.Hidden)
        return;
    // The table context is settled first, so text already pending is flushed under the old
    // context.
    EnsureContext(InTable());
    // A new character state starts a new run: text gathered under the old state is flushed first.
    if (!(top.Chr == FPendingChr)) {
        FlushText();
        FPendingChr = top.Chr;
    }
    RtfRules::AppendTextChars(text, FPending);
}

void RtfParser::FlushText()
{
    if (FPending.isEmpty())
        return;
    FSink.Text(FPending, FPendingChr);
    FPending.clear();
}

// Structure -------------------------------------------------------------------

bool RtfParser::InTable() const
{
    const RtfParaState &para = FStack.back().Para;
    // Whether content is in a table depends on \intbl, the nesting level and whether a row
    // definition exists.
    return RtfRules::InTable(para.InTable, para.Nesting, FRows.Defined());
}

// Pending text is flushed before each structure event so the sink receives it in document order.
// Closing ends an open row with the current row definition before the table ends.
void RtfParser::EnsureContext(bool inTable)
{
    if (inTable) {
        if (!FTableOpen) {
            FlushText();
            FSink.TableStart();
            FTableOpen = true;
        }
        if (!FRowOpen) {
            FlushText();
            FSink.RowStart();
            FRowOpen = true;
        }
    } else if (FTableOpen) {
        FlushText();
        if (FRowOpen) {
            FSink.RowEnd(FRows.Row());
            FRowOpen = false;
        }
        FSink.TableEnd();
        FTableOpen = false;
    }
}

void RtfParser::EndParagraph()
{
    // Settling the context first means a paragraph after a table closes that table before the
    // paragraph is reported.
    EnsureContext(InTable());
    FlushText();
    FSink.ParagraphEnd(Top().Para, Top().Chr);
}

void RtfParser::EndCell()
{
    // \cell opens a table and row even without \intbl.
    EnsureContext(true);
    FlushText();
    FSink.CellEnd(Top().Para, Top().Chr);
}

void RtfParser::EndRow()
{
    // The table itself stays open until content outside a table arrives.
    FlushText();
    if (FRowOpen) {
        FSink.RowEnd(FRows.Row());
        FRowOpen = false;
    }
    FRows.EndRow();
}

void RtfParser::EndPicture(const Group &closed)
{
    // CloseGroup runs after the closing brace is read, so the slice reaches from \pict through
    // that brace.
    FPicture.Source = FInput.sliced(closed.PictureStart, FTokens.Position() - closed.PictureStart);
    EmitPicture();
    FPicture = RtfPicture{};
}

void RtfParser::EmitPicture()
{
    const Group &top = Top();
    // Pictures are dropped after the document has ended, outside content and in hidden text.
    if (FDone || top.Dest != Destination::Content || top.Chr.Hidden)
        return;
    EnsureContext(InTable());
    FlushText();
    FSink.Picture(FPicture, top.Chr);
}

// Header tables ---------------------------------------------------------------

void RtfParser::SetFont(int number)
{
    Group &top = Top();
    top.Chr.Font = number;
    // Switching font also switches the code page used for its text.
    top.CodePage = FTables.FontCodePage(number);
}

void RtfParser::CommitFont()
{
    if (!FFontOpen)
        return;
    // Cleared first so an entry is committed once; Version rises only when RtfRules::CommitFont
    // reports a stored entry.
    FFontOpen = false;
    if (RtfRules::CommitFont(FFontNumber, FFont, FCollect, FTables))
        ++FTables.Version;
}

void RtfParser::CommitColor()
{
    // An entry with no colour words, as in a leading ";", is stored as an invalid QColor. The
    // components reset for the next entry.
    FTables.Colors.append(FColorSet ? QColor(FRed, FGreen, FBlue) : QColor());
    ++FTables.Version;
    FRed = FGreen = FBlue = 0;
    FColorSet = false;
}
