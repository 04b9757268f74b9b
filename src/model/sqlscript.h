#pragma once

#include <QSqlDatabase>
#include <QString>

/// Runs the SQL text files of the program's resources.
namespace SqlScript {

/// Splits text into statements at lines holding only "--;"; pieces with nothing but comments are dropped.
QStringList statements(const QString& text);
/// Runs every statement of the resource (or file) at path on db; stops at the first failure.
bool run(QSqlDatabase& db, const QString& path, QString* error = nullptr);
/// The statements of the program's schema (":/sql/schema.sql"), each without its leading comment
/// lines; the resource is read once.
const QStringList& schemaStatements();

} // namespace SqlScript
