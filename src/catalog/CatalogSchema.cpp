/*
 * Builds the table definitions of the catalog, registry and report databases from short column
 * helpers, turns them into SQL (CREATE TABLE, CREATE INDEX, and a SELECT in record order), and
 * checks an existing table against its definition. Each set of definitions is built once, on first
 * use, into a function-local static; the accessors and FindTable hand out references and pointers
 * into those statics. CreateSchema runs every table's statements inside one transaction and rolls
 * back at the first failure. StructureProblem reads the file's column list back and compares it
 * with sqlType(), and CheckTableStructure turns the first mismatch into an Error.
 */
#include "catalog/CatalogSchema.h"

#include "core/Error.h"

#include <QSqlError>
#include <QSqlQuery>

namespace zxf {

namespace {

// One helper per field type keeps the table lists compact: A stores the width and B the decimal
// count in size, and the other types leave size at 0.
FieldDef A(const char *name, int width) { return {QString::fromLatin1(name), FieldType::Alpha, width}; }
FieldDef S(const char *name) { return {QString::fromLatin1(name), FieldType::Short, 0}; }
FieldDef L(const char *name) { return {QString::fromLatin1(name), FieldType::Long, 0}; }
FieldDef B(const char *name, int decimals) { return {QString::fromLatin1(name), FieldType::Bcd, decimals}; }
FieldDef M(const char *name) { return {QString::fromLatin1(name), FieldType::Money, 0}; }
FieldDef D(const char *name) { return {QString::fromLatin1(name), FieldType::Date, 0}; }
FieldDef AI(const char *name) { return {QString::fromLatin1(name), FieldType::AutoInc, 0}; }

// Turns Latin-1 literals into a QStringList; an empty brace list gives an empty list, meaning no
// key or no leading order.
QStringList cols(std::initializer_list<const char *> names)
{
    QStringList list;
    for (const char *n : names)
        list << QString::fromLatin1(n);
    return list;
}

// When no order is given, the record order is the primary key. FrnSchl has no key but order
// CatalogID, so it is read by CatalogID and then rowid. Currency has neither, so its orderColumns
// stay empty and orderByClause yields only rowid.
TableDef table(const char *name, const char *file, QList<FieldDef> fields, QStringList key,
               QStringList order = {}, QList<IndexDef> indexes = {},
               NamedDatabaseId database = NamedDatabaseId::Catalog)
{
    TableDef t;
    t.name = QString::fromLatin1(name);
    t.fileName = QString::fromLatin1(file);
    t.database = database;
    t.fields = std::move(fields);
    t.primaryKey = std::move(key);
    t.orderColumns = order.isEmpty() ? t.primaryKey : std::move(order);
    t.indexes = std::move(indexes);
    return t;
}

// ci marks every column of the index COLLATE NOCASE (see columnList); cs leaves SQLite's binary
// comparison.
IndexDef ci(const char *name, QStringList columns) { return {QString::fromLatin1(name), std::move(columns), true}; }
IndexDef cs(const char *name, QStringList columns) { return {QString::fromLatin1(name), std::move(columns), false}; }

// The full physical column list of Catalog.DB. ArticleRow reads only some of these columns; the
// rest are still created and checked, and reports reach them by name. selectSql returns columns in
// this order, so reordering changes column positions for anyone reading by index.
QList<FieldDef> catalogFields()
{
    QList<FieldDef> f{A("ID", 30), S("Group"), A("System", 10), A("FrontColor", 10), A("Article", 20),
                      A("ProdArticle", 20), A("ProdArticle2", 20), A("ProdArticle3", 20), S("UseArticle"),
                      A("GOST", 40), A("Name", 100), A("ShortName", 50), A("Unit", 10), A("AltUnit_1", 10),
                      A("AltUnit_2", 10), B("Coef", 6), B("AltCoef_1", 6), B("AltCoef_2", 6), S("Integer"),
                      S("AltInteger_1"), S("AltInteger_2"), S("RoundedTotal"), L("MinLength"), L("MinWidth"),
                      L("MinHeight"), L("MaxLength"), L("MaxWidth"), L("MaxHeight"), S("Thickness"),
                      B("Weight", 2), B("Volume", 2), B("MinTrade", 2), S("CutAvailable"), S("CalcPrinciple"),
                      S("DustGrp"), M("Price"), L("PriceList"), S("PriceMethod"), S("PriceGrp"), S("CustomGrp"),
                      S("Currency"), S("GetCustom"), S("GetNDS"), S("Use"), L("ScreenColor"), S("CommonUse"),
                      S("Virtual"), S("SizeToSquare"), B("ArcPriceCoef", 2), B("NotStdPriceCoef", 2),
                      B("CombinePriceCoef", 2), S("IncludeToComp"), S("GarantGrp"), S("Laminating"),
                      A("Reserve1", 30), A("Reserve2", 30), A("Mark", 10), A("PrintGroup", 20), S("SingleLam"),
                      A("Export", 255), L("SubSetID"), B("LamSqExt", 8), B("LamSqInn", 8), B("LamSqFull", 8),
                      S("AutoChange"), S("LenToSquare"), L("SinkDeltaW"), L("SinkDeltaL")};
    return f;
}

// Twelve columns: Name, then Reduce_1 to Reduce_10 as BCD with two decimals, then GroupID.
// Reduce_i corresponds to PriceGroupRow::Reduce[i-1].
QList<FieldDef> priceGroupFields()
{
    QList<FieldDef> f{A("Name", 20)};
    for (int i = 1; i <= 10; ++i)
        f << FieldDef{QStringLiteral("Reduce_%1").arg(i), FieldType::Bcd, 2};
    f << S("GroupID");
    return f;
}

// The list order is the order CatalogTables reports and CreateSchema creates. Tables passed {} as
// key (Currency, PriceGrp, SysProp, SysProf, Material, FrnProp, FrnItoI) get no PRIMARY KEY, so
// duplicates are possible and rows come back in rowid order.
QList<TableDef> makeCatalogTables()
{
    QList<TableDef> t;
    t << table("COLORSET", "COLORSET.DB", {A("Color", 10), A("Name", 30)}, cols({"Color"}));
    t << table("Currency", "Currency.DB",
               {A("Name", 5), A("Nominative", 35), A("Genitive", 35), A("GenitivePlural", 35), S("Gender"),
                S("Dec"), S("ID"), B("Value", 4), A("DecNominative", 35), A("DecGenitive", 35),
                A("DecGenitivePlural", 35), S("DecGender")},
               {});
    t << table("PriceGrp", "PriceGrp.DB", priceGroupFields(), {});
    t << table("SysList", "SysList.DB",
               {A("ID", 10), S("Group"), A("Name", 50), A("ShortName", 30), S("Use"), L("CommonGrp"),
                A("BaseColor", 10)},
               cols({"ID"}));
    // The key is (ID, System), while SysIndex reverses the columns to (System, ID) and ignores
    // case.
    t << table("SysColor", "SysColor.db", {A("ID", 10), A("System", 10), A("Article", 20)}, cols({"ID", "System"}),
               {}, {ci("SysIndex", cols({"System", "ID"}))});
    t << table("SysProp", "SysProp.DB",
               {L("ID"), A("GroupName", 30), A("ValueName", 50), S("Printable"), S("Use"), A("PrintName", 100)}, {});
    t << table("SysProf", "SysProf.DB", {A("SchlSysID", 10), A("FurnSysID", 10), A("Name", 50)}, {});
    // Catalog.DB is keyed by ID alone; all six secondary indexes ignore case.
    t << table("Catalog", "Catalog.DB", catalogFields(), cols({"ID"}), {},
               {ci("ProdArtIndex", cols({"ProdArticle"})), ci("ProdArt2Index", cols({"ProdArticle2"})),
                ci("SysIndex", cols({"System"})), ci("NameIndex", cols({"Name"})), ci("GrpIndex", cols({"Group"})),
                ci("ArtIndex", cols({"Article"}))});
    t << table("Material", "Material.db", {L("ID"), A("Name", 50)}, {});
    t << table("ParamList", "ParamList.DB",
               {L("ID"), S("Group"), A("Name", 30), S("FalzLuft"), S("FalzSize"), S("FalzPos"), B("DornMass", 1),
                S("OpenType"), S("StulpType")},
               cols({"ID"}));
    t << table("FrnComp", "FrnComp.DB",
               {A("ID", 30), S("Group"), S("SubGroup"), S("Kipp"), A("Name", 100), A("SymmetricID", 30),
                A("MultiSysID", 30), S("Image"), S("MaxWeight"), L("ScrColor"), S("TFlugelAvailable"), S("Use"),
                L("CommonGrp"), S("Direct"), A("HingeT", 30), A("HingeB", 30), A("HingeC", 30), A("Note", 100),
                S("Printable"), A("PrintName", 100), A("Alert", 255), L("PropKey"), L("DispHingeNum"),
                S("CompectImage"), L("Material")},
               cols({"ID"}));
    t << table("FrnSide", "FrnSide.DB",
               {A("ID", 30), S("Side"), S("MinSize"), S("MaxSize"), B("MinAngle", 2), B("MaxAngle", 2),
                S("MinRadius"), S("MaxRadius"), S("FullRadius"), S("HalfRadius"), S("EllipseRadius"),
                S("OpenMode"), S("RotSide"), S("Handled"), S("HandleDirect"), S("Banded"), S("Drived")},
               cols({"ID", "Side"}));
    // FrnItem has no key and is read in rowid order. Its only index, on ID, compares
    // case-sensitively.
    t << table("FrnItem", "FrnItem.DB",
               {A("ID", 30), A("Name", 70), S("HasDornMass"), S("HasProfSys"), S("HasColor"), S("HasFalzLuft"),
                S("HasFalzSize"), S("HasFalzPos"), S("CheckWeight"), S("CheckThickness"), S("CheckProfWidth"),
                S("CheckStulpType"), S("CheckDirect"), S("Virtual"), L("CommonGrp")},
               {}, {}, {cs("IDIndex", cols({"ID"}))});
    // The autoinc Key is the last part of the composite key, so several rows with the same ID and
    // Item can coexist.
    t << table("FrnSet", "FrnSet.DB",
               {A("ID", 30), A("Item", 30), AI("Key"), L("PropKey"), S("Number"), S("Side1No"), S("Side2No"),
                S("AngleNo"), S("FFBMin"), S("FFBMax"), S("FFHMin"), S("FFHMax"), S("FFL1No"), S("FFL1Min"),
                S("FFL1Max"), S("FFL2No"), S("FFL2Min"), S("FFL2Max"), S("FFL21No"), S("FFL21Min"), S("FFL21Max"),
                S("FFL22No"), S("FFL22Min"), S("FFL22Max"), S("FFANo"), B("FFAMin", 2), B("FFAMax", 2),
                S("FFR1No"), S("FFR1Min"), S("FFR1Max"), S("FFR1Type"), S("FFR2No"), S("FFR2Min"), S("FFR2Max"),
                S("FFR2Type"), S("Condition"), S("ScaleCondition"), S("ScaleStep"), S("ScaleStart"), S("ScaleNum"),
                A("ScaleScheme", 50), S("ColorCondition"), S("DefineHandleHeight"), S("HandleSideNo"),
                S("StulpType"), S("Required"), S("UseLen"), A("LenFormula", 100), A("Note", 100),
                A("AlertIfNoArt", 100), A("AlertIfIgnore", 100), L("MinLen"), A("UseIfArt", 30), L("ItemSideNo")},
               cols({"ID", "Item", "Key"}));
    t << table("FrnArt", "FrnArt.DB",
               {A("ID", 30), A("CatalogID", 30), AI("Key"), S("FalzLuft"), S("FalzSize"), S("FalzPos"),
                B("DornMassMin", 2), B("DornMassMax", 2), S("HandleMin"), S("HandleMax"), S("HandleHeight"),
                B("WeightMin", 2), B("WeightMax", 2), S("ThicknessMin"), S("ThicknessMax"), S("ProfWidthMin"),
                S("ProfWidthMax"), A("ProfSys", 10), S("FFBMin"), S("FFBMax"), S("FFHMin"), S("FFHMax"),
                S("FFL1Min"), S("FFL1Max"), S("FFL2Min"), S("FFL2Max"), B("FFAMin", 2), B("FFAMax", 2),
                S("FFR1Min"), S("FFR1Max"), S("FFR2Min"), S("FFR2Max"), A("Color", 10), S("StulpType"),
                S("Direct")},
               cols({"ID", "CatalogID", "Key"}));
    // These three tables have no key but lead their order with CatalogID. Rows of one article come
    // out together, in file order among themselves. All three name their index CatalogIndex, and
    // createIndexSql's table prefix keeps the names distinct.
    t << table("FrnSchl", "FrnSchl.DB",
               {A("CatalogID", 30), A("Item", 30), AI("Key"), S("Number"), S("StulpType"), L("PropKey"),
                L("ItemSideNo"), A("ItemComplectID", 30)},
               {}, cols({"CatalogID"}), {cs("CatalogIndex", cols({"CatalogID"}))});
    t << table("FrnDop", "FrnDop.DB",
               {A("CatalogID", 30), A("AccessoryID", 30), AI("Key"), S("Number"), L("PropKey"), S("StulpType"),
                L("ItemSideNo"), A("ItemComplectID", 30)},
               {}, cols({"CatalogID"}), {cs("CatalogIndex", cols({"CatalogID"}))});
    t << table("FrnAbd", "FrnAbd.DB",
               {A("CatalogID", 30), A("Color", 10), A("AccessoryID", 30), S("Number"), L("ItemSideNo"),
                A("ItemComplectID", 30)},
               {}, cols({"CatalogID"}), {cs("CatalogIndex", cols({"CatalogID"}))});
    t << table("FrnProp", "FrnProp.db", {L("ID"), L("PropKey"), S("Default")}, {});
    t << table("FrnItoI", "FrnItoI.DB",
               {A("ID", 30), A("Item", 30), L("PropKey"), S("Number"), S("StulpType"), S("ColorCondition"),
                S("Required"), A("AlertIfNoArt", 100), A("AlertIfIgnore", 100), A("Note", 100), L("ItemSideNo")},
               {});
    return t;
}

// The registry sorts and searches numbers, customers and objects without regard to letter case,
// Cyrillic included, which neither SQLite's NOCASE nor a C-locale PostgreSQL server can do: the
// program stores the upper-case form of each beside it ("NoKey", "CustomerKey", "ObjectKey", see
// orders/RegistryKey.h) and the indexes are built on those. Every index ends with the number, so
// that rows with equal values keep one order a page can be continued from.
TableDef makeOrderListTable()
{
    // The indexes compare case-sensitively because the *Key columns already hold the upper-case
    // forms. The table lives in the Registry database, not the catalog.
    return table("OrderLst", "OrderLst.DB",
                 {A("No", 30), D("RegDate"), A("Customer", 40), A("Object", 40), A("Address", 80), A("Phone", 40),
                  M("Cost"), S("Currency"), A("OrderFile", 255), A("Note", 255), A("NoKey", 30),
                  A("CustomerKey", 40), A("ObjectKey", 40)},
                 cols({"No"}), {},
                 {cs("Date", cols({"RegDate", "No"})), cs("CustName", cols({"CustomerKey", "No"})),
                  cs("ObjName", cols({"ObjectKey", "No"})), cs("NoKey", cols({"NoKey"}))},
                 NamedDatabaseId::Registry);
}

// The report list "Report.db": the templates of the order (Group 11) and selection (12)
// documents; no key, rows come in the order they were added.
TableDef makeReportListTable()
{
    // With no key and no order columns, orderByClause reduces to rowid alone.
    return table("Report", "Report.db",
                 {A("Name", 100), A("FileName", 100), S("Default"), S("Copies"), S("Group"), S("Use")}, {}, {}, {},
                 NamedDatabaseId::Report);
}

// With caseInsensitive, each column gets its own collation: ("System", "ID") becomes "System"
// COLLATE NOCASE, "ID" COLLATE NOCASE, each name quoted.
QString columnList(const QStringList &columns, bool caseInsensitive = false)
{
    QStringList quoted;
    for (const auto &c : columns)
        quoted << (caseInsensitive ? QuoteName(c) + QLatin1String(" COLLATE NOCASE") : QuoteName(c));
    return quoted.join(QLatin1String(", "));
}

// The blank value of a column as an SQL literal: rows added without it get the blank too.
QString blankSql(const FieldDef &f)
{
    switch (f.type) {
    case FieldType::Alpha: return QStringLiteral("''");
    // The default is a quoted text literal, so the TEXT-affinity column keeps the exact decimal
    // form. Size 2 gives '0.00', size 4 gives '0.0000', and size 0 gives '0' with no point.
    case FieldType::Bcd: return QStringLiteral("'0%1'").arg(f.size > 0 ? QLatin1Char('.') + QString(f.size, QLatin1Char('0')) : QString());
    case FieldType::Money:
    // Money and Date default to a real literal; the remaining types (Short, Long, AutoInc) fall
    // through to integer 0.
    case FieldType::Date: return QStringLiteral("0.0");
    default: return QStringLiteral("0");
    }
}

} // namespace

// These strings are compared, ignoring case, with the declared types that StructureProblem reads
// back, so changing one makes existing files fail the check. Long and AutoInc share INTEGER, so
// the check cannot tell them apart.
QString FieldDef::sqlType() const
{
    switch (type) {
    case FieldType::Alpha: return QStringLiteral("VARCHAR(%1)").arg(size);
    case FieldType::Short: return QStringLiteral("SMALLINT");
    case FieldType::Long:
    case FieldType::AutoInc: return QStringLiteral("INTEGER");
    case FieldType::Bcd: return QStringLiteral("DECIMALTEXT(32,%1)").arg(size);
    case FieldType::Money:
    case FieldType::Date: return QStringLiteral("DOUBLE");
    }
    // Reached only for a value outside the enumerators.
    return {};
}

// The pointer refers into fields and stays valid as long as this TableDef does; for the static
// definitions that is the whole run. The name must match exactly, including case.
const FieldDef *TableDef::field(const QString &column) const
{
    const int i = fieldIndex(column);
    return i < 0 ? nullptr : &fields.at(i);
}

int TableDef::fieldIndex(const QString &column) const
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).name == column)
            return i;
    return -1;
}

// rowid is appended after the leading columns so rows with equal leading values still have a fixed
// order. Catalog gives ORDER BY "ID", rowid.
QString TableDef::orderByClause() const
{
    QStringList terms;
    for (const auto &c : orderColumns)
        terms << QuoteName(c);
    terms << QStringLiteral("rowid");
    return QLatin1String(" ORDER BY ") + terms.join(QLatin1String(", "));
}

QString TableDef::selectSql() const
{
    QStringList names;
    for (const auto &f : fields)
        names << f.name;
    // For COLORSET this is SELECT "Color", "Name" FROM "COLORSET" ORDER BY "Color", rowid.
    return QLatin1String("SELECT ") + columnList(names) + QLatin1String(" FROM ") + QuoteName(name) + orderByClause();
}

// Every column becomes NOT NULL with its blank as default. AutoInc columns get no AUTOINCREMENT
// clause here, so their values come from the rows inserted.
QString TableDef::createSql() const
{
    QStringList parts;
    for (const auto &f : fields)
        parts << QuoteName(f.name) + QLatin1Char(' ') + f.sqlType() + QLatin1String(" NOT NULL DEFAULT ") + blankSql(f);
    // The PRIMARY KEY clause is added only when the key is non-empty; composite keys list their
    // columns in key order.
    if (!primaryKey.isEmpty())
        parts << QLatin1String("PRIMARY KEY (") + columnList(primaryKey) + QLatin1Char(')');
    return QLatin1String("CREATE TABLE ") + QuoteName(name) + QLatin1String(" (") + parts.join(QLatin1String(", "))
        + QLatin1Char(')');
}

QStringList TableDef::createIndexSql() const
{
    QStringList sql;
    // The index name is prefixed with the table name because index names share one namespace per
    // database. SysIndex exists on both SysColor and Catalog and becomes "SysColor_SysIndex" and
    // "Catalog_SysIndex".
    for (const auto &ix : indexes)
        sql << QLatin1String("CREATE INDEX ") + QuoteName(name + QLatin1Char('_') + ix.name) + QLatin1String(" ON ")
                + QuoteName(name) + QLatin1String(" (") + columnList(ix.columns, ix.caseInsensitive)
                + QLatin1Char(')');
    return sql;
}

const QList<TableDef> &CatalogTables()
{
    // Built on the first call; C++ guarantees the initialisation runs once even with concurrent
    // callers, and the list is never modified afterwards.
    static const QList<TableDef> tables = makeCatalogTables();
    return tables;
}

const TableDef &OrderListTable()
{
    static const TableDef orderList = makeOrderListTable();
    return orderList;
}

const TableDef &ReportListTable()
{
    static const TableDef reportList = makeReportListTable();
    return reportList;
}

QList<TableDef> TablesOf(NamedDatabaseId database)
{
    switch (database) {
    case NamedDatabaseId::Catalog: return CatalogTables();
    // The registry and report databases each hold exactly one table.
    case NamedDatabaseId::Registry: return {OrderListTable()};
    case NamedDatabaseId::Report: return {ReportListTable()};
    }
    return {};
}

// Catalog tables are searched first, then OrderLst, then Report, and the first match on table name
// or file name (case ignored) wins. "frnset.db" finds FrnSet. The result points into the statics
// and stays valid for the whole run.
const TableDef *FindTable(const QString &nameOrFile)
{
    auto matches = [&](const TableDef &t) {
        return t.name.compare(nameOrFile, Qt::CaseInsensitive) == 0
            || t.fileName.compare(nameOrFile, Qt::CaseInsensitive) == 0;
    };
    for (const auto &t : CatalogTables())
        if (matches(t))
            return &t;
    for (const TableDef *t : {&OrderListTable(), &ReportListTable()})
        if (matches(*t))
            return t;
    return nullptr;
}

QString QuoteName(const QString &name)
{
    // Embedded double quotes are doubled before wrapping, so a"b becomes "a""b"; names such as
    // Group, Key or Default then read as identifiers.
    QString escaped = name;
    escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

void CreateSchema(QSqlDatabase &db, const QList<TableDef> &tables)
{
    // Each table is created before its own indexes, and the tables in list order. A failure
    // anywhere rolls back the whole batch, which in SQLite includes the tables already created.
    if (!db.transaction())
        throw Error(db.lastError().text());
    QSqlQuery q(db);
    auto run = [&](const QString &sql) {
        if (!q.exec(sql)) {
            // The message is read before rollback so the Error carries the failing statement's own
            // error. The text means "table creation error".
            const QString message = q.lastError().text();
            db.rollback();
            throw Error(QStringLiteral("Ошибка создания таблицы: %1").arg(message));
        }
    };
    for (const auto &t : tables) {
        run(t.createSql());
        for (const auto &sql : t.createIndexSql())
            run(sql);
    }
    if (!db.commit())
        throw Error(db.lastError().text());
}

QString StructureProblem(const QSqlDatabase &db, const TableDef &table)
{
    if (!db.isOpen())
        return QStringLiteral("База данных не открыта");
    QSqlQuery q(db);
    if (!q.exec(QLatin1String("PRAGMA table_info(") + QuoteName(table.name) + QLatin1Char(')')))
        return q.lastError().text();
    QHash<QString, QString> declared; // column -> declared type
    while (q.next())
        declared.insert(q.value(1).toString(), q.value(2).toString());
    if (declared.isEmpty())
        return QStringLiteral("Таблица %1 не найдена").arg(table.name);
    // Only the first problem is reported. Column order and extra columns are not checked, and
    // names are matched exactly. For example, a column declared DECIMALTEXT(32,2) where the
    // definition has four decimals fails with "field has type X instead of Y".
    for (const auto &f : table.fields) {
        const auto it = declared.constFind(f.name);
        if (it == declared.constEnd())
            return QStringLiteral("Нет поля %1").arg(f.name);
        if (it->compare(f.sqlType(), Qt::CaseInsensitive) != 0)
            return QStringLiteral("Поле %1 имеет тип %2 вместо %3").arg(f.name, *it, f.sqlType());
    }
    return {};
}

QString TableOpenErrorText(const TableDef &table, const QString &detail)
{
    // For FrnSet this produces the file name FrnSet.DB in square brackets, a CR LF line break,
    // then the detail in parentheses.
    return QStringLiteral("Ошибка открытия файла [%1]\r\n(%2)").arg(table.fileName, detail);
}

void CheckTableStructure(const QSqlDatabase &db, const TableDef &table)
{
    // Throws only when StructureProblem returns non-empty text; an unopened database is reported
    // the same way, as its problem text.
    const QString problem = StructureProblem(db, table);
    if (!problem.isEmpty())
        throw Error(TableOpenErrorText(table, problem));
}

} // namespace zxf
