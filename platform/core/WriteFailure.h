#pragma once

#include <QString>

// The reason for a message about a failed write to FileName. When the
// device is full (the last system error says so, or the folder's device has
// no room left) it says so in German and names FileName's folder; otherwise
// it is SystemText, the device's own words, or where these are the system's
// text for the error, its German words (SystemErrorText). Call right after
// the failure, before errno changes.
QString WriteFailureReason(const QString &FileName, const QString &SystemText);

// The same for a known system error number Error.
QString WriteFailureReason(const QString &FileName, const QString &SystemText, int Error);
