#pragma once

#include "platform/plugins/PrintService.h"

#include <QObject>

// Printers and the print dialog through Qt Print Support.
class TPrintPlugin : public QObject, public IPrintService {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IPrintService_iid)
    Q_INTERFACES(IPrintService)

public:
    std::unique_ptr<TPrinter> CreatePrinter(TPrinterResolution Resolution) override;
};
