#pragma once

#include <QString>

/// Fund files of the old Access program (Jet 3 and Jet 4 databases), read with
/// mdbtools and converted to the program's own format.
namespace JetFile {

/// True when the file's content starts as a Jet 3 or Jet 4 database does.
bool isJet(const QString& path);
/// True when the Jet file holds FONDDATA and PLOTTDATA with the fund file's columns
/// and every one of their rows can be read; reads only.
bool isFundFile(const QString& path, QString* why = nullptr);
/// The name beside path under which a conversion keeps the original: "Mina.mdb"
/// gives "Mina (Access-original).mdb", numbered when that name is taken.
QString originalPath(const QString& path);
/// Replaces the Jet fund file at path by a fund file of the program holding all
/// its holdings (ids kept) and price points; the original is kept byte for byte at
/// originalPath(path), which *keptAs receives. On failure nothing has changed.
bool convert(const QString& path, QString* keptAs = nullptr, QString* error = nullptr);

} // namespace JetFile
