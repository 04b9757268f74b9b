#pragma once

/// The items of the start-data frame: the start figures on the first row, the
/// figures of the latest annual statement on the second.
namespace FundInfo {
enum Item {
    FondNr = 0,
    StartDatum = 1,
    Andelar = 2,
    Varde = 3,
    InnehavPct = 4,
    NyttVesk = 5, // the caption of the second row
    NyDatum = 6,
    NyaAndelar = 7,
    NyttVarde = 8,
    NyttInnehavPct = 9,
    Count = 10,
};
} // namespace FundInfo
