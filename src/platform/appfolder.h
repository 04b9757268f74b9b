#pragma once

#include <QString>

/// The program's folder: $XDG_DATA_HOME/VeskFonder/, always ending in "/".
/// The template, the example, the artwork, the log and the notes live there.
namespace AppFolder {

QString path();
/// Creates the folder and writes the artwork and the help that ship with the program when
/// they are missing (the fund files that ship with it: FundFile::installMissing).
void install();

} // namespace AppFolder
