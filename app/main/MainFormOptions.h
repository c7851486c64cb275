/*
 * Holds the main window's option names as shared inline QString constants, so code that reads
 * options and code that writes them use one spelling per option.
 */
#pragma once

#include <QString>

// The names of the main window's own options.
namespace MainFormOptions {

inline const QString LeftAreaValue = QStringLiteral("LeftArea");
inline const QString TopAreaValue = QStringLiteral("TopArea");
inline const QString BottomAreaValue = QStringLiteral("BottomArea");
inline const QString RightAreaValue = QStringLiteral("RightArea");
inline const QString WordWrapValue = QStringLiteral("WordWrap");
inline const QString DataFileValue = QStringLiteral("DataFile");
inline const QString StartNoticeValue = QStringLiteral("StartNotice");

}  // namespace MainFormOptions
