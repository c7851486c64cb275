#pragma once

#include "app/preview/BasePreview.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

// The extensions that the text preview is tried for.
inline constexpr char TextPreviewExtensions[] = "*.txt;*.pas;*.dfm;*.c;*.cpp;*.h;*.htm;*.html;*.xml;*.ini;*.reg;";

// True when FileName's extension is one of TextPreviewExtensions, in any
// letter case.
bool IsTextPreviewFile(const QString &FileName);

using TPreviewFactory = std::function<std::unique_ptr<TBasePreview>()>;

// The kinds of preview to try for FileName, in order: the type's handler,
// the thumbnail, the text (for the text extensions only), the hex dump.
std::vector<TPreviewFactory> PreviewKinds(const QString &FileName);

struct TPreviewChoice {
    // The first kind that could show the file; null when none could.
    std::unique_ptr<TBasePreview> Preview;
    // Why the last kind that failed with an error failed; empty otherwise.
    QString Error;
};

// Tries Kinds one after another inside ParentControl. A kind that cannot
// show the file, or fails with an error, is freed with everything it built
// before the next is tried.
TPreviewChoice ChoosePreview(QWidget *ParentControl, const QString &FileName,
                             const std::vector<TPreviewFactory> &Kinds);

// What is said above Preview when it stands in for a picture or a PDF
// document that could not be shown (a damaged or oversized file, or no PDF
// plugin), or for a text file too large for the text preview: a German
// sentence; empty when Preview is the file's own view or there is none.
QString PreviewFallbackNote(const QString &FileName, const TBasePreview *Preview);
