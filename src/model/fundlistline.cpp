/*
 * Builds list lines and selection texts from one shared id token, and reads an id back from
 * whatever precedes the first full stop.
 */
#include "fundlistline.h"

#include "plottskala.h"

namespace FundListLine {

QString text(int id, const QString& fund) {
    return PlottSkala::token(id) + QLatin1Char(' ') + fund;
}

std::optional<int> idOf(const QString& line) {
    const int stop = line.indexOf(QLatin1Char('.'));
    if (stop <= 0) return std::nullopt;
    bool ok = false;
    // Trimming drops the blank in front, so " 7. Fond" gives 7.
    const int id = line.left(stop).trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return id;
}

QString withId(const QString& selection, int id) {
    if (PlottSkala::selectionIds(selection).contains(id)) return selection;
    return selection + PlottSkala::token(id);
}

} // namespace FundListLine
