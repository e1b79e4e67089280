#pragma once

#include "test_context.h"

#include <SQLiteCpp/Database.h>

#include <QString>
#include <QStringList>

#include <memory>

// A second, plain connection to the app's database file, for building old
// files and looking at what the app left behind.
std::unique_ptr<SQLite::Database> rawDb(const QString &path);
QString dbPath(TestContext &t);

int userVersion(SQLite::Database &db);
int schemaVersion(SQLite::Database &db);
QStringList columnNames(SQLite::Database &db, const char *table);
// Every schema object with its SQL, and every row of the given tables.
QString snapshot(SQLite::Database &db, const QStringList &tables);

// A file as an older build left it, with one product, one point and (from
// version 2) one queued sale.
void writeOldFile(const QString &path, int version);
