#include "tools/writelog.h"

#include "platform/clock.h"
#include "platform/conversions.h"

#include <QFile>

void WriteLog(const QString& appFolder, const QString& text) {
    QFile log(appFolder + QStringLiteral("FonderLogg.txt"));
    // No Text mode: the entry carries its own CR LF and must reach the file as it is.
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    const QString entry =
        Conv::shortYearDate(Clock::today()) + QStringLiteral("\r\n") + text + QStringLiteral("\r\n");
    log.write(entry.toUtf8());
    log.close();
}
