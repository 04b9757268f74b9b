#pragma once

#include <QDate>
#include <QString>

/// The long date text "dddd d mmmm yyyy" in Swedish with every word capitalised:
/// 2006-02-24 gives "Fredag 24 Februari 2006". An invalid date gives an empty text.
QString FormatLongDate(const QDate& date);
