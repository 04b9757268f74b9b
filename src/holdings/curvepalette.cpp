#include "curvepalette.h"

#include "document/funddocument.h"
#include "model/fundfile.h"

namespace CurvePalette {

namespace {

constexpr int rgb(int r, int g, int b) {
    return r | (g << 8) | (b << 16);
}

} // namespace

const QVector<int>& colours() {
    // Blue, vermilion, bluish green and reddish purple first; then colours chosen to stay apart
    // from them and from each other under red, green and blue colour blindness.
    static const QVector<int> palette{rgb(0x00, 0x72, 0xB2), rgb(0xD5, 0x5E, 0x00), rgb(0x00, 0x9E, 0x73),
                                      rgb(0xCC, 0x79, 0xA7), rgb(0x88, 0x00, 0xFF), rgb(0x77, 0x33, 0x11),
                                      rgb(0x44, 0x44, 0x55), rgb(0xBB, 0x55, 0xFF), rgb(0xFF, 0x00, 0x55),
                                      rgb(0x33, 0x33, 0xBB), rgb(0x99, 0x00, 0x88), rgb(0xEE, 0x22, 0xCC)};
    return palette;
}

int nextColour(const QVector<QVariant>& used) {
    const QVector<int>& palette = colours();
    QVector<int> uses(palette.size(), 0);
    for (const QVariant& stored : used) {
        bool isNumber = false;
        const int colour = stored.isNull() ? -1 : stored.toInt(&isNumber);
        const int at = isNumber ? int(palette.indexOf(colour)) : -1;
        if (at >= 0) ++uses[at];
    }
    // The least used colour, the first of those: a free one while there is one.
    int best = 0;
    for (int k = 1; k < palette.size(); ++k)
        if (uses[k] < uses[best]) best = k;
    return palette[best];
}

bool colourNewHolding(FundDocument& doc, int kontoId, QSqlError* error) {
    FundDocument::Change change(doc);
    QSqlError failure;
    const QVector<FundDocument::HoldingRecord> rows = doc.holdingRows(&failure);
    if (failure.isValid()) {
        if (error) *error = failure;
        return false;
    }
    QVector<QVariant> used;
    bool found = false;
    for (const FundDocument::HoldingRecord& row : rows) {
        if (row[Col::KontoId].toInt() != kontoId)
            used << row[Col::PlottFarg];
        else if (!row[Col::PlottFarg].isNull())
            return change.commit(error); // a colour of its own stays
        else
            found = true;
    }
    if (!found) return change.commit(error); // the row is gone: nothing to colour
    if (!doc.setCurveColour(kontoId, nextColour(used), error)) return false;
    return change.commit(error);
}

} // namespace CurvePalette
