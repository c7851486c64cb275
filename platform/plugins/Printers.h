#pragma once

#include "platform/plugins/PrintService.h"

// The default printer from the printing plugin. Raises an Exception with
// "Drucken steht nicht zur Verfügung: " and the reason when the plugin is
// missing.
std::unique_ptr<TPrinter> CreatePrinter(TPrinterResolution Resolution = TPrinterResolution::Screen);
