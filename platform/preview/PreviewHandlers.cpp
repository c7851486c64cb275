/*
 * Keeps a process-wide table of handler factories by class identifier and of extensions to class
 * identifiers, built on first use with the PDF handler for ".pdf". A file name is looked up first
 * in the user's settings under PreviewHandlersKey, then in the table; creation parses the
 * identifier and calls its factory.
 */
#include "platform/preview/PreviewHandlers.h"

#include "platform/core/Registry.h"
#include "platform/preview/PdfPreviewHandler.h"

#include <QFileInfo>
#include <QHash>
#include <QUuid>

const QString PreviewHandlersKey = QStringLiteral("Software\\Zentavo\\Plenvo\\1.0\\PreviewHandlers");
const QString PdfPreviewHandlerClsid = QStringLiteral("{5b0d7e3a-91c4-4f62-a8d1-2e6f0c9b4a17}");

namespace {

struct TTable {
    QHash<QUuid, TPreviewHandlerFactory> Handlers;
    QHash<QString, QString> Extensions;
};

TTable &Table()
{
    // A function-local static is built once, on the first call, so every register and lookup
    // function sees the built-in entries.
    static TTable Instance = [] {
        TTable Built;
        Built.Handlers.insert(QUuid::fromString(PdfPreviewHandlerClsid),
                              [] { return std::make_unique<TPdfPreviewHandler>(); });
        Built.Extensions.insert(QStringLiteral(".pdf"), PdfPreviewHandlerClsid);
        return Built;
    }();
    return Instance;
}

QString ExtensionOf(const QString &FileName)
{
    const QString Name = QFileInfo(FileName).fileName();
    const qsizetype Dot = Name.lastIndexOf(u'.');
    // The extension keeps its dot and comes from the last path component only: "/a.b/c" gives an
    // empty one, "x.tar.gz" gives ".gz".
    return Dot < 0 ? QString() : Name.mid(Dot);
}

}  // namespace

void RegisterPreviewHandler(const QString &Clsid, TPreviewHandlerFactory Factory)
{
    const QUuid Id = QUuid::fromString(Clsid);
    // Malformed identifiers and empty factories are ignored; an entry with the same identifier is
    // replaced.
    if (!Id.isNull() && Factory)
        Table().Handlers.insert(Id, std::move(Factory));
}

void UnregisterPreviewHandler(const QString &Clsid)
{
    Table().Handlers.remove(QUuid::fromString(Clsid));
}

void RegisterPreviewExtension(const QString &Extension, const QString &Clsid)
{
    if (Clsid.isEmpty())
        Table().Extensions.remove(Extension.toLower());
    else
        Table().Extensions.insert(Extension.toLower(), Clsid);
}

QString GetPreviewHandlerClsid(const QString &FileName)
{
    const QString Extension = ExtensionOf(FileName);
    // No extension, or a lone ".", maps to no handler.
    if (Extension.size() < 2)
        return QString();
    TRegistry Registry;
    if (Registry.OpenKeyReadOnly(PreviewHandlersKey))
        if (const std::optional<QString> Own = Registry.ReadString(Extension))
            return *Own;
    return Table().Extensions.value(Extension.toLower());
}

std::unique_ptr<IPreviewHandler> CreatePreviewHandler(const QString &Clsid)
{
    const QUuid Id = QUuid::fromString(Clsid);
    if (Id.isNull())
        return nullptr;
    const auto Found = Table().Handlers.constFind(Id);
    return Found == Table().Handlers.constEnd() ? nullptr : (*Found)();
}
