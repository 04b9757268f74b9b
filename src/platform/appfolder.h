#pragma once

#include <QString>

/// The program's folder: $XDG_DATA_HOME/VeskFonder/, always ending in "/".
/// The template, the example, the artwork, the log and the notes live there.
namespace AppFolder {

QString path();
/// Creates the folder and writes the files that ship with the program
/// (template, example fund file, artwork, help) when they are missing.
void install();

} // namespace AppFolder
