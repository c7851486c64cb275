#include "platform/widgets/RichEdit.h"

#include "platform/rtf/Rtf.h"
#include "platform/rtf/RtfLists.h"
#include "platform/rtf/RtfTableSeams.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The clipboard formats under which other programs offer RTF.
const QStringList &RtfFormats()
{
    static const QStringList Formats = {QStringLiteral("text/rtf"), QStringLiteral("application/rtf"),
                                        QStringLiteral("text/richtext")};
    return Formats;
}

QString RtfFormatOf(const QMimeData *Source)
{
    for (const QString &Format : RtfFormats()) {
        if (Source->hasFormat(Format))
            return Format;
    }
    return {};
}

// Files dragged or copied from a file manager: only their names would
// arrive as text, which is not what the user meant.
bool OnlyLocalFiles(const QMimeData *Source)
{
    if (!Source->hasUrls() || Source->hasHtml() || !RtfFormatOf(Source).isEmpty())
        return false;
    const QList<QUrl> Urls = Source->urls();
    return std::all_of(Urls.begin(), Urls.end(), [](const QUrl &Url) { return Url.isLocalFile(); });
}

QUrl UnusedPictureName(QTextDocument *Document)
{
    for (int N = 1;; ++N) {
        const QUrl Name(QStringLiteral("plenvo-image:%1").arg(N));
        if (Document->resource(QTextDocument::ImageResource, Name).isNull())
            return Name;
    }
}

struct TPicture {
    int Position;
    int Length;
    QTextImageFormat Format;
};

std::vector<TPicture> PicturesOf(const QTextDocument &Document)
{
    std::vector<TPicture> Pictures;
    for (QTextBlock Block = Document.begin(); Block.isValid(); Block = Block.next()) {
        for (auto It = Block.begin(); !It.atEnd(); ++It) {
            const QTextFragment Fragment = It.fragment();
            if (Fragment.charFormat().isImageFormat())
                Pictures.push_back({Fragment.position(), Fragment.length(), Fragment.charFormat().toImageFormat()});
        }
    }
    return Pictures;
}

// Text without the stand-ins of pictures and with soft line breaks as
// line ends.
QString CleanPlainText(QString Text)
{
    Text.remove(QChar::ObjectReplacementCharacter);
    Text.replace(QChar::LineSeparator, u'\n');
    Text.replace(QChar::ParagraphSeparator, u'\n');
    return Text;
}

}  // namespace

TRichEdit::TRichEdit(QWidget *Parent) : QTextEdit(Parent)
{
    setAcceptRichText(true);
    connect(this, &QTextEdit::textChanged, this, &TRichEdit::RaiseChange);
    connect(this, &QTextEdit::cursorPositionChanged, this, &TRichEdit::CaretMoved);
    connect(this, &QTextEdit::cursorPositionChanged, this, &TRichEdit::RaiseSelectionChange);
    connect(this, &QTextEdit::selectionChanged, this, &TRichEdit::RaiseSelectionChange);
    FRenumberTimer.setSingleShot(true);
    FRenumberTimer.setInterval(RenumberDelay);
    connect(&FRenumberTimer, &QTimer::timeout, this, &TRichEdit::RenumberLists);
    FPendingTimer.setInterval(0);
    connect(&FPendingTimer, &QTimer::timeout, this, [this] { InsertPending(false); });
    connect(document(), &QTextDocument::contentsChange, this, [this](int Position, int, int Added) {
        FSeamsBlockCount = -1;
        ContentsChanged(Position, Added);
    });
}

void TRichEdit::ContentsChanged(int Position, int Added)
{
    if (FLoading)
        return;
    // Qt lays out a long text while idle, but an edit before it has got to
    // the end leaves the paragraphs it had not reached without a place for
    // good: laying out the change, it takes them for laid out and empty,
    // and counts the whole text as done. So the layout, told of the change
    // only after this, first gets to the end; once it is there this costs
    // nothing. The rest of a loaded text needs none of it: it goes in at
    // the end of what is there, which Qt lays out up to first.
    document()->documentLayout()->documentSize();
    if (FRenumbering)
        return;
    if (FRenumberTimer.isActive()) {
        FRenumberTimer.start();
        return;
    }
    // The blocks the change touched and the one after it: a removed item
    // leaves its neighbours to count on.
    const QTextBlock Last = document()->findBlock(Position + Added).next();
    for (QTextBlock Block = document()->findBlock(Position); Block.isValid(); Block = Block.next()) {
        if (RtfLists::IsPieceItem(Block)) {
            FRenumberTimer.start();
            return;
        }
        if (Block == Last)
            return;
    }
}

void TRichEdit::RenumberLists()
{
    // Undo brought back a state the history holds; renumbering it would
    // throw the redo steps away.
    if (document()->isRedoAvailable())
        return;
    FRenumbering = true;
    QTextCursor Cursor(document());
    Cursor.joinPreviousEditBlock();
    RtfLists::Renumber(*document());
    Cursor.endEditBlock();
    FRenumbering = false;
}

QString TRichEdit::Text() const
{
    InsertPending(true);
    return QString::fromLatin1(WriteRtf(*document()));
}

bool TRichEdit::Loading() const
{
    return HasPendingRtf(*document());
}

void TRichEdit::FinishLoading()
{
    InsertPending(true);
}

void TRichEdit::InsertPending(bool All) const
{
    QTextDocument *Document = document();
    if (!HasPendingRtf(*Document))
        return;
    if (All) {
        // Each step a short one, and the window painted after it, so that
        // it does not freeze; input waits, so that nothing is edited in
        // the middle of a command that wants the whole text.
        do {
            InsertPending(false);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        } while (HasPendingRtf(*Document));
        return;
    }
    const bool WasLoading = std::exchange(FLoading, true);
    const bool WasModified = Document->isModified();
    InsertPendingRtf(Document);
    Document->setModified(WasModified);
    FLoading = WasLoading;
    if (!HasPendingRtf(*Document)) {
        const_cast<QTimer &>(FPendingTimer).stop();
        // The caret's line and the line count, which the caret's place is
        // shown with, now count the whole text.
        const_cast<TRichEdit *>(this)->RaiseSelectionChange();
    }
}

void TRichEdit::FinishLoadingAtCaret()
{
    const int Position = PendingRtfPosition(*document());
    if (Position >= 0 && textCursor().selectionEnd() >= Position)
        InsertPending(true);
}

void TRichEdit::keyPressEvent(QKeyEvent *Event)
{
    FinishLoadingAtCaret();
    const int Key = Event->key();
    const bool Vertical = Key == Qt::Key_Up || Key == Qt::Key_Down || Key == Qt::Key_PageUp || Key == Qt::Key_PageDown;
    const QTextCursor Before = textCursor();
    HandleInput(
        [&] {
            if (!MovePage(Event) && !RemoveWordInParagraph(Event))
                QTextEdit::keyPressEvent(Event);
        },
        {Vertical ? TCaretMove::Across : TCaretMove::Along, Before.position(), Before, {}});
}

bool TRichEdit::MovePage(QKeyEvent *Event)
{
    const Qt::TextInteractionFlags Flags = textInteractionFlags();
    const bool Select = Flags & Qt::TextSelectableByKeyboard;
    const bool Move = Flags & (Qt::TextSelectableByKeyboard | Qt::TextEditable);
    QTextCursor::MoveOperation Step;
    QTextCursor::MoveMode Mode;
    if (Select && (Event->matches(QKeySequence::SelectNextPage) || Event->matches(QKeySequence::SelectPreviousPage))) {
        Step = Event->matches(QKeySequence::SelectNextPage) ? QTextCursor::Down : QTextCursor::Up;
        Mode = QTextCursor::KeepAnchor;
    } else if (Move
               && (Event->matches(QKeySequence::MoveToNextPage) || Event->matches(QKeySequence::MoveToPreviousPage))) {
        Step = Event->matches(QKeySequence::MoveToNextPage) ? QTextCursor::Down : QTextCursor::Up;
        Mode = QTextCursor::MoveAnchor;
    } else {
        return false;
    }
    Event->accept();
    // A page is as many lines up or down as the view is high. The steps
    // go without the selection: with it, Qt pulls its moving end back to
    // the start of the cell whenever it is a selection of cells, so that a
    // step down in a cell of more than one line comes back to where it was,
    // again and again. Each step goes on in the document, or the move ends.
    QTextCursor Cursor = textCursor();
    const int X = Cursor.verticalMovementX();
    Cursor.clearSelection();
    const bool Down = Step == QTextCursor::Down;
    qreal Distance = 0;
    qreal LastY = cursorRect(Cursor).top();
    int Previous = Cursor.position();
    bool Moved = false;
    while (Distance < viewport()->height()) {
        Previous = Cursor.position();
        Moved = Cursor.movePosition(Step) && (Down ? Cursor.position() > Previous : Cursor.position() < Previous);
        if (!Moved)
            break;
        const qreal Y = cursorRect(Cursor).top();
        Distance += std::abs(Y - LastY);
        LastY = Y;
    }
    // The line that would leave the page goes back; the view follows.
    if (Moved) {
        Cursor.setPosition(Previous);
        verticalScrollBar()->triggerAction(Down ? QAbstractSlider::SliderPageStepAdd
                                                : QAbstractSlider::SliderPageStepSub);
    }
    QTextCursor Moving = textCursor();
    Moving.setPosition(Cursor.position(), Mode);
    Moving.setVerticalMovementX(X);
    setTextCursor(Moving);
    QClipboard *Clipboard = QApplication::clipboard();
    if (Moving.hasSelection() && Clipboard->supportsSelection())
        Clipboard->setMimeData(createMimeDataFromSelection(), QClipboard::Selection);
    return true;
}

bool TRichEdit::RemoveWordInParagraph(QKeyEvent *Event)
{
    QTextCursor Cursor = textCursor();
    if (Cursor.hasSelection() || !(textInteractionFlags() & Qt::TextEditable))
        return false;
    const bool Back = Event->matches(QKeySequence::DeleteStartOfWord);
    if (!Back && !Event->matches(QKeySequence::DeleteEndOfWord))
        return false;
    // Where the word ends, before Qt widens a selection to it.
    QTextCursor Reach(Cursor);
    Reach.movePosition(Back ? QTextCursor::PreviousWord : QTextCursor::NextWord);
    QTextTable *Table = Cursor.currentTable();
    if (Reach.currentFrame() == Cursor.currentFrame() && (!Table || Table->cellAt(Reach) == Table->cellAt(Cursor)))
        return false;
    Event->accept();
    const QTextBlock Block = Cursor.block();
    Cursor.setPosition(Back ? std::max(Reach.position(), Block.position())
                            : std::min(Reach.position(), Block.position() + Block.length() - 1),
                       QTextCursor::KeepAnchor);
    Cursor.removeSelectedText();
    setTextCursor(Cursor);
    return true;
}

void TRichEdit::inputMethodEvent(QInputMethodEvent *Event)
{
    FinishLoadingAtCaret();
    QTextEdit::inputMethodEvent(Event);
}

void TRichEdit::mousePressEvent(QMouseEvent *Event)
{
    HandleInput([&] { QTextEdit::mousePressEvent(Event); }, ClickAt(Event->position()));
}

void TRichEdit::mouseMoveEvent(QMouseEvent *Event)
{
    // Only a drag moves the caret.
    if (Event->buttons() & Qt::LeftButton)
        HandleInput([&] { QTextEdit::mouseMoveEvent(Event); }, ClickAt(Event->position()));
    else
        QTextEdit::mouseMoveEvent(Event);
}

void TRichEdit::mouseReleaseEvent(QMouseEvent *Event)
{
    HandleInput([&] { QTextEdit::mouseReleaseEvent(Event); }, ClickAt(Event->position()));
}

void TRichEdit::mouseDoubleClickEvent(QMouseEvent *Event)
{
    HandleInput([&] { QTextEdit::mouseDoubleClickEvent(Event); }, ClickAt(Event->position()));
}

TRichEdit::TCaretMove TRichEdit::ClickAt(QPointF Point) const
{
    const QPointF Offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
    return {TCaretMove::Click, textCursor().position(), textCursor(), Point + Offset};
}

void TRichEdit::HandleInput(const std::function<void()> &Handle, const TCaretMove &Move)
{
    const QPoint Scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
    ++FHandlingInput;
    Handle();
    --FHandlingInput;
    // Qt has shown where it put the caret, which after a table may be far
    // from the row clicked; that row is in view where it was.
    if (KeepCaretOffSeams(Move) && Move.Kind == TCaretMove::Click) {
        horizontalScrollBar()->setValue(Scrolled.x());
        verticalScrollBar()->setValue(Scrolled.y());
    }
}

void TRichEdit::CaretMoved()
{
    // Input events see to the caret once Qt has handled them.
    if (FHandlingInput == 0)
        KeepCaretOffSeams({TCaretMove::Along, FCaret, {}, {}});
}

bool TRichEdit::KeepCaretOffSeams(const TCaretMove &Move)
{
    QTextCursor Cursor = textCursor();
    const QTextBlock Block = Cursor.block();
    bool Moved = false;
    if (Cursor.hasSelection() && !Move.Before.isNull()) {
        const int Position = RtfTableSeams::InPiece(Move.Before, Cursor);
        if (Position != Cursor.position()) {
            Cursor.setPosition(Cursor.anchor());
            Cursor.setPosition(Position, QTextCursor::KeepAnchor);
            setTextCursor(Cursor);
            Moved = true;
        }
    } else if (!Cursor.hasSelection() && !FLoading) {
        const int X = Cursor.verticalMovementX();
        int Position = Cursor.position();
        if (!RtfTableSeams::IsSeam(Block)) {
            if (Move.Kind == TCaretMove::Across)
                Position = RtfTableSeams::InColumn(Move.Before, Cursor);
            else if (Move.Kind == TCaretMove::Click)
                Position = RtfTableSeams::Beside(Cursor, Move.Point);
        } else if (Move.Kind == TCaretMove::Along) {
            Position = RtfTableSeams::Past(Block, Move.From < Block.position());
        } else if (Move.Kind == TCaretMove::Across) {
            Position = RtfTableSeams::Across(Block, Move.Before, X);
        } else {
            Position = RtfTableSeams::Nearest(Block, Move.Point);
        }
        if (Position != Cursor.position()) {
            Cursor.setPosition(Position);
            if (Move.Kind == TCaretMove::Across)
                Cursor.setVerticalMovementX(X);
            setTextCursor(Cursor);
            Moved = true;
        }
    }
    FCaret = textCursor().position();
    return Moved;
}

void TRichEdit::SetText(const QString &Value)
{
    FLoading = true;
    // No caret while the text goes in: moving it to the start from where
    // loading left it would lay the whole text out at once, only to repaint
    // the old place.
    {
        const QSignalBlocker Blocker(this);
        setTextCursor(QTextCursor());
    }
    DropPendingRtf(document());
    if (!ReadRtfInPieces(Value.toUtf8(), document()))
        document()->setPlainText(Value);
    document()->clearUndoRedoStacks();
    document()->setModified(false);
    FRenumberTimer.stop();
    if (HasPendingRtf(*document()))
        FPendingTimer.start();
    else
        FPendingTimer.stop();
    setTextCursor(QTextCursor(document()));
    FLoading = false;
}

void TRichEdit::ReplaceContent(QTextDocument &Source)
{
    InsertPending(true);
    QTextCursor Cursor(document());
    Cursor.beginEditBlock();
    Cursor.select(QTextCursor::Document);
    Cursor.removeSelectedText();
    InsertDocument(Cursor, Source);
    Cursor.endEditBlock();
    setTextCursor(QTextCursor(document()));
}

void TRichEdit::InsertDocument(QTextCursor &Cursor, QTextDocument &Source)
{
    // Pictures keep their data in the document's resources, under names that
    // may be taken here already: carry each over under a free name.
    for (TPicture &Picture : PicturesOf(Source)) {
        const QVariant Data = Source.resource(QTextDocument::ImageResource, QUrl(Picture.Format.name()));
        const QUrl Name = UnusedPictureName(document());
        document()->addResource(QTextDocument::ImageResource, Name, Data);
        Picture.Format.setName(Name.toString());
        QTextCursor Renamer(&Source);
        Renamer.setPosition(Picture.Position);
        Renamer.setPosition(Picture.Position + Picture.Length, QTextCursor::KeepAnchor);
        Renamer.setCharFormat(Picture.Format);
    }
    Cursor.insertFragment(QTextDocumentFragment(&Source));
}

QString TRichEdit::SelText() const
{
    return CleanPlainText(textCursor().selectedText());
}

void TRichEdit::SetSelText(const QString &Value)
{
    FinishLoadingAtCaret();
    QTextCursor Cursor = textCursor();
    Cursor.insertText(Value);
    setTextCursor(Cursor);
}

void TRichEdit::ReplaceAll(const std::vector<int> &Positions, int Length, const QString &Value)
{
    QTextCursor Cursor(document());
    Cursor.beginEditBlock();
    // From the last one back, so that the positions before stay where they
    // are.
    for (auto Position = Positions.rbegin(); Position != Positions.rend(); ++Position) {
        Cursor.setPosition(*Position);
        Cursor.setPosition(*Position + Length, QTextCursor::KeepAnchor);
        Cursor.insertText(Value);
    }
    Cursor.endEditBlock();
}

int TRichEdit::SelStart() const
{
    return textCursor().selectionStart();
}

int TRichEdit::SelLength() const
{
    const QTextCursor Cursor = textCursor();
    return Cursor.selectionEnd() - Cursor.selectionStart();
}

void TRichEdit::SetSel(int Start, int Length)
{
    QTextCursor Cursor(document());
    const int Last = Cursor.movePosition(QTextCursor::End) ? Cursor.position() : 0;
    const int From = std::clamp(Start, 0, Last);
    const int To = std::clamp(From + std::max(Length, 0), 0, Last);
    Cursor.setPosition(From);
    Cursor.setPosition(To, QTextCursor::KeepAnchor);
    setTextCursor(Cursor);
}

bool TRichEdit::Modified() const
{
    return document()->isModified();
}

void TRichEdit::SetModified(bool Value)
{
    document()->setModified(Value);
}

const QList<int> &TRichEdit::Seams() const
{
    // Also edits inside an edit block, which tells of its changes at its
    // end, change the block count where they add or remove paragraphs.
    if (FSeamsBlockCount != document()->blockCount()) {
        FSeams = RtfTableSeams::Seams(*document());
        FSeamsBlockCount = document()->blockCount();
    }
    return FSeams;
}

int TRichEdit::LineCount() const
{
    return document()->blockCount() - int(Seams().size());
}

int TRichEdit::LineFromChar(int Pos) const
{
    return RtfTableSeams::LineAt(*document(), Seams(), Pos);
}

int TRichEdit::LineIndex(int Line) const
{
    const QTextBlock Block = RtfTableSeams::LineBlock(*document(), Seams(), Line);
    return Block.isValid() ? Block.position() : -1;
}

QString TRichEdit::LineText(int Line) const
{
    return RtfTableSeams::LineBlock(*document(), Seams(), Line).text();
}

int TRichEdit::LineLength(int Line) const
{
    const QTextBlock Block = RtfTableSeams::LineBlock(*document(), Seams(), Line);
    return Block.isValid() ? Block.length() - 1 : 0;
}

bool TRichEdit::WordWrap() const
{
    return lineWrapMode() != QTextEdit::NoWrap;
}

void TRichEdit::SetWordWrap(bool Value)
{
    setLineWrapMode(Value ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Value ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

bool TRichEdit::CanUndo() const
{
    return document()->isUndoAvailable();
}

bool TRichEdit::CanRedo() const
{
    return document()->isRedoAvailable();
}

void TRichEdit::PastePlainText()
{
    const QString Text = QApplication::clipboard()->text();
    if (!Text.isEmpty() && !isReadOnly())
        SetSelText(Text);
}

QMimeData *TRichEdit::createMimeDataFromSelection() const
{
    const std::unique_ptr<QMimeData> Own(QTextEdit::createMimeDataFromSelection());
    auto *Data = new QMimeData;
    Data->setText(Own->text());
    Data->setHtml(Own->html());
    QTextDocument Part;
    QTextCursor(&Part).insertFragment(textCursor().selection());
    for (const TPicture &Picture : PicturesOf(Part)) {
        const QUrl Name(Picture.Format.name());
        Part.addResource(QTextDocument::ImageResource, Name, document()->resource(QTextDocument::ImageResource, Name));
    }
    Data->setData(RtfFormats().first(), WriteRtf(Part));
    return Data;
}

bool TRichEdit::canInsertFromMimeData(const QMimeData *Source) const
{
    if (OnlyLocalFiles(Source))
        return false;
    return !RtfFormatOf(Source).isEmpty() || Source->hasImage() || QTextEdit::canInsertFromMimeData(Source);
}

void TRichEdit::insertFromMimeData(const QMimeData *Source)
{
    if (OnlyLocalFiles(Source))
        return;
    if (FDrop)
        KeepCaretOffSeams(*FDrop);
    FinishLoadingAtCaret();
    FPastedStart = textCursor();
    FPastedStart.setPosition(FPastedStart.selectionStart());
    FPastedStart.setKeepPositionOnInsert(true);
    QTextCursor Step(document());
    Step.beginEditBlock();
    InsertMimeData(Source);
    Step.endEditBlock();
    FPastedEnd = textCursor();
    // A drop ends its undo step after this.
    if (!FDrop)
        JoinPasted();
}

void TRichEdit::JoinPasted()
{
    if (FPastedStart.isNull())
        return;
    // What went in may begin or end with a table right beside another one,
    // which Qt shows as one table: it is one, in the same undo step. Qt
    // finds the tables that went in once that step is over.
    QTextCursor Step(document());
    Step.joinPreviousEditBlock();
    RtfTableSeams::Join(*document(), FPastedStart.position());
    RtfTableSeams::Join(*document(), FPastedEnd.position());
    Step.endEditBlock();
    KeepCaretOffSeams({TCaretMove::Along, FPastedStart.position(), {}, {}});
    FPastedStart = FPastedEnd = QTextCursor();
}

void TRichEdit::InsertMimeData(const QMimeData *Source)
{
    const QString RtfFormat = RtfFormatOf(Source);
    if (!RtfFormat.isEmpty()) {
        QTextDocument Pasted;
        if (ReadRtf(Source->data(RtfFormat), &Pasted)) {
            QTextCursor Cursor = textCursor();
            InsertDocument(Cursor, Pasted);
            setTextCursor(Cursor);
            ensureCursorVisible();
            return;
        }
    }
    if (!Source->hasHtml() && Source->hasImage()) {
        InsertPicture(qvariant_cast<QImage>(Source->imageData()));
        return;
    }
    QTextEdit::insertFromMimeData(Source);
}

void TRichEdit::InsertPicture(const QImage &Image)
{
    if (Image.isNull())
        return;
    // Stored as PNG once, so that writing the body does not encode it again.
    QByteArray Png;
    QBuffer Buffer(&Png);
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, "PNG");
    const QUrl Name = UnusedPictureName(document());
    document()->addResource(QTextDocument::ImageResource, Name, Png);
    QTextImageFormat Format;
    Format.setName(Name.toString());
    Format.setWidth(Image.width());
    Format.setHeight(Image.height());
    QTextCursor Cursor = textCursor();
    Cursor.insertImage(Format);
    setTextCursor(Cursor);
    ensureCursorVisible();
}

bool TRichEdit::AcceptsOwnDrop(QDropEvent *Event) const
{
    return OnDragOver && OnDragOver(Event->source());
}

void TRichEdit::dragEnterEvent(QDragEnterEvent *Event)
{
    if (AcceptsOwnDrop(Event))
        Event->acceptProposedAction();
    else
        QTextEdit::dragEnterEvent(Event);
}

void TRichEdit::dragMoveEvent(QDragMoveEvent *Event)
{
    if (AcceptsOwnDrop(Event))
        Event->acceptProposedAction();
    else
        QTextEdit::dragMoveEvent(Event);
}

void TRichEdit::dropEvent(QDropEvent *Event)
{
    if (AcceptsOwnDrop(Event)) {
        Event->acceptProposedAction();
        if (OnDragDrop)
            OnDragDrop(Event->source());
        return;
    }
    // Qt puts the text where a click at the point puts the caret, which
    // may be the hidden paragraph beside a piece of a long table.
    FDrop = ClickAt(Event->position());
    QTextEdit::dropEvent(Event);
    FDrop.reset();
    JoinPasted();
}

void TRichEdit::RaiseChange()
{
    if (!FLoading && OnChange)
        OnChange(this);
}

void TRichEdit::RaiseSelectionChange()
{
    if (OnSelectionChange)
        OnSelectionChange(this);
}
