#pragma once

#include "platform/preview/PreviewHandler.h"

#include <QString>

#include <functional>
#include <memory>

// The preview handlers of this program, each known by a class identifier
// (a GUID in registry text, "{...}"), and which file types they show. The
// user's own choices in the settings store come first: under
// PreviewHandlersKey, a string value named after the extension with its dot
// (".pdf") holds the class identifier to use; an empty string turns the
// preview of that type off.

using TPreviewHandlerFactory = std::function<std::unique_ptr<IPreviewHandler>()>;

// The key of the user's choices, below the current user's root.
extern const QString PreviewHandlersKey;
// The built-in PDF handler.
extern const QString PdfPreviewHandlerClsid;

// Makes Factory the handler class Clsid, in place of an earlier one.
void RegisterPreviewHandler(const QString &Clsid, TPreviewHandlerFactory Factory);
void UnregisterPreviewHandler(const QString &Clsid);
// Makes Clsid the handler of files with Extension (with its dot, any letter
// case); an empty Clsid removes the extension from the table.
void RegisterPreviewExtension(const QString &Extension, const QString &Clsid);

// The class identifier of the handler for FileName's extension, empty when
// there is none.
QString GetPreviewHandlerClsid(const QString &FileName);
// A new handler of class Clsid; null for an unknown or malformed one.
std::unique_ptr<IPreviewHandler> CreatePreviewHandler(const QString &Clsid);
