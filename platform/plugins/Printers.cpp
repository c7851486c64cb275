/*
 * Gets a printer from the printing plugin, which is loaded on first use; when loading fails, an
 * Exception carries the loader's reason.
 */
#include "platform/plugins/Printers.h"

#include "platform/core/Exceptions.h"
#include "platform/plugins/PluginLoader.h"

std::unique_ptr<TPrinter> CreatePrinter(TPrinterResolution Resolution)
{
    QString Error;
    auto *Service = LoadService<IPrintService>(QString::fromLatin1(PrintPluginName), Error);
    if (!Service)
        throw Exception(QStringLiteral("Drucken steht nicht zur Verfügung: ") + Error);
    return Service->CreatePrinter(Resolution);
}
