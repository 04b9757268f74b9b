#pragma once

#include <QString>

/// The program's folder: $XDG_DATA_HOME/VeskFonder/, always ending in "/".
/// The template, the example, the artwork, the log and the notes live there.
namespace AppFolder {

QString path();
/// Creates the folder and writes the artwork that ships with the program when it is missing (the
/// fund files that ship with it: FundFile::installMissing); the copy of the help that earlier
/// versions left there goes.
void install();

} // namespace AppFolder
