#pragma once

#include <QString>

/// Reading an old Access fund file (Jet 3 or Jet 4) with mdbtools and writing its content as
/// a fund file of the program. Runs in the helper process kurvix-jet, never in the window's.
namespace JetConvert {

/// What reading the Jet file came to.
enum class Outcome {
    Converted,  // target holds every holding and price point
    NoFundFile, // a readable Jet file without the fund file's tables or columns
    Damaged,    // the fund tables are named but cannot be read, or what they hold cannot be true
    Failed,     // the Jet file is fine but the new file cannot be written
};

/// Reads the Jet file at jet once and writes target as the template holding all its holdings
/// (ids kept) and price points. target is left absent unless the outcome is Converted;
/// detail gets the cause in English, for the log.
Outcome writeFundFile(const QString& jet, const QString& target, QString* detail = nullptr);

} // namespace JetConvert
