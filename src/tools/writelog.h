#pragma once

#include <QString>

/// Appends one entry to appFolder + "FonderLogg.txt" (appFolder ends in "/"):
/// today's date as "yy-mm-dd", CR LF, the text unchanged, CR LF. The file is
/// opened and closed for every entry and only ever appended to; an entry that cannot be
/// written whole (a full disk) is left out, and the failure is ignored.
void WriteLog(const QString& appFolder, const QString& text);
