/*
 * Reads every catalog table of one database into a new CatalogSnapshot. Each table has a static
 * list of columns, each naming a member of its row struct; readRows opens a cursor on those column
 * names and copies every record member by member. Keyed tables are then sorted by a byte key built
 * from code page 1251 text and sign-flipped integers. The article-variant table may be read in a
 * background task on a second connection while this thread reads the rest. After all tables,
 * read() calls buildIndexes. A structure or read failure leaves that table empty and adds a
 * message to the snapshot instead of stopping the load.
 */
#include "catalog/CatalogSnapshotReader.h"

#include "catalog/CatalogSchema.h"
#include "catalog/CatalogTableCursor.h"
#include "core/Cp1251.h"
#include "core/Error.h"

#include <QSqlError>

#include <algorithm>
#include <future>
#include <numeric>
#include <variant>

namespace zxf {

namespace {

// "Reduce_1" .. "Reduce_10" of a price group live in one array.
template <class Row>
struct ArrayElement
{
    // Pointer to the whole array member; index picks the slot that one column fills.
    std::array<double, 10> Row::*array;
    int index;
};

// One column read into one member of the row record.
template <class Row>
struct Column
{
    const char *name;
    // The alternative held decides both how the cursor value is read (text, integer or number) and
    // where it is stored.
    std::variant<QString Row::*, int Row::*, double Row::*, Money Row::*, ArrayElement<Row>> member;
};

template <class Row>
void assign(Row &row, const Column<Row> &column, const CatalogTableCursor &cursor, int index)
{
    // The if-constexpr chain is resolved at compile time for each alternative, so a column can
    // only be read with the accessor that matches its member's type.
    std::visit(
        [&](auto member) {
            using M = decltype(member);
            if constexpr (std::is_same_v<M, QString Row::*>)
                row.*member = cursor.text(index);
            else if constexpr (std::is_same_v<M, int Row::*>)
                row.*member = cursor.integer(index);
            else if constexpr (std::is_same_v<M, double Row::*>)
                row.*member = cursor.number(index);
            else if constexpr (std::is_same_v<M, Money Row::*>)
                row.*member = Money::fromDouble(cursor.number(index));
            else
                (row.*(member.array))[member.index] = cursor.number(index);
        },
        column.member);
}

// The record-order key of a row as code page 1251 bytes: each text followed by a zero byte
// (texts hold none, so a shorter text sorts first), each integer as four big-endian bytes
// with the sign bit flipped. Comparing these bytes orders rows as the tables' keys do.
void appendKey(QByteArray &key, const QString &text)
{
    key += ToCp1251(text);
    // The zero byte ends the text, so "AB" gives 41 42 00 and sorts before "ABC" (41 42 43 00) at
    // the third byte.
    key += '\0';
}

void appendKey(QByteArray &key, int value)
{
    // Flipping the sign bit moves negative values below positive ones in unsigned order: -1
    // becomes 0x7FFFFFFF, 0 becomes 0x80000000 and 1 becomes 0x80000001.
    const auto bits = static_cast<quint32>(value) ^ 0x80000000u;
    // Most significant byte first, so comparing the bytes in order compares the numbers.
    const char bytes[4] = {char(bits >> 24), char(bits >> 16), char(bits >> 8), char(bits)};
    key.append(bytes, 4);
}

template <class... Members>
auto byKeys(Members... members)
{
    // Members are captured by value; the key is rebuilt from scratch for each row passed in.
    return [=](const auto &row) {
        QByteArray key;
        (appendKey(key, row.*members), ...);
        return key;
    };
}

// Stable sort by the rows' keys, each built once; the large rows are moved only once.
template <class Row, class KeyOf>
void sortRows(std::vector<Row> &rows, KeyOf keyOf)
{
    // Building each key once keeps the sort from encoding text again on every comparison.
    std::vector<QByteArray> keys;
    keys.reserve(rows.size());
    for (const Row &row : rows)
        keys.push_back(keyOf(row));
    // Tables stored in key order return here, with no index sort and no row moves.
    if (std::is_sorted(keys.begin(), keys.end()))
        return;
    // The sort runs over row positions, not rows, so a large row struct is never swapped during
    // sorting.
    std::vector<quint32> order(rows.size());
    std::iota(order.begin(), order.end(), 0u);
    // Stable: rows with equal keys keep file order, which is what gives FrnProp and FrnItoI their
    // in-group order.
    std::stable_sort(order.begin(), order.end(), [&](quint32 a, quint32 b) { return keys[a] < keys[b]; });
    std::vector<Row> sorted;
    sorted.reserve(rows.size());
    for (quint32 i : order)
        sorted.push_back(std::move(rows[i]));
    rows.swap(sorted);
}

template <class Row>
using Columns = std::vector<Column<Row>>;

const Columns<ColorRow> &colorColumns()
{
    // A column's position in this list is also its index in the cursor, since readRows passes the
    // names in the same order.
    static const Columns<ColorRow> c = {{"Color", &ColorRow::Color}, {"Name", &ColorRow::Name}};
    return c;
}

const Columns<CurrencyRow> &currencyColumns()
{
    using R = CurrencyRow;
    static const Columns<R> c = {
        {"Name", &R::Name},
        {"Nominative", &R::Nominative},
        {"Genitive", &R::Genitive},
        {"GenitivePlural", &R::GenitivePlural},
        {"Gender", &R::Gender},
        {"Dec", &R::Dec},
        {"ID", &R::ID},
        {"Value", &R::Value},
        {"DecNominative", &R::DecNominative},
        {"DecGenitive", &R::DecGenitive},
        {"DecGenitivePlural", &R::DecGenitivePlural},
        {"DecGender", &R::DecGender},
    };
    return c;
}

const Columns<PriceGroupRow> &priceGroupColumns()
{
    using R = PriceGroupRow;
    // Built once by a lambda because ten of the columns are generated rather than written out.
    static const Columns<R> c = [] {
        static const char *const names[10] = {"Reduce_1", "Reduce_2", "Reduce_3", "Reduce_4", "Reduce_5",
                                              "Reduce_6", "Reduce_7", "Reduce_8", "Reduce_9", "Reduce_10"};
        Columns<R> columns = {{"Name", &R::Name}, {"GroupID", &R::GroupID}};
        // Ten columns: "Reduce_1" goes to Reduce[0] and "Reduce_10" to Reduce[9], after Name and
        // GroupID, for twelve columns in total.
        for (int i = 0; i < 10; ++i)
            columns.push_back({names[i], ArrayElement<R>{&R::Reduce, i}});
        return columns;
    }();
    return c;
}

const Columns<SystemRow> &systemColumns()
{
    using R = SystemRow;
    static const Columns<R> c = {{"ID", &R::ID},       {"Group", &R::Group},         {"Name", &R::Name},
                                 {"ShortName", &R::ShortName}, {"Use", &R::Use}, {"CommonGrp", &R::CommonGrp},
                                 {"BaseColor", &R::BaseColor}};
    return c;
}

const Columns<SystemColorRow> &systemColorColumns()
{
    using R = SystemColorRow;
    // Record order of SysColor is ID then System, as the sort key in read() shows; buildIndexes
    // makes a second copy ordered by System.
    static const Columns<R> c = {{"ID", &R::ID}, {"System", &R::System}, {"Article", &R::Article}};
    return c;
}

const Columns<PropertyValueRow> &propertyValueColumns()
{
    using R = PropertyValueRow;
    static const Columns<R> c = {{"ID", &R::ID},           {"GroupName", &R::GroupName}, {"ValueName", &R::ValueName},
                                 {"Printable", &R::Printable}, {"Use", &R::Use},         {"PrintName", &R::PrintName}};
    return c;
}

const Columns<StrikerSystemRow> &strikerSystemColumns()
{
    using R = StrikerSystemRow;
    static const Columns<R> c = {{"SchlSysID", &R::SchlSysID}, {"FurnSysID", &R::FurnSysID}, {"Name", &R::Name}};
    return c;
}

const Columns<ArticleRow> &articleColumns()
{
    using R = ArticleRow;
    static const Columns<R> c = {
        {"ID", &R::ID},
        {"Group", &R::Group},
        {"System", &R::System},
        {"Article", &R::Article},
        {"ProdArticle", &R::ProdArticle},
        {"ProdArticle2", &R::ProdArticle2},
        {"ProdArticle3", &R::ProdArticle3},
        {"UseArticle", &R::UseArticle},
        {"Name", &R::Name},
        {"Unit", &R::Unit},
        {"Integer", &R::Integer},
        {"MinTrade", &R::MinTrade},
        {"Price", &R::Price},
        {"PriceGrp", &R::PriceGrp},
        {"Currency", &R::Currency},
        {"Use", &R::Use},
        {"CommonUse", &R::CommonUse},
        {"Virtual", &R::Virtual},
    };
    return c;
}

const Columns<MaterialRow> &materialColumns()
{
    static const Columns<MaterialRow> c = {{"ID", &MaterialRow::ID}, {"Name", &MaterialRow::Name}};
    return c;
}

const Columns<ParamRow> &paramColumns()
{
    using R = ParamRow;
    static const Columns<R> c = {{"ID", &R::ID},           {"Group", &R::Group},       {"Name", &R::Name},
                                 {"FalzLuft", &R::FalzLuft}, {"FalzSize", &R::FalzSize}, {"FalzPos", &R::FalzPos},
                                 {"DornMass", &R::DornMass}, {"OpenType", &R::OpenType}, {"StulpType", &R::StulpType}};
    return c;
}

const Columns<ComplectRow> &complectColumns()
{
    using R = ComplectRow;
    static const Columns<R> c = {
        {"ID", &R::ID},
        {"Group", &R::Group},
        {"SubGroup", &R::SubGroup},
        {"Kipp", &R::Kipp},
        {"Name", &R::Name},
        {"SymmetricID", &R::SymmetricID},
        {"MultiSysID", &R::MultiSysID},
        {"Image", &R::Image},
        {"MaxWeight", &R::MaxWeight},
        {"ScrColor", &R::ScrColor},
        {"TFlugelAvailable", &R::TFlugelAvailable},
        {"Use", &R::Use},
        {"CommonGrp", &R::CommonGrp},
        {"Direct", &R::Direct},
        {"Note", &R::Note},
        {"Printable", &R::Printable},
        {"PrintName", &R::PrintName},
        {"Alert", &R::Alert},
        {"PropKey", &R::PropKey},
        {"DispHingeNum", &R::DispHingeNum},
        {"CompectImage", &R::CompectImage},
        {"Material", &R::Material},
    };
    return c;
}

const Columns<ComplectSideRow> &complectSideColumns()
{
    using R = ComplectSideRow;
    static const Columns<R> c = {
        {"ID", &R::ID},
        {"Side", &R::Side},
        {"MinSize", &R::MinSize},
        {"MaxSize", &R::MaxSize},
        {"MinAngle", &R::MinAngle},
        {"MaxAngle", &R::MaxAngle},
        {"MinRadius", &R::MinRadius},
        {"MaxRadius", &R::MaxRadius},
        {"FullRadius", &R::FullRadius},
        {"HalfRadius", &R::HalfRadius},
        {"EllipseRadius", &R::EllipseRadius},
        {"OpenMode", &R::OpenMode},
        {"RotSide", &R::RotSide},
        {"Handled", &R::Handled},
        {"HandleDirect", &R::HandleDirect},
        {"Banded", &R::Banded},
        {"Drived", &R::Drived},
    };
    return c;
}

const Columns<ElementRow> &elementColumns()
{
    using R = ElementRow;
    static const Columns<R> c = {
        {"ID", &R::ID},
        {"Name", &R::Name},
        {"HasDornMass", &R::HasDornMass},
        {"HasProfSys", &R::HasProfSys},
        {"HasColor", &R::HasColor},
        {"HasFalzLuft", &R::HasFalzLuft},
        {"HasFalzSize", &R::HasFalzSize},
        {"HasFalzPos", &R::HasFalzPos},
        {"CheckWeight", &R::CheckWeight},
        {"CheckThickness", &R::CheckThickness},
        {"CheckProfWidth", &R::CheckProfWidth},
        {"CheckStulpType", &R::CheckStulpType},
        {"CheckDirect", &R::CheckDirect},
        {"Virtual", &R::Virtual},
        {"CommonGrp", &R::CommonGrp},
    };
    return c;
}

const Columns<SetElementRow> &setElementColumns()
{
    using R = SetElementRow;
    // The widest row. Every listed column must exist, or the structure check rejects the whole
    // table.
    static const Columns<R> c = {
        {"ID", &R::ID},
        {"Item", &R::Item},
        {"Key", &R::Key},
        {"PropKey", &R::PropKey},
        {"Number", &R::Number},
        {"Side1No", &R::Side1No},
        {"Side2No", &R::Side2No},
        {"AngleNo", &R::AngleNo},
        {"FFBMin", &R::FFBMin},
        {"FFBMax", &R::FFBMax},
        {"FFHMin", &R::FFHMin},
        {"FFHMax", &R::FFHMax},
        {"FFL1No", &R::FFL1No},
        {"FFL1Min", &R::FFL1Min},
        {"FFL1Max", &R::FFL1Max},
        {"FFL2No", &R::FFL2No},
        {"FFL2Min", &R::FFL2Min},
        {"FFL2Max", &R::FFL2Max},
        {"FFL21No", &R::FFL21No},
        {"FFL21Min", &R::FFL21Min},
        {"FFL21Max", &R::FFL21Max},
        {"FFL22No", &R::FFL22No},
        {"FFL22Min", &R::FFL22Min},
        {"FFL22Max", &R::FFL22Max},
        {"FFANo", &R::FFANo},
        {"FFAMin", &R::FFAMin},
        {"FFAMax", &R::FFAMax},
        {"FFR1No", &R::FFR1No},
        {"FFR1Min", &R::FFR1Min},
        {"FFR1Max", &R::FFR1Max},
        {"FFR1Type", &R::FFR1Type},
        {"FFR2No", &R::FFR2No},
        {"FFR2Min", &R::FFR2Min},
        {"FFR2Max", &R::FFR2Max},
        {"FFR2Type", &R::FFR2Type},
        {"Condition", &R::Condition},
        {"ScaleCondition", &R::ScaleCondition},
        {"ScaleStep", &R::ScaleStep},
        {"ScaleStart", &R::ScaleStart},
        {"ScaleNum", &R::ScaleNum},
        {"ScaleScheme", &R::ScaleScheme},
        {"ColorCondition", &R::ColorCondition},
        {"DefineHandleHeight", &R::DefineHandleHeight},
        {"HandleSideNo", &R::HandleSideNo},
        {"StulpType", &R::StulpType},
        {"Required", &R::Required},
        {"UseLen", &R::UseLen},
        {"LenFormula", &R::LenFormula},
        {"Note", &R::Note},
        {"AlertIfNoArt", &R::AlertIfNoArt},
        {"AlertIfIgnore", &R::AlertIfIgnore},
        {"MinLen", &R::MinLen},
        {"UseIfArt", &R::UseIfArt},
        {"ItemSideNo", &R::ItemSideNo},
    };
    return c;
}

const Columns<ElementArticleRow> &elementArticleColumns()
{
    using R = ElementArticleRow;
    static const Columns<R> c = {
        {"ID", &R::ID},
        {"CatalogID", &R::CatalogID},
        {"Key", &R::Key},
        {"FalzLuft", &R::FalzLuft},
        {"FalzSize", &R::FalzSize},
        {"FalzPos", &R::FalzPos},
        {"DornMassMin", &R::DornMassMin},
        {"DornMassMax", &R::DornMassMax},
        {"HandleMin", &R::HandleMin},
        {"HandleMax", &R::HandleMax},
        {"HandleHeight", &R::HandleHeight},
        {"WeightMin", &R::WeightMin},
        {"WeightMax", &R::WeightMax},
        {"ThicknessMin", &R::ThicknessMin},
        {"ThicknessMax", &R::ThicknessMax},
        {"ProfWidthMin", &R::ProfWidthMin},
        {"ProfWidthMax", &R::ProfWidthMax},
        {"ProfSys", &R::ProfSys},
        {"FFBMin", &R::FFBMin},
        {"FFBMax", &R::FFBMax},
        {"FFHMin", &R::FFHMin},
        {"FFHMax", &R::FFHMax},
        {"FFL1Min", &R::FFL1Min},
        {"FFL1Max", &R::FFL1Max},
        {"FFL2Min", &R::FFL2Min},
        {"FFL2Max", &R::FFL2Max},
        {"FFAMin", &R::FFAMin},
        {"FFAMax", &R::FFAMax},
        {"FFR1Min", &R::FFR1Min},
        {"FFR1Max", &R::FFR1Max},
        {"FFR2Min", &R::FFR2Min},
        {"FFR2Max", &R::FFR2Max},
        {"Color", &R::Color},
        {"StulpType", &R::StulpType},
        {"Direct", &R::Direct},
    };
    return c;
}

const Columns<StrikerRow> &strikerColumns()
{
    using R = StrikerRow;
    static const Columns<R> c = {{"CatalogID", &R::CatalogID},   {"Item", &R::Item},
                                 {"Key", &R::Key},               {"Number", &R::Number},
                                 {"StulpType", &R::StulpType},   {"PropKey", &R::PropKey},
                                 {"ItemSideNo", &R::ItemSideNo}, {"ItemComplectID", &R::ItemComplectID}};
    return c;
}

const Columns<AccessoryRow> &accessoryColumns()
{
    using R = AccessoryRow;
    static const Columns<R> c = {{"CatalogID", &R::CatalogID},   {"AccessoryID", &R::AccessoryID},
                                 {"Key", &R::Key},               {"Number", &R::Number},
                                 {"PropKey", &R::PropKey},       {"StulpType", &R::StulpType},
                                 {"ItemSideNo", &R::ItemSideNo}, {"ItemComplectID", &R::ItemComplectID}};
    return c;
}

const Columns<CoverRow> &coverColumns()
{
    using R = CoverRow;
    static const Columns<R> c = {{"CatalogID", &R::CatalogID}, {"Color", &R::Color},
                                 {"AccessoryID", &R::AccessoryID}, {"Number", &R::Number},
                                 {"ItemSideNo", &R::ItemSideNo}, {"ItemComplectID", &R::ItemComplectID}};
    return c;
}

const Columns<PropertyRow> &propertyColumns()
{
    using R = PropertyRow;
    static const Columns<R> c = {{"ID", &R::ID}, {"PropKey", &R::PropKey}, {"Default", &R::Default}};
    return c;
}

const Columns<CompositePartRow> &compositePartColumns()
{
    using R = CompositePartRow;
    static const Columns<R> c = {
        {"ID", &R::ID},
        {"Item", &R::Item},
        {"PropKey", &R::PropKey},
        {"Number", &R::Number},
        {"StulpType", &R::StulpType},
        {"ColorCondition", &R::ColorCondition},
        {"Required", &R::Required},
        {"AlertIfNoArt", &R::AlertIfNoArt},
        {"AlertIfIgnore", &R::AlertIfIgnore},
        {"Note", &R::Note},
        {"ItemSideNo", &R::ItemSideNo},
    };
    return c;
}

// The rows of a table in file order; on a failure no rows and the reason in error.
template <class Row, class Columns>
std::vector<Row> readRows(const CatalogTableCursor::Source &source, const TableDef &table, const Columns &columns,
                          QString &error)
{
    // The names go to the cursor in list order, so cursor column i is columns[i].
    QStringList names;
    for (const auto &column : columns)
        names << QString::fromLatin1(column.name);
    CatalogTableCursor cursor(source, table, names);
    std::vector<Row> rows;
    // Only a hint for the reservation; the loop below still adds one row per record the cursor
    // returns.
    rows.reserve(static_cast<std::size_t>(cursor.rowCountHint()));
    const int count = static_cast<int>(columns.size());
    while (cursor.next()) {
        // Each record is built in place, and any member without a column keeps its default value.
        Row &row = rows.emplace_back();
        for (int i = 0; i < count; ++i)
            assign(row, columns[i], cursor, i);
    }
    // The error is read after the loop, so a failure part way through is caught as well as one at
    // opening.
    error = cursor.errorText();
    if (!error.isEmpty())
        return {};
    return rows;
}

auto variantKey()
{
    // Variants are grouped by element ID, then by article and key, which is the order
    // articlesOfElement hands them out in.
    return byKeys(&ElementArticleRow::ID, &ElementArticleRow::CatalogID, &ElementArticleRow::Key);
}

const TableDef &tableDef(const QString &tableName)
{
    // A table the schema does not describe cannot be read at all. This throws, so the whole load
    // fails, unlike a missing or malformed table in the database, which only leaves that table
    // empty.
    const TableDef *table = FindTable(tableName);
    if (!table)
        throw Error(QStringLiteral("Таблица [%1] не описана в схеме каталога!").arg(tableName));
    return *table;
}

} // namespace

CatalogSnapshotReader::CatalogSnapshotReader(const QSqlDatabase &db) : m_db(db) {}

std::shared_ptr<CatalogSnapshot> CatalogSnapshotReader::read()
{
    // A closed database fails the whole load before any snapshot exists, with the same message
    // format a failed table would get.
    if (!m_db.isOpen())
        throw Error(QStringLiteral("Ошибка открытия файла [%1]\r\n(%2)")
                        .arg(m_db.databaseName(), m_db.lastError().text()));
    auto snapshot = std::make_shared<CatalogSnapshot>();
    // m_snapshot and m_source point to objects local to this call. They are only valid until
    // read() returns, and recordError and readTable depend on them.
    m_snapshot = snapshot.get();
    const CatalogTableCursor::Source source(m_db);
    m_source = &source;
    CatalogSnapshot &s = *snapshot;
    s.m_connectionName = m_db.connectionName();
    VariantsAside aside;
    // Started before the other tables so that the variant table is read while they are.
    startVariantsAside(aside);

    s.m_colors = readSorted<ColorRow>(QStringLiteral("COLORSET"), colorColumns(), byKeys(&ColorRow::Color));
    s.m_currencies = readTable<CurrencyRow>(QStringLiteral("Currency"), currencyColumns());
    s.m_priceGroups = readTable<PriceGroupRow>(QStringLiteral("PriceGrp"), priceGroupColumns());
    s.m_systems = readSorted<SystemRow>(QStringLiteral("SysList"), systemColumns(), byKeys(&SystemRow::ID));
    s.m_systemColors = readSorted<SystemColorRow>(QStringLiteral("SysColor"), systemColorColumns(),
                                                  byKeys(&SystemColorRow::ID, &SystemColorRow::System));
    s.m_propertyValues = readTable<PropertyValueRow>(QStringLiteral("SysProp"), propertyValueColumns());
    s.m_strikerSystems = readTable<StrikerSystemRow>(QStringLiteral("SysProf"), strikerSystemColumns());
    s.m_articles = readSorted<ArticleRow>(QStringLiteral("Catalog"), articleColumns(), byKeys(&ArticleRow::ID));
    s.m_materials = readTable<MaterialRow>(QStringLiteral("Material"), materialColumns());
    s.m_params = readSorted<ParamRow>(QStringLiteral("ParamList"), paramColumns(), byKeys(&ParamRow::ID));
    s.m_complects = readSorted<ComplectRow>(QStringLiteral("FrnComp"), complectColumns(), byKeys(&ComplectRow::ID));
    s.m_complectSides = readSorted<ComplectSideRow>(QStringLiteral("FrnSide"), complectSideColumns(),
                                                    byKeys(&ComplectSideRow::ID, &ComplectSideRow::Side));
    // FrnItem is left in file order, and element() finds the first row for each code.
    s.m_elements = readTable<ElementRow>(QStringLiteral("FrnItem"), elementColumns());
    s.m_setElements = readSorted<SetElementRow>(QStringLiteral("FrnSet"), setElementColumns(),
                                                byKeys(&SetElementRow::ID, &SetElementRow::Item, &SetElementRow::Key));
    // Waits here for the background read, or reads the table now if no task was started. This
    // comes after FrnSet and before the tables that follow it.
    s.m_elementArticles = takeVariants(aside);
    s.m_strikers = readSorted<StrikerRow>(QStringLiteral("FrnSchl"), strikerColumns(), byKeys(&StrikerRow::CatalogID));
    s.m_accessories =
        readSorted<AccessoryRow>(QStringLiteral("FrnDop"), accessoryColumns(), byKeys(&AccessoryRow::CatalogID));
    s.m_covers = readSorted<CoverRow>(QStringLiteral("FrnAbd"), coverColumns(), byKeys(&CoverRow::CatalogID));
    // Neither table has a key: group the rows the engine reads together, keeping their order.
    s.m_properties =
        readSorted<PropertyRow>(QStringLiteral("FrnProp"), propertyColumns(), byKeys(&PropertyRow::PropKey));
    s.m_compositeParts = readSorted<CompositePartRow>(QStringLiteral("FrnItoI"), compositePartColumns(),
                                                      byKeys(&CompositePartRow::ID));
    // Runs only after every table is in place, because the indexes and links store positions into
    // these vectors.
    s.buildIndexes();
    m_snapshot = nullptr;
    // Cleared because source is about to go out of scope.
    m_source = nullptr;
    return snapshot;
}

template <class Row, class Columns>
std::vector<Row> CatalogSnapshotReader::readTable(const QString &tableName, const Columns &columns)
{
    const TableDef &table = tableDef(tableName);
    // A table with a structure problem is not opened: its message is recorded and it stays empty.
    if (!checkStructure(table))
        return {};
    QString error;
    std::vector<Row> rows = readRows<Row>(*m_source, table, columns, error);
    // Read errors are recorded and the empty result is still returned, so loading goes on with the
    // next table.
    if (!error.isEmpty())
        recordError(table, error);
    return rows;
}

template <class Row, class Columns, class KeyOf>
std::vector<Row> CatalogSnapshotReader::readSorted(const QString &tableName, const Columns &columns, KeyOf keyOf)
{
    std::vector<Row> rows = readTable<Row>(tableName, columns);
    // Failed tables come back empty and sort trivially.
    sortRows(rows, keyOf);
    return rows;
}

// The article variants ("FrnArt.DB"), the largest table, are read on a second connection of
// their own while this thread reads the other tables (SQLite catalog files only).
void CatalogSnapshotReader::startVariantsAside(VariantsAside &aside)
{
    const TableDef &table = tableDef(QStringLiteral("FrnArt"));
    // The task is only started when this source reports native and FrnArt's structure is fine. A
    // structure problem is left for readSorted in takeVariants to record, so it is recorded only
    // once.
    if (!m_source->native() || !StructureProblem(m_db, table).isEmpty())
        return;
    // A second source on the same database, so the two threads never share a cursor.
    aside.source.emplace(m_db);
    // Without a native second source no task is started, and takeVariants reads the table on this
    // thread.
    if (!aside.source->native())
        return;
    const auto &columns = elementArticleColumns();
    // The task writes aside.error and reads table and columns by reference. read() keeps aside
    // alive and takeVariants waits on the future before aside.error is read.
    aside.rows = std::async(std::launch::async, [&aside, &table, &columns] {
        std::vector<ElementArticleRow> rows = readRows<ElementArticleRow>(*aside.source, table, columns, aside.error);
        // The same grouping readSorted would apply, done on the worker too.
        sortRows(rows, variantKey());
        return rows;
    });
}

std::vector<ElementArticleRow> CatalogSnapshotReader::takeVariants(VariantsAside &aside)
{
    // No task was started, so the table is read and sorted here, with the structure check and
    // error recording of readTable.
    if (!aside.rows.valid())
        return readSorted<ElementArticleRow>(QStringLiteral("FrnArt"), elementArticleColumns(), variantKey());
    // Blocks until the worker ends, and passes on any exception the task threw.
    std::vector<ElementArticleRow> rows = aside.rows.get();
    // The worker only fills aside.error, so the message is added here on the reading thread.
    if (!aside.error.isEmpty())
        recordError(tableDef(QStringLiteral("FrnArt")), aside.error);
    return rows;
}

bool CatalogSnapshotReader::checkStructure(const TableDef &table)
{
    // An empty problem text means the table is usable.
    const QString problem = StructureProblem(m_db, table);
    if (problem.isEmpty())
        return true;
    recordError(table, problem);
    return false;
}

void CatalogSnapshotReader::recordError(const TableDef &table, const QString &detail)
{
    // m_snapshot is only set inside read(), so this must not be called outside it.
    m_snapshot->m_openErrors << TableOpenErrorText(table, detail);
}

} // namespace zxf
