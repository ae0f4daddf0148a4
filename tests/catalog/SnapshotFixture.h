#pragma once

#include "catalog/CatalogSnapshot.h"

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QVariantMap>
#include <gtest/gtest.h>

// A small catalog in a temporary SQLite file, written through the schema, for the tests of
// the in-memory catalog and its lookups. Rows are chosen to show ordering and lookup faults:
// keys whose code page 1251 order differs from Unicode order, rows of one group spread over
// the file, codes in the wrong parameter range, a currency without a rate.
class SnapshotFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Appends one row to a table (column name -> value); other columns stay blank.
    void insert(const QString &table, const QVariantMap &values);
    // Reads the catalog file into a fresh snapshot.
    std::shared_ptr<const zxf::CatalogSnapshot> load();

    QSqlDatabase db;
    std::shared_ptr<const zxf::CatalogSnapshot> catalog;

private:
    void fill();

    QTemporaryDir m_dir;
};
