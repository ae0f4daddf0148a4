/*
 * Builds a small catalog database for each test and loads it into a read-only snapshot. SetUp
 * creates a named SQLite file in a temporary folder, writes every row through fill() inside one
 * transaction, commits, and then loads the result into `catalog`. TearDown releases the snapshot
 * and the fixture's copy of the handle before the connection is closed. A test that adds rows with
 * insert() afterwards must call load() again, because `catalog` keeps the state read at SetUp.
 */
#include "SnapshotFixture.h"

#include "catalog/CatalogTableWriter.h"
#include "catalog/NamedDatabase.h"

using namespace zxf;

namespace {

// SetUp opens and TearDown closes the connection under this one name, so the two calls must use
// the same value.
const QString kConnection = QStringLiteral("snapshot-test");

// Turns UTF-8 source text into a QString, so the Cyrillic values reach the database as text.
QString u(const char *utf8) { return QString::fromUtf8(utf8); }

} // namespace

void SnapshotFixture::SetUp()
{
    // The database path is built from m_dir, so a failed temporary folder stops SetUp here, before
    // anything is written.
    ASSERT_TRUE(m_dir.isValid());
    db = NamedDatabase::create(NamedDatabaseId::Catalog, m_dir.filePath(QStringLiteral("catalog.sqlite")), kConnection);
    // All of fill() runs in one transaction. A failed begin or commit stops the test before the
    // snapshot is read.
    ASSERT_TRUE(db.transaction());
    fill();
    ASSERT_TRUE(db.commit());
    // The snapshot is read only after the commit, so it sees every row that fill() wrote.
    catalog = load();
}

void SnapshotFixture::TearDown()
{
    // Teardown runs in this order: the snapshot goes first, then db is replaced by an empty handle
    // so the fixture holds no copy of the connection when it is closed.
    catalog.reset();
    db = QSqlDatabase();
    NamedDatabase::close(kConnection);
}

void SnapshotFixture::insert(const QString &table, const QVariantMap &values)
{
    // A new writer is made for each row and rows are written in call order. That file order is
    // what the ordering cases below depend on.
    CatalogTableWriter(db, table).insert(values);
}

std::shared_ptr<const CatalogSnapshot> SnapshotFixture::load()
{
    // Each call reads the database again and returns a separate snapshot; `catalog` is left as it
    // was.
    return CatalogSnapshot::load(db);
}

void SnapshotFixture::fill()
{
    // These colour codes are the ones used by SysList BaseColor, SysColor ID, FrnArt Color and
    // FrnAbd Color below.
    insert("COLORSET", {{"Color", "WH"}, {"Name", u("Белый")}});
    insert("COLORSET", {{"Color", "BR"}, {"Name", u("Коричневый")}});

    // Table order (not ID order) is the order of the rate list.
    insert("Currency", {{"ID", 2}, {"Name", "EUR"}, {"Value", 90.5}, {"Dec", 2}, {"Nominative", u("евро")}});
    // Only the rouble row fills the declension columns. ID 1 is inserted after ID 2.
    insert("Currency", {{"ID", 1}, {"Name", u("руб")}, {"Value", 1.0}, {"Dec", 2}, {"Nominative", u("рубль")},
                        {"Genitive", u("рубля")}, {"GenitivePlural", u("рублей")}, {"Gender", 0},
                        {"DecNominative", u("копейка")}, {"DecGenitive", u("копейки")},
                        {"DecGenitivePlural", u("копеек")}, {"DecGender", 1}});
    insert("Currency", {{"ID", 3}, {"Name", "USD"}, {"Value", 80.25}, {"Dec", 0}});
    // This currency has a rate of zero. Catalog row A9 points to currency 9, which has no row at
    // all.
    insert("Currency", {{"ID", 4}, {"Name", "ZERO"}, {"Value", 0}});

    // Each group fills a different set of Reduce_n columns and leaves the rest blank. Group 1 has
    // a negative value and group 2 has fractional ones. Catalog row AG points to group 8, which
    // does not exist.
    insert("PriceGrp", {{"GroupID", 1}, {"Name", u("Скидка 10")}, {"Reduce_1", -10}, {"Reduce_2", 7}});
    insert("PriceGrp", {{"GroupID", 2}, {"Name", u("Наценка")}, {"Reduce_1", 5.5}, {"Reduce_10", 1.25}});

    insert("SysList", {{"ID", "100"}, {"Group", 1}, {"Name", u("Система 100")}, {"CommonGrp", 10}, {"BaseColor", "WH"}});
    insert("SysList", {{"ID", "P1"}, {"Group", 2}, {"Name", u("Профиль")}, {"BaseColor", "BR"}});
    // Colour WH is listed for system 200 before system 100, so a lookup of WH for system 100 has
    // to match both columns rather than take the first row with that ID. System 200 has no SysList
    // row.
    insert("SysColor", {{"ID", "WH"}, {"System", "200"}, {"Article", "W-200"}});
    insert("SysColor", {{"ID", "WH"}, {"System", "100"}, {"Article", "W-100"}});
    insert("SysColor", {{"ID", "BR"}, {"System", "100"}, {"Article", "B-100"}});
    // The two SysProf rows share SchlSysID S1 and differ only in FurnSysID.
    insert("SysProf", {{"SchlSysID", "S1"}, {"FurnSysID", "100"}, {"Name", u("Планки S1")}});
    insert("SysProf", {{"SchlSysID", "S1"}, {"FurnSysID", "200"}, {"Name", u("Вторая строка S1")}});

    insert("Catalog", {{"ID", "A1"}, {"ProdArticle", "P-1"}, {"ProdArticle2", "P-1b"}, {"UseArticle", 0},
                       {"Name", u("Петля")}, {"Unit", u("шт")}, {"Price", 100.0}, {"Currency", 1},
                       {"GOST", u("ГОСТ 538")}, {"Weight", 1.25}, {"MinLength", 40}});
    insert("Catalog", {{"ID", "A2"}, {"ProdArticle", "P-2"}, {"ProdArticle2", "P-2b"}, {"UseArticle", 2},
                       {"Name", u("Ручка")}, {"Unit", u("шт")}, {"Price", 10.0}, {"Currency", 2}, {"PriceGrp", 1}});
    // This row differs from A1 only in letter case, and A7 carries a price with five decimals.
    insert("Catalog", {{"ID", "a1"}, {"Name", u("Строчная")}, {"Price", 1.0}, {"Currency", 1}});
    insert("Catalog", {{"ID", "A5"}, {"Name", u("Со скидкой")}, {"Price", 100.0}, {"Currency", 1}, {"PriceGrp", 1}});
    insert("Catalog", {{"ID", "A6"}, {"Name", u("С наценкой")}, {"Price", 33.3333}, {"Currency", 1}, {"PriceGrp", 2}});
    insert("Catalog", {{"ID", "A7"}, {"Name", u("Мелочь")}, {"Price", 12.34567}, {"Currency", 1}});
    insert("Catalog", {{"ID", "A9"}, {"Name", u("Без курса")}, {"Price", 50.0}, {"Currency", 9}});
    insert("Catalog", {{"ID", "AG"}, {"Name", u("Без группы")}, {"Price", 50.0}, {"Currency", 1}, {"PriceGrp", 8}});
    // The virtual row has no price. Row A1 names it as an accessory in FrnDop.
    insert("Catalog", {{"ID", "V1"}, {"Name", u("Виртуальный")}, {"Virtual", 1}, {"Currency", 1}});

    insert("Material", {{"ID", 0}, {"Name", u("-")}});
    insert("Material", {{"ID", 1}, {"Name", u("ПВХ")}});

    // Each ParamList row fills a different group of columns. Row 501 fills FalzLuft, the same
    // column as row 101, but under an ID from another hundred.
    insert("ParamList", {{"ID", 101}, {"Name", "12/18-9"}, {"FalzLuft", 12}, {"FalzSize", 18}, {"FalzPos", 9}});
    insert("ParamList", {{"ID", 201}, {"Name", u("Дорн 15")}, {"DornMass", 15.5}});
    insert("ParamList", {{"ID", 301}, {"Name", u("Штульп")}, {"StulpType", 2}});
    insert("ParamList", {{"ID", 401}, {"Name", u("Поворотное")}, {"OpenType", 1}});
    insert("ParamList", {{"ID", 501}, {"Name", u("Вне списков")}, {"FalzLuft", 1}});

    insert("FrnComp", {{"ID", "K1"}, {"Name", u("Поворотно-откидной")}, {"Group", 3}, {"Image", 4},
                       {"ScrColor", 255}, {"Printable", 1}, {"PrintName", u("ПО комплект")}, {"Direct", 1}});
    // K2 has no FrnSide rows. It is not printable even though it has a print name.
    insert("FrnComp", {{"ID", "K2"}, {"Name", u("Без сторон")}, {"Printable", 0}, {"PrintName", u("Не печатать")}});
    // The sides of K1 are stored as side 2 before side 1.
    insert("FrnSide", {{"ID", "K1"}, {"Side", 2}, {"HandleDirect", 0}});
    insert("FrnSide", {{"ID", "K1"}, {"Side", 1}, {"HandleDirect", 1}});

    // Elements of K1 in scrambled file order; keys whose code page 1251 order differs from
    // Unicode order (Ё 0xA8, ё 0xB8, № 0xB9, Я 0xDF).
    insert("FrnSet", {{"ID", "K1"}, {"Item", u("ЯКОРЬ")}, {"Key", 1}});
    insert("FrnSet", {{"ID", "K1"}, {"Item", u("№5")}, {"Key", 2}});
    insert("FrnSet", {{"ID", "K2"}, {"Item", "ABC"}, {"Key", 3}});
    // Item ABC appears twice under K1, with keys 7 and 4, and a K2 row with key 3 sits between the
    // K1 rows. Grouping therefore cannot rely on rows being next to each other, and duplicate
    // items must stay apart by Key.
    insert("FrnSet", {{"ID", "K1"}, {"Item", "ABC"}, {"Key", 7}});
    insert("FrnSet", {{"ID", "K1"}, {"Item", u("ёлка")}, {"Key", 5}});
    insert("FrnSet", {{"ID", "K1"}, {"Item", u("Ёж")}, {"Key", 6}});
    insert("FrnSet", {{"ID", "K1"}, {"Item", "ABC"}, {"Key", 4}});

    insert("FrnItem", {{"ID", "ABC"}, {"Name", u("Элемент ABC")}, {"HasColor", 1}});
    insert("FrnItem", {{"ID", "COMP"}, {"Name", u("Составной")}, {"Virtual", 1}});

    insert("FrnArt", {{"ID", "ABC"}, {"CatalogID", "A2"}, {"Key", 1}, {"Color", "WH"}});
    // Catalog ID A1 is linked to ABC twice, with key 2 stored before key 1. The upper dorn mass,
    // 15.5, equals the DornMass of parameter row 201.
    insert("FrnArt", {{"ID", "ABC"}, {"CatalogID", "A1"}, {"Key", 2}, {"DornMassMin", 7.5}, {"DornMassMax", 15.5}});
    insert("FrnArt", {{"ID", "ABC"}, {"CatalogID", "A1"}, {"Key", 1}});

    // The A1 rows are stored with Number 1 then 2 and an A2 row between them.
    insert("FrnSchl", {{"CatalogID", "A1"}, {"Item", "S-2"}, {"Number", 1}});
    insert("FrnSchl", {{"CatalogID", "A2"}, {"Item", "S-9"}, {"Number", 1}});
    insert("FrnSchl", {{"CatalogID", "A1"}, {"Item", "S-1"}, {"Number", 2}});
    insert("FrnDop", {{"CatalogID", "A1"}, {"AccessoryID", "V1"}, {"Number", 1}});
    insert("FrnAbd", {{"CatalogID", "A1"}, {"Color", "WH"}, {"AccessoryID", "A2"}, {"Number", 1}});
    // A1 has one colour-specific accessory (WH leads to A2) and one with an empty colour (leading
    // to A5).
    insert("FrnAbd", {{"CatalogID", "A1"}, {"Color", ""}, {"AccessoryID", "A5"}, {"Number", 1}});

    // Property key 5 holds IDs 11, 12 and 15, with an ID for key 6 between them. Only 12 is marked
    // Default.
    insert("FrnProp", {{"ID", 11}, {"PropKey", 5}});
    insert("FrnProp", {{"ID", 21}, {"PropKey", 6}});
    insert("FrnProp", {{"ID", 12}, {"PropKey", 5}, {"Default", 1}});
    insert("FrnProp", {{"ID", 15}, {"PropKey", 5}});

    // The parts of COMP are stored as number 2 before number 1. Row X has no Number, and neither X
    // nor P1, P2 or P9 has an FrnItem row.
    insert("FrnItoI", {{"ID", "COMP"}, {"Item", "P2"}, {"Number", 2}});
    insert("FrnItoI", {{"ID", "X"}, {"Item", "P9"}});
    insert("FrnItoI", {{"ID", "COMP"}, {"Item", "P1"}, {"Number", 1}});
}
