#pragma once

#include <QSqlDatabase>
#include <QString>

// Writes a large made-up fitting catalog into a new catalog database file, the way a big
// vendor catalog looks to the program: many articles with prices in three currencies, sets
// of elements with conditions, several article variants per element by colour, backset,
// rebate and striker system, strikers, covers, accessories, properties and composite parts.
// Codes mix Latin and Cyrillic letters. The same sizes always give the same catalog.
class SyntheticCatalog
{
public:
    struct Sizes
    {
        int articles = 100000;
        int sets = 5000;
        int elementsPerSet = 20;
        int elements = 20000;
        int variants = 200000;
    };

    explicit SyntheticCatalog(Sizes sizes) : m_sizes(sizes) {}

    // Creates `path` (which must not exist) and fills it; raises zxf::Error on failure.
    void write(const QString &path) const;

    static QString articleId(int n);
    static QString setId(int n);
    static QString elementId(int n);

private:
    void writeReferenceTables(QSqlDatabase &db) const;
    void writeArticles(QSqlDatabase &db) const;
    void writeSets(QSqlDatabase &db) const;
    void writeElements(QSqlDatabase &db) const;
    void writeArticleExtras(QSqlDatabase &db) const;

    Sizes m_sizes;
};
