/*
 * Parses the driver's code as an int; blank, non-numeric or zero gives Qt's type.
 */
#include "errornumbers.h"

#include <QSqlError>

namespace ErrorNumber {

int of(const QSqlError& error) {
    bool ok = false;
    const int native = error.nativeErrorCode().trimmed().toInt(&ok);
    return ok && native != 0 ? native : static_cast<int>(error.type());
}

} // namespace ErrorNumber
