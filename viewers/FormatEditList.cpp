#include "viewers/FormatEdit.h"

#include "platform/core/Exceptions.h"
#include "platform/core/TextFile.h"

#include <QFile>
#include <QIODevice>
#include <QStringDecoder>

namespace {

bool IsValidUtf8(QByteArrayView Bytes)
{
    constexpr qsizetype Chunk = 64 * 1024;
    QStringDecoder Decoder(QStringConverter::Utf8);
    for (qsizetype i = 0; i < Bytes.size() && !Decoder.hasError(); i += Chunk) {
        const QString Piece = Decoder.decode(Bytes.sliced(i, std::min(Chunk, Bytes.size() - i)));
        Q_UNUSED(Piece);
    }
    return !Decoder.hasError();
}

} // namespace

void TEditList::LoadFromStream(QIODevice &Stream)
{
    if (OnLoadFromStream)
        OnLoadFromStream(this);
    const QByteArray Bytes = Stream.readAll();
    QByteArrayView View(Bytes);
    if (View.startsWith("\xFF\xFE") || View.startsWith("\xFE\xFF")) {
        SetText(DecodeText(Bytes));
        return;
    }
    const bool Bom = View.startsWith("\xEF\xBB\xBF");
    if (Bom)
        View = View.sliced(3);
    const bool Utf8 = Bom || IsValidUtf8(View);
    // Each line is decoded on its own, so the whole text never exists as
    // one string beside its lines.
    BeginUpdate();
    Clear();
    qsizetype Start = 0;
    for (qsizetype i = 0; i < View.size(); ++i) {
        const char C = View[i];
        if (C != '\r' && C != '\n')
            continue;
        const QByteArrayView Piece = View.sliced(Start, i - Start);
        Add(Utf8 ? QString::fromUtf8(Piece) : DecodeCp1252(Piece.toByteArray()));
        if (C == '\r' && i + 1 < View.size() && View[i + 1] == '\n')
            ++i;
        Start = i + 1;
    }
    if (Start < View.size()) {
        const QByteArrayView Piece = View.sliced(Start);
        Add(Utf8 ? QString::fromUtf8(Piece) : DecodeCp1252(Piece.toByteArray()));
    }
    EndUpdate();
}

void TEditList::SaveToStream(QIODevice &Stream)
{
    if (OnSaveToStream)
        OnSaveToStream(this);
    Stream.write(Text().toUtf8());
}

void TEditList::LoadFromFile(const QString &FileName)
{
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly)) {
        Clear();
        throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht geöffnet werden: %2")
                              .arg(FileName, File.errorString()));
    }
    LoadFromStream(File);
    if (File.error() != QFileDevice::NoError) {
        const QString Reason = File.errorString();
        Clear();
        throw EInOutError(
            QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2").arg(FileName, Reason));
    }
}

void TEditList::SaveToFile(const QString &FileName)
{
    QFile File(FileName);
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                              .arg(FileName, File.errorString()));
    SaveToStream(File);
    if (!File.flush() || File.error() != QFileDevice::NoError)
        throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                              .arg(FileName, File.errorString()));
}
