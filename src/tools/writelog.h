#pragma once

#include <QString>

/// Appends one entry to appFolder + "FonderLogg.txt" (appFolder ends in "/"):
/// today's date as "yy-mm-dd", CR LF, the text unchanged, CR LF. The file is
/// opened and closed for every entry; a failure to write is ignored.
void WriteLog(const QString& appFolder, const QString& text);
