/*
 * Qt plugin that provides the PDF service, making new PDF documents through CreateDocument for
 * callers to load.
 */
#pragma once

#include "platform/plugins/PdfService.h"

#include <QObject>

// PDF documents through Qt PDF.
class TPdfPlugin : public QObject, public IPdfService {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IPdfService_iid)
    Q_INTERFACES(IPdfService)

public:
    std::unique_ptr<IPdfDocument> CreateDocument() override;
};
