/*
 * Takes apart and builds the plot range text, cutting at "/" for the range and at "." for the ids,
 * so that one text with a selection in front serves both readers without being divided beforehand.
 */
#include "plottskala.h"

#include <QStringList>

namespace PlottSkala {

static std::optional<int> wholeNumber(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<PlotRange> range(const QString& text, bool firstRow) {
    const QStringList parts = text.split('/');
    const int first = firstRow ? 1 : 0;
    if (parts.size() < first + 2) return std::nullopt;
    const auto top = wholeNumber(parts[first]);
    const auto bottom = wholeNumber(parts[first + 1]);
    if (!top || !bottom) return std::nullopt;
    return PlotRange{*top, *bottom};
}

QVector<int> selectionIds(const QString& text) {
    // Even an empty text splits into one piece, so removeLast() has something to remove. For " 3.
    // 7.12./45/-30" it drops "/45/-30" and leaves 3, 7 and 12.
    QStringList pieces = text.split('.');
    pieces.removeLast(); // the piece after the last "." is no id
    QVector<int> ids;
    for (const QString& piece : pieces)
        if (const auto id = wholeNumber(piece)) ids.append(*id);
    return ids;
}

QString token(int id) {
    return QStringLiteral("%1.").arg(id, 2);
}

QString selectionPrefix(const QString& text) {
    const int slash = text.indexOf('/');
    return slash < 0 ? QString() : text.left(slash + 1);
}

QString rangeText(int top, int bottom) {
    return QStringLiteral("%1/%2").arg(top).arg(bottom);
}

} // namespace PlottSkala
