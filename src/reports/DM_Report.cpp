/*
 * Serves data to report templates for either an order or an order selection. The caller first
 * hands the module an order or a selection. The report engine then walks named datasets with
 * First, Next, Prior and Eof, reads variables by name through GetValue and calls user functions
 * through UserFunction. All cursors and the material list live in one State that reset replaces.
 * Each variable belongs to a group and gives an empty value unless that group has a current
 * record: for example, composition variables answer only while the composition walk over the
 * current position's sashes is on a sash. SketchForCurrentRecord hands out a drawing routine that
 * holds its own reference to the current position.
 */
#include "reports/DM_Report.h"

#include "catalog/CatalogLookups.h"
#include "catalog/CatalogSnapshot.h"
#include "catalog/CurrencyRates.h"
#include "catalog/PriceContext.h"
#include "config/InstallConfig.h"
#include "config/Setup.h"
#include "core/Error.h"
#include "core/Messages.h"
#include "core/TextUtils.h"
#include "engine/Construction.h"
#include "orders/Order.h"
#include "orders/OrderSelection.h"
#include "reports/MoneyInWords.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <functional>
#include <optional>

namespace zxf {

namespace {

// None stands for a name this module does not serve; hasDataset and Eof both rely on it.
enum class Dataset { None, OrderPositions, SelectionPositions, Compositions, CompositionLines, MaterialList };

Dataset datasetOf(const QString &name)
{
    // Five names compared without letter case in a linear scan; the first match wins.
    static const QList<std::pair<QString, Dataset>> datasets = {
        {QStringLiteral("frdOrderPosSpec"), Dataset::OrderPositions},
        {QStringLiteral("frdSelPosSpec"), Dataset::SelectionPositions},
        {QStringLiteral("frdFrameFurnCompSpec"), Dataset::Compositions},
        {QStringLiteral("frdFurnCompItemSpec"), Dataset::CompositionLines},
        {QStringLiteral("frdOrderMatList"), Dataset::MaterialList},
    };
    for (const auto &[datasetName, dataset] : datasets)
        if (datasetName.compare(name, Qt::CaseInsensitive) == 0)
            return dataset;
    return Dataset::None;
}

// Returned by the catalog and element lookups for a missing article, element or column, and by the
// list functions when a required argument is empty.
const QString kNoValue = QStringLiteral("???");
// CR LF ends each note line, joins a composition's property lines and is the default separator of
// the list functions.
const QString kLineBreak = QStringLiteral("\r\n");

// A 32-bit float as the decimal it was entered as (0.3f gives 0.3, not 0.30000001192...).
QVariant single(float value) { return QString::number(value, 'g', 7).toDouble(); }

// The report engine receives money amounts as plain doubles.
QVariant money(Money value) { return value.toDouble(); }

// The lines of a text list as one text, each line ended by a line break.
QString linesText(const QStringList &lines)
{
    // For example, {"a", "b"} gives "a\r\nb\r\n", with a trailing break; an empty list gives an
    // empty text.
    QString text;
    for (const QString &line : lines)
        text += line + kLineBreak;
    return text;
}

// Null when no setup exists. Every firm variable and the logo then fall back to empty text instead
// of failing.
const TzxfSetup *firmSettings() { return SetupExists() ? &Setup() : nullptr; }

// A text argument list: items between ";", trimmed when asked.
QStringList items(const QString &list, bool trimmed)
{
    // Empty items are kept: "A;;B" gives three items, the middle one empty.
    QStringList result = list.split(QLatin1Char(';'));
    if (trimmed)
        for (QString &item : result)
            item = item.trimmed();
    return result;
}

const PropertyValueRow *findPropertyValue(const CatalogSnapshot &catalog, const QString &id)
{
    // Only a whole-number ID can match. "12" finds the row whose ID is 12, while "x12" or an empty
    // text finds none. The first matching row wins.
    bool isNumber = false;
    const int key = id.toInt(&isNumber);
    if (!isNumber)
        return nullptr;
    for (const PropertyValueRow &row : catalog.propertyValues())
        if (row.ID == key)
            return &row;
    return nullptr;
}

// A column of a catalog row by name (letter case ignored); invalid when the table has none.
template <typename Row>
QVariant rowColumn(const QList<std::pair<QString, std::function<QVariant(const Row &)>>> &columns, const Row &row,
                   const QString &name)
{
    // An invalid QVariant means "no such column". Callers replace it with kNoValue or with the
    // column name itself.
    for (const auto &[column, value] : columns)
        if (column.compare(name, Qt::CaseInsensitive) == 0)
            return value(row);
    return {};
}

QVariant propertyValueColumn(const PropertyValueRow &row, const QString &name)
{
    using Getter = std::function<QVariant(const PropertyValueRow &)>;
    // Built once on first use; each getter reads the row it is given.
    static const QList<std::pair<QString, Getter>> columns = {
        {QStringLiteral("ID"), [](const PropertyValueRow &r) { return QVariant(r.ID); }},
        {QStringLiteral("GroupName"), [](const PropertyValueRow &r) { return QVariant(r.GroupName); }},
        {QStringLiteral("ValueName"), [](const PropertyValueRow &r) { return QVariant(r.ValueName); }},
        {QStringLiteral("Printable"), [](const PropertyValueRow &r) { return QVariant(r.Printable); }},
        {QStringLiteral("Use"), [](const PropertyValueRow &r) { return QVariant(r.Use); }},
        {QStringLiteral("PrintName"), [](const PropertyValueRow &r) { return QVariant(r.PrintName); }},
    };
    return rowColumn(columns, row, name);
}

QVariant elementColumn(const ElementRow &row, const QString &name)
{
    using Getter = std::function<QVariant(const ElementRow &)>;
    // Wraps a pointer to an int member, so that all flag columns share one getter form.
    auto flag = [](int ElementRow::*field) {
        return Getter([field](const ElementRow &r) { return QVariant(r.*field); });
    };
    static const QList<std::pair<QString, Getter>> columns = {
        {QStringLiteral("ID"), [](const ElementRow &r) { return QVariant(r.ID); }},
        {QStringLiteral("Name"), [](const ElementRow &r) { return QVariant(r.Name); }},
        {QStringLiteral("HasDornMass"), flag(&ElementRow::HasDornMass)},
        {QStringLiteral("HasProfSys"), flag(&ElementRow::HasProfSys)},
        {QStringLiteral("HasColor"), flag(&ElementRow::HasColor)},
        {QStringLiteral("HasFalzLuft"), flag(&ElementRow::HasFalzLuft)},
        {QStringLiteral("HasFalzSize"), flag(&ElementRow::HasFalzSize)},
        {QStringLiteral("HasFalzPos"), flag(&ElementRow::HasFalzPos)},
        {QStringLiteral("CheckWeight"), flag(&ElementRow::CheckWeight)},
        {QStringLiteral("CheckThickness"), flag(&ElementRow::CheckThickness)},
        {QStringLiteral("CheckProfWidth"), flag(&ElementRow::CheckProfWidth)},
        {QStringLiteral("CheckStulpType"), flag(&ElementRow::CheckStulpType)},
        {QStringLiteral("CheckDirect"), flag(&ElementRow::CheckDirect)},
        {QStringLiteral("Virtual"), flag(&ElementRow::Virtual)},
        {QStringLiteral("CommonGrp"), flag(&ElementRow::CommonGrp)},
    };
    return rowColumn(columns, row, name);
}

} // namespace

// ---- state -------------------------------------------------------------------------------

struct TDM_Report::State
{
    // The catalog snapshot every lookup of the run uses; reset sets it.
    std::shared_ptr<const CatalogSnapshot> catalog;
    TzxfOrder *order = nullptr;
    TzxfOrderSelection *selection = nullptr;
    // Index just past the last position handed out; Next resumes the search from here.
    int positionIndex = 0; // the order's walk
    // Index just past the last selection item handed out; it is capped at the item count.
    int itemIndex = 0;     // the selection's walk
    // The current checked selection item; null when the walk has not started or has run off the
    // end.
    const TzxfOrderSelectionItem *item = nullptr;
    // The current position; for a selection it keeps the order read from its file alive.
    std::shared_ptr<const TzxfConstruction> position;
    // Points into a sash of the current position; setPosition clears it whenever the position
    // changes.
    const TzxfFurnComp *composition = nullptr;
    // Set once the composition walk has moved to the second sash, so that it moves there at most
    // once.
    bool secondSashGiven = false;
    // Can go below zero through Prior or past the end through Next; compositionLine and Eof check
    // the range.
    int articleIndex = 0;
    // Null until an _INIT_ list function runs; reset drops it.
    std::unique_ptr<TzxfMatList> materials;
    int materialIndex = 0;
    // Mutable so that the const getter of _SEL_ORDERLIST can fill it; reset empties it, so each
    // run reads the order files again.
    mutable std::optional<QString> orderNumbers; // of the selection, read once a run

    const CatalogSnapshot &cat() const { return *catalog; }
    const TzxfMatListItem *materialLine() const
    {
        // Out of range gives null, so the MaterialLine group stays silent rather than reading past
        // the list. For example, after Prior at index 0 the index becomes -1.
        if (!materials || materialIndex < 0 || materialIndex >= int(materials->size()))
            return nullptr;
        return &(*materials)[std::size_t(materialIndex)];
    }
    const TzxfFurnItem *compositionLine() const
    {
        if (!composition || articleIndex < 0 || articleIndex >= composition->Count())
            return nullptr;
        return &composition->Items[std::size_t(articleIndex)];
    }
};

// ---- variables -----------------------------------------------------------------------------

namespace {

using State = TDM_Report::State;

// The groups in the order they are asked; each answers only while it has a current record.
enum class Group { Firm, Order, SelectionItem, Position, Selection, MaterialLine, Composition, CompositionLine };

// Gate for every getter. Getters dereference their record without checking, so they run only when
// this returns true. Firm always answers because its getters handle a missing setup themselves.
bool groupAnswers(Group group, const State &s)
{
    switch (group) {
    case Group::Firm:
        return true;
    case Group::Order:
        return s.order != nullptr;
    case Group::SelectionItem:
        return s.item != nullptr;
    case Group::Position:
        return s.position != nullptr;
    case Group::Selection:
        return s.selection != nullptr;
    case Group::MaterialLine:
        return s.materialLine() != nullptr;
    case Group::Composition:
        return s.composition != nullptr;
    case Group::CompositionLine:
        return s.compositionLine() != nullptr;
    }
    // Reached only for a value outside the enumerators.
    return false;
}

using Getter = std::function<QVariant(const State &)>;

// The group decides whether the getter may be called at all.
struct Variable
{
    Group group;
    Getter value;
};

using VariableTable = QHash<QString, Variable>;

void addFirmVariables(VariableTable &table)
{
    const QList<std::pair<const char *, QString TzxfSetup::*>> fields = {
        {"_ZXF_FIRMNAME", &TzxfSetup::FirmName},
        {"_ZXF_ADDRESS", &TzxfSetup::Address},
        {"_ZXF_JUSTADDRESS", &TzxfSetup::JustAddress},
        {"_ZXF_ZIPCODE", &TzxfSetup::ZipCode},
        {"_ZXF_PHONE_1", &TzxfSetup::Phone1},
        {"_ZXF_PHONE_2", &TzxfSetup::Phone2},
        {"_ZXF_PHONE_3", &TzxfSetup::Phone3},
        {"_ZXF_FAX", &TzxfSetup::Fax},
        {"_ZXF_EMAIL", &TzxfSetup::EMail},
        {"_ZXF_INTERNET", &TzxfSetup::Internet},
        {"_ZXF_INN", &TzxfSetup::INN},
        {"_ZXF_ACCOUNT", &TzxfSetup::Account},
        {"_ZXF_DIRECTOR", &TzxfSetup::Director},
        {"_ZXF_BOOKKEEPER", &TzxfSetup::BookKeeper},
    };
    // The configuration name does not depend on the firm settings, so it is read even when no
    // setup exists.
    table.insert(QStringLiteral("_ZXF_CONFIGNAME"),
                 {Group::Firm, [](const State &) { return QVariant(ConfigName()); }});
    // The member pointer is captured by value and the settings are fetched at each call, so a
    // later change of the setup shows in the next read.
    for (const auto &[name, field] : fields)
        table.insert(QString::fromLatin1(name), {Group::Firm, [field](const State &) {
                                                     const TzxfSetup *firm = firmSettings();
                                                     return QVariant(firm ? firm->*field : QString());
                                                 }});
    table.insert(QStringLiteral("_ZXF_PHONES"), {Group::Firm, [](const State &) {
                                                     const TzxfSetup *firm = firmSettings();
                                                     return QVariant(firm ? firm->PhoneList() : QString());
                                                 }});
}

void addOrderVariables(VariableTable &table)
{
    // Builds a getter for one QString member of the order.
    auto text = [](QString TzxfOrder::*field) { return [field](const State &s) { return QVariant(s.order->*field); }; };
    const QList<std::pair<const char *, Getter>> variables = {
        {"_ORDER_NO", text(&TzxfOrder::OrderNo)},
        {"_ORDER_ALTNO", text(&TzxfOrder::AltOrderNo)},
        {"_ORDER_CUSTOMER", text(&TzxfOrder::Customer)},
        {"_ORDER_OBJ", text(&TzxfOrder::ObjectName)},
        {"_ORDER_ADDRESS", text(&TzxfOrder::Address)},
        {"_ORDER_PHONE", text(&TzxfOrder::Phone)},
        {"_ORDER_REMARK", text(&TzxfOrder::Remark)},
        {"_ORDER_DATE", [](const State &s) { return QVariant(s.order->RegDate.toQDate()); }},
        {"_ORDER_FURNSYS", [](const State &s) { return QVariant(GetSystemName(s.cat(), s.order->FurnSys)); }},
        {"_ORDER_FURNCOLOR", [](const State &s) { return QVariant(GetColorName(s.cat(), s.order->FurnColor)); }},
        {"_ORDER_PROFSYS", [](const State &s) { return QVariant(GetStrikerSystemName(s.cat(), s.order->ProfSys)); }},
        {"_ORDER_PRICEGROUPNO", [](const State &s) { return QVariant(s.order->PriceGroupNo); }},
        {"_ORDER_GETTOTALNDS", [](const State &s) { return QVariant(s.order->GetTotalNDS); }},
        {"_ORDER_SHOWINCLUDENDS", [](const State &s) { return QVariant(s.order->ShowIncludeNDS); }},
        {"_ORDER_NDSTAX", [](const State &s) { return single(s.order->NDSTax); }},
        {"_ORDER_CURRENCY", [](const State &s) { return QVariant(GetCurrencyName(s.cat(), s.order->CurrencyID)); }},
        // The order's totals over its checked positions, for the order forms.
        {"_ORDER_POSITIONSSUM", [](const State &s) { return money(s.order->PositionsSum()); }},
        {"_ORDER_NDSSUM", [](const State &s) { return money(s.order->NDSSum()); }},
        {"_ORDER_TOTALSUM", [](const State &s) { return money(s.order->TotalSum()); }},
    };
    for (const auto &[name, value] : variables)
        table.insert(QString::fromLatin1(name), {Group::Order, value});
}

void addPositionVariables(VariableTable &table)
{
    table.insert(QStringLiteral("_POS_ORDERNO"),
                 {Group::SelectionItem, [](const State &s) { return QVariant(s.item->OrderNo); }});
    // One factory serves both sizes: GetSize fills width and height together, and the flag picks
    // which one to return.
    auto size = [](bool width) {
        return [width](const State &s) {
            std::int32_t w = 0;
            std::int32_t h = 0;
            s.position->GetSize(w, h);
            return QVariant(width ? w : h);
        };
    };
    const QList<std::pair<const char *, Getter>> variables = {
        {"_POS_NO", [](const State &s) { return QVariant(s.position->PosNo); }},
        {"_POS_NAME", [](const State &s) { return QVariant(s.position->Name); }},
        {"_POS_NUMBER", [](const State &s) { return QVariant(s.position->Count); }},
        {"_POS_OBJECTTYPE", [](const State &s) { return QVariant(int(s.position->ObjectType)); }},
        {"_POS_NOTE", [](const State &s) { return QVariant(linesText(s.position->Extra)); }},
        {"_POS_PROFSYS", [](const State &s) { return QVariant(GetStrikerSystemName(s.cat(), s.position->ProfSys)); }},
        {"_POS_FURNSYS", [](const State &s) { return QVariant(GetSystemName(s.cat(), s.position->FurnSys)); }},
        {"_POS_COLOR", [](const State &s) { return QVariant(GetColorName(s.cat(), s.position->FurnColor)); }},
        // Overall size in millimetres and the prices, for the order forms.
        {"_POS_WIDTH", size(true)},
        {"_POS_HEIGHT", size(false)},
        {"_POS_PRICE", [](const State &s) { return money(s.position->Cost); }},
        {"_POS_COST", [](const State &s) { return money(s.position->UnitsCost()); }},
    };
    for (const auto &[name, value] : variables)
        table.insert(QString::fromLatin1(name), {Group::Position, value});
}

void addSelectionVariables(VariableTable &table)
{
    const QList<std::pair<const char *, Getter>> variables = {
        {"_SEL_NO", [](const State &s) { return QVariant(s.selection->SelectionNo); }},
        {"_SEL_DATE", [](const State &s) { return QVariant(s.selection->RegDate.toQDate()); }},
        {"_SEL_NAME", [](const State &s) { return QVariant(s.selection->Name); }},
        {"_SEL_NOTE", [](const State &s) { return QVariant(linesText(s.selection->Note)); }},
        {"_SEL_ORDERLIST",
         [](const State &s) {
             if (!s.orderNumbers) // every order file is read: once a run
                 s.orderNumbers = s.selection->OrderNumbers();
             return QVariant(*s.orderNumbers);
         }},
        {"_SEL_PRICEGROUPNO", [](const State &s) { return QVariant(s.selection->PriceGroupNo); }},
        {"_SEL_NDSTAX", [](const State &s) { return single(s.selection->NDSTax); }},
        {"_SEL_CURRENCY", [](const State &s) { return QVariant(GetCurrencyName(s.cat(), s.selection->CurrencyID)); }},
    };
    for (const auto &[name, value] : variables)
        table.insert(QString::fromLatin1(name), {Group::Selection, value});
}

// Catalog columns of an article by name, silent: empty for a missing article or column.
Getter articleColumn(const char *column, QString (*code)(const State &))
{
    const QString name = QString::fromLatin1(column);
    return [name, code](const State &s) { return GetCatalogFieldValue(s.cat(), code(s), name, true); };
}

void addMaterialLineVariables(VariableTable &table)
{
    // A lambda without captures, so it converts to the plain function pointer that articleColumn
    // takes.
    auto code = [](const State &s) { return s.materialLine()->Code; };
    const QList<std::pair<const char *, Getter>> variables = {
        {"_OMS_ID", [](const State &s) { return QVariant(s.materialLine()->Code); }},
        {"_OMS_ARTICLE", articleColumn("Article", code)},
        {"_OMS_PRODARTICLE", articleColumn("ProdArticle", code)},
        {"_OMS_PRODARTICLE1", articleColumn("ProdArticle1", code)},
        {"_OMS_PRODARTICLE2", articleColumn("ProdArticle2", code)},
        {"_OMS_PRODARTICLE3", articleColumn("ProdArticle3", code)},
        {"_OMS_NAME", [](const State &s) { return QVariant(GetArticleName(s.cat(), s.materialLine()->Code)); }},
        {"_OMS_UNIT", [](const State &s) { return QVariant(GetArticleUnit(s.cat(), s.materialLine()->Code)); }},
        {"_OMS_NUMBER", [](const State &s) { return single(s.materialLine()->Quantity); }},
        {"_OMS_PRICE", [](const State &s) { return money(s.materialLine()->Price); }},
        {"_OMS_COST", [](const State &s) { return money(s.materialLine()->Cost); }},
    };
    for (const auto &[name, value] : variables)
        table.insert(QString::fromLatin1(name), {Group::MaterialLine, value});
}

// The rebate width, height or handle height of the composition's sash; empty without a sash.
Getter sashValue(int which)
{
    // The value of which selects the result: 0 gives the rebate width, 1 the rebate height, 2 the
    // handle position.
    return [which](const State &s) -> QVariant {
        const TzxfFlugel *sash = s.composition->Sash;
        if (!sash)
            return {};
        // The handle position is returned before the rebate size is asked for, since it needs no
        // size.
        if (which == 2)
            return sash->HandlePosition();
        std::int32_t width = 0;
        std::int32_t height = 0;
        sash->RebateSize(width, height);
        return which == 0 ? width : height;
    };
}

void addCompositionVariables(VariableTable &table)
{
    const QList<std::pair<const char *, Getter>> variables = {
        {"_CFCS_FALZSIZE_WIDTH", sashValue(0)},
        {"_CFCS_FALZSIZE_HEIGHT", sashValue(1)},
        {"_CFCS_HANDLEHEIGHT", sashValue(2)},
        {"_CFCS_FURNSYS", [](const State &s) { return QVariant(GetSystemName(s.cat(), s.composition->FurnSys)); }},
        {"_CFCS_PROFSYS",
         [](const State &s) { return QVariant(GetStrikerSystemName(s.cat(), s.composition->ProfSys)); }},
        {"_CFCS_FURNCOLOR", [](const State &s) { return QVariant(GetColorName(s.cat(), s.composition->CoverColor)); }},
        {"_CFCS_COMPLECTNAME",
         [](const State &s) { return QVariant(GetComplectPrintInfo(s.cat(), s.composition->Complect).PrintName); }},
        {"_CFCS_PRINTABLE",
         [](const State &s) { return QVariant(GetComplectPrintInfo(s.cat(), s.composition->Complect).Printable); }},
        {"_CFCS_PROPERTY",
         [](const State &s) {
             // The property lines are joined with CR LF into one text. PropertyIdList then splits
             // them again, keeping only printable IDs here and every known ID in _CFCS_ALLPROPERTY
             // below.
             return QVariant(PropertyIdList(s.cat(), s.composition->Properties.join(kLineBreak), false));
         }},
        {"_CFCS_ALLPROPERTY",
         [](const State &s) {
             return QVariant(PropertyIdList(s.cat(), s.composition->Properties.join(kLineBreak), true));
         }},
    };
    for (const auto &[name, value] : variables)
        table.insert(QString::fromLatin1(name), {Group::Composition, value});
}

void addCompositionLineVariables(VariableTable &table)
{
    auto code = [](const State &s) { return s.compositionLine()->Article; };
    const QList<std::pair<const char *, Getter>> variables = {
        {"_FCIS_INDEX", [](const State &s) { return QVariant(s.articleIndex); }},
        {"_FCIS_ID", [](const State &s) { return QVariant(s.compositionLine()->Article); }},
        {"_FCIS_ARTICLE", articleColumn("Article", code)},
        {"_FCIS_PRODARTICLE", articleColumn("ProdArticle", code)},
        {"_FCIS_PRODARTICLE1", articleColumn("ProdArticle1", code)},
        {"_FCIS_PRODARTICLE2", articleColumn("ProdArticle2", code)},
        {"_FCIS_PRODARTICLE3", articleColumn("ProdArticle3", code)},
        {"_FCIS_NAME", articleColumn("Name", code)},
        {"_FCIS_SHORTNAME", articleColumn("ShortName", code)},
        {"_FCIS_GOST", articleColumn("GOST", code)},
        {"_FCIS_UNIT", articleColumn("Unit", code)},
        {"_FCIS_PRINTABLE", articleColumn("Printable", code)},
        {"_FCIS_SIDENO", [](const State &s) { return QVariant(s.compositionLine()->SideNo); }},
        {"_FCIS_PARENTCOMPLECT", [](const State &s) { return QVariant(s.compositionLine()->ComplectID); }},
        {"_FCIS_PARENTCOMPLECT_NAME",
         [](const State &s) { return QVariant(GetComplectName(s.cat(), s.compositionLine()->ComplectID)); }},
        {"_FCIS_LENGTH", [](const State &s) { return single(s.compositionLine()->Length); }},
        {"_FCIS_COUNT", [](const State &s) { return QVariant(s.compositionLine()->Quantity); }},
        {"_FCIS_HISTORY", [](const State &s) { return QVariant(s.compositionLine()->Trace); }},
        {"_FCIS_COMMENT", [](const State &s) { return QVariant(s.compositionLine()->Note); }},
    };
    for (const auto &[name, value] : variables)
        table.insert(QString::fromLatin1(name), {Group::CompositionLine, value});
}

const VariableTable &variables()
{
    // Built once on first use. The names are stored in upper case, and GetValue upper-cases each
    // name it is asked for, so a template may write them in any case.
    static const VariableTable table = [] {
        VariableTable t;
        addFirmVariables(t);
        addOrderVariables(t);
        addPositionVariables(t);
        addSelectionVariables(t);
        addMaterialLineVariables(t);
        addCompositionVariables(t);
        addCompositionLineVariables(t);
        return t;
    }();
    return table;
}

// ---- user functions ------------------------------------------------------------------------

// The amount of an argument in words in the order's currency; empty beyond the amounts money
// holds and for an empty argument.
QString amountInWords(const QVariant &argument, const CurrencyWords &words)
{
    // An invalid, null or blank argument gives empty text; for example, "  " counts as empty.
    if (!argument.isValid() || argument.isNull() || argument.toString().trimmed().isEmpty())
        return {};
    // A string goes through Money::fromString after RemoveBlanks. Any other type is converted to a
    // double, and an Error from an amount too large for Money gives empty text.
    if (argument.typeId() == QMetaType::QString)
        return MoneyInWords(Money::fromString(RemoveBlanks(argument.toString())), words);
    try {
        return MoneyInWords(Money::fromDouble(argument.toDouble()), words);
    } catch (const Error &) {
        return {}; // beyond what an amount of money can be
    }
}

// For each article code one entry: the named catalog columns as text one after the other, a
// name that is no column standing for itself; an article that is missing gives an empty entry.
QString catalogFieldList(const CatalogSnapshot &catalog, const QString &codes, const QString &columns,
                         const QString &separator)
{
    QStringList entries;
    // Codes are trimmed but column names are not, so a name that is no column passes into the
    // entry as literal text. For example, columns "Article; - ;Name" give the article, then " - ",
    // then the name.
    for (const QString &code : items(codes, true)) {
        QString entry;
        // A missing article still adds an empty entry, so the entries stay in step with the codes.
        if (catalog.article(code))
            for (const QString &column : items(columns, false)) {
                const QVariant value = GetCatalogFieldValue(catalog, code, column, true);
                entry += value.isValid() ? value.toString() : column;
            }
        entries << entry;
    }
    return entries.join(separator);
}

// For each property ID that "SysProp.DB" has: the named columns as text, a name that is no
// column standing for itself; every distinct text once.
QString propertyFieldList(const CatalogSnapshot &catalog, const QString &ids, const QString &columns,
                          const QString &separator)
{
    QStringList texts;
    for (const QString &id : items(ids, true)) {
        const PropertyValueRow *row = findPropertyValue(catalog, id);
        // Unlike catalogFieldList, an ID that has no row adds nothing at all, not even an empty
        // entry.
        if (!row)
            continue;
        for (const QString &column : items(columns, false)) {
            const QVariant value = propertyValueColumn(*row, column);
            const QString text = value.isValid() ? value.toString() : column;
            // Duplicates are dropped across all IDs and columns. For example, two IDs sharing one
            // GroupName with columns "GroupName" give that name once, and a literal separator text
            // also appears only once.
            if (!texts.contains(text))
                texts << text;
        }
    }
    return texts.join(separator);
}

// The arguments of a user function, evaluated when asked for.
struct Arguments
{
    // A number of arguments; any index at or beyond it gives an invalid value without calling the
    // evaluator.
    int count;
    // Held by reference, so an Arguments must not outlive the UserFunction call that made it.
    const ReportDataProvider::ArgumentEvaluator &evaluate;

    QVariant value(int index) const
    {
        if (index >= count)
            return {};
        try {
            // Evaluated anew on each call: asking for the same argument twice evaluates it twice.
            return evaluate(index);
        } catch (const std::exception &) {
            // Any exception derived from std::exception counts as a failed argument.
            return {}; // an argument that fails to evaluate is empty
        }
    }
    QString text(int index) const { return value(index).toString(); }
    // The third argument of the list functions: a line break when empty.
    QString separator(int index) const
    {
        const QString given = text(index);
        return given.isEmpty() ? kLineBreak : given;
    }
};

// Empties the material list and, when the function matches the run's source, fills it from
// the order or the selection, sorted by name ("SORT_BY_NAME") or by code. A failure is shown;
// the list keeps what it had got by then.
void initMaterialList(State &s, const QString &function, const QString &sortOrder)
{
    // The old list is replaced and the index reset before the source is checked. An init that does
    // not match the run's source therefore leaves an empty list, not the previous one.
    s.materials = std::make_unique<TzxfMatList>();
    s.materialIndex = 0;
    TzxfMatList &list = *s.materials;
    try {
        if (function == QLatin1String("_INIT_ORDERMATLIST") && s.order) {
            s.order->CollectMaterials(&list);
        } else if (function == QLatin1String("_INIT_SELMATLIST") && s.selection) {
            // The conversion rates come from the selection's own currency items.
            CurrencyRates rates;
            for (const TzxfCurrencyItem &rate : s.selection->Currencies)
                rates.append(rate.ID, double(rate.Rate));
            s.selection->CollectMaterials(&list, s.cat(), PriceContext(s.selection->CurrencyID, rates));
        } else {
            return;
        }
        // A line merged from several sashes or positions costs its whole quantity.
        for (TzxfMatListItem &line : list)
            line.Cost = line.Price * double(line.Quantity);
        // Any other sort argument, including an empty one, sorts by code.
        if (sortOrder == QLatin1String("SORT_BY_NAME"))
            SortMatListByName(list, s.cat());
        else
            SortMatListByCode(list);
    } catch (const Error &e) {
        // The error is shown and not passed on; the material index stays at 0 on whatever lines
        // were collected.
        ShowError(e.message());
    }
}

// "LogoPicture" gets the firm's logo file (ini section "Report", relative to the catalog
// folder) when there is one.
QVariant loadLogo(State &, const Arguments &, ReportRunAccess &run)
{
    const TzxfSetup *firm = firmSettings();
    const QString logo = firm ? firm->ReportLogo : QString();
    if (logo.isEmpty())
        return {};
    // Backslashes become forward slashes, so that a path written with backslashes in the ini joins
    // the catalog folder correctly.
    const QString relative = QString(logo).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString path = ResolvePathCase(QDir(CatalogDir()).filePath(relative));
    // Only an existing regular file is loaded. A missing or unreadable image sets no picture. The
    // function itself always returns an empty value; its effect is the picture.
    const QImage image = QFileInfo(path).isFile() ? QImage(path) : QImage();
    if (!image.isNull())
        run.setPicture(QStringLiteral("LogoPicture"), image);
    return {};
}

// The amount in words in the order's currency; empty in a selection's report.
QVariant moneyInWords(State &s, const Arguments &arguments, ReportRunAccess &)
{
    // Without an order this returns an empty string, not an invalid value.
    if (!s.order)
        return QString();
    CurrencyWords words;
    GetCurrencyWords(s.cat(), s.order->CurrencyID, words);
    return amountInWords(arguments.value(0), words);
}

// One catalog column of an article; "???" for a missing article or column.
QVariant catalogField(State &s, const Arguments &arguments, ReportRunAccess &)
{
    const QString code = arguments.text(0);
    const QString column = arguments.text(1);
    // The article must exist before its column is looked up; otherwise the result is kNoValue.
    if (code.isEmpty() || column.isEmpty() || !s.cat().article(code))
        return kNoValue;
    const QVariant found = GetCatalogFieldValue(s.cat(), code, column, true);
    return found.isValid() ? found : QVariant(kNoValue);
}

QVariant catalogFields(State &s, const Arguments &arguments, ReportRunAccess &)
{
    const QString codes = arguments.text(0);
    const QString columns = arguments.text(1);
    // An empty codes or columns argument gives kNoValue; an empty separator argument gives CR LF.
    if (codes.isEmpty() || columns.isEmpty())
        return kNoValue;
    return catalogFieldList(s.cat(), codes, columns, arguments.separator(2));
}

QVariant propertyFields(State &s, const Arguments &arguments, ReportRunAccess &)
{
    const QString ids = arguments.text(0);
    const QString columns = arguments.text(1);
    if (ids.isEmpty() || columns.isEmpty())
        return kNoValue;
    return propertyFieldList(s.cat(), ids, columns, arguments.separator(2));
}

// Every occurrence of the search text replaced, letter case counting.
QVariant replaceText(State &, const Arguments &arguments, ReportRunAccess &)
{
    QString source = arguments.text(0);
    const QString search = arguments.text(1);
    // An empty source or search text gives empty text. An empty third argument deletes every
    // occurrence.
    if (source.isEmpty() || search.isEmpty())
        return QString();
    return source.replace(search, arguments.text(2), Qt::CaseSensitive);
}

// One column of a fitting element ("FrnItem.DB"); "???" for a missing element or column.
QVariant elementField(State &s, const Arguments &arguments, ReportRunAccess &)
{
    const QString code = arguments.text(0);
    const QString column = arguments.text(1);
    // Both arguments must be non-empty before the element is looked up.
    const ElementRow *element = code.isEmpty() || column.isEmpty() ? nullptr : s.cat().element(code);
    const QVariant found = element ? elementColumn(*element, column) : QVariant();
    return found.isValid() ? found : QVariant(kNoValue);
}

using UserFunctionHandler = QVariant (*)(State &, const Arguments &, ReportRunAccess &);

const QHash<QString, UserFunctionHandler> &userFunctions()
{
    // The keys are in upper case; UserFunction upper-cases the name before looking it up here.
    static const QHash<QString, UserFunctionHandler> functions = {
        {QStringLiteral("_LOADLOGO"), loadLogo},
        {QStringLiteral("_MONEYBYWORD_RUS"), moneyInWords},
        {QStringLiteral("_GETCATALOG_FIELDBYID"), catalogField},
        {QStringLiteral("_GETCATALOG_FIELDLISTBYID"), catalogFields},
        {QStringLiteral("_GETSYSPROP_FIELDLISTBYID"), propertyFields},
        {QStringLiteral("_REPLACESTR"), replaceText},
        {QStringLiteral("_GETFURNITEM_FIELDBYID"), elementField},
    };
    return functions;
}

} // namespace

// Each line is expected as one character, "=", then an ID; mid(2) drops the first two characters.
// For example, "1=15\r\n2=15\r\n1=7" gives "15;7" when both IDs exist and pass the printable test;
// the first occurrence decides the order.
QString PropertyIdList(const CatalogSnapshot &catalog, const QString &properties, bool all)
{
    QString list = properties;
    // CR LF is replaced first so that each break turns into one ";" rather than two; lone LF or CR
    // characters follow. The empty items this leaves give no ID and are skipped.
    list.replace(kLineBreak, QStringLiteral(";"));
    list.replace(QLatin1Char('\n'), QLatin1Char(';'));
    list.replace(QLatin1Char('\r'), QLatin1Char(';'));
    QStringList result;
    for (const QString &line : list.split(QLatin1Char(';'))) {
        const QString id = line.mid(2); // after the sash number and "="
        const PropertyValueRow *row = findPropertyValue(catalog, id);
        // Without all, only a Printable value of exactly 1 passes.
        if (row && (all || row->Printable == 1) && !result.contains(id))
            result << id;
    }
    return result.join(QLatin1Char(';'));
}

// ---- the module ------------------------------------------------------------------------------

TDM_Report::TDM_Report(std::shared_ptr<const CatalogSnapshot> catalog)
    : m_catalog(std::move(catalog))
    , m_state(std::make_unique<State>())
{
    // Resetting here gives the state a catalog before the first run.
    reset();
}

TDM_Report::~TDM_Report() = default;

void TDM_Report::reset()
{
    *m_state = State();
    // A catalog given at construction is always used. Otherwise each reset takes the snapshot
    // current at that moment.
    m_state->catalog = m_catalog ? m_catalog : CatalogSnapshot::current();
}

// Drops the previous run's cursors, material list and cached order numbers. The order is held only
// by pointer, so it must outlive the run.
void TDM_Report::PrepareReportData(TzxfOrder &order)
{
    reset();
    m_state->order = &order;
}

void TDM_Report::PrepareReportData(TzxfOrderSelection &selection)
{
    reset();
    m_state->selection = &selection;
}

// Forgets the order or selection and the material list.
void TDM_Report::ReleaseReportData()
{
    reset();
}

const TzxfConstruction *TDM_Report::currentPosition() const { return m_state->position.get(); }
const TzxfFurnComp *TDM_Report::currentComposition() const { return m_state->composition; }
const TzxfMatList *TDM_Report::materialList() const { return m_state->materials.get(); }

bool TDM_Report::hasDataset(const QString &name) const { return datasetOf(name) != Dataset::None; }

// For positions and compositions, First searches for the first record. For composition lines and
// the material list it only sets the index to 0; Eof tells whether anything is there.
void TDM_Report::First(const QString &dataset)
{
    switch (datasetOf(dataset)) {
    case Dataset::OrderPositions:
        stepOrderPosition(true);
        break;
    case Dataset::SelectionPositions:
        stepSelectionItem(true);
        break;
    case Dataset::Compositions:
        stepComposition(true);
        break;
    case Dataset::CompositionLines:
        // The composition itself comes from the Compositions walk; this only restarts its lines.
        m_state->articleIndex = 0;
        break;
    case Dataset::MaterialList:
        m_state->materialIndex = 0;
        break;
    case Dataset::None:
        break;
    }
}

void TDM_Report::Next(const QString &dataset)
{
    switch (datasetOf(dataset)) {
    case Dataset::OrderPositions:
        stepOrderPosition(false);
        break;
    case Dataset::SelectionPositions:
        stepSelectionItem(false);
        break;
    case Dataset::Compositions:
        stepComposition(false);
        break;
    case Dataset::CompositionLines:
        ++m_state->articleIndex;
        break;
    case Dataset::MaterialList:
        ++m_state->materialIndex;
        break;
    case Dataset::None:
        break;
    }
}

void TDM_Report::Prior(const QString &dataset)
{
    switch (datasetOf(dataset)) {
    case Dataset::CompositionLines:
        --m_state->articleIndex;
        break;
    case Dataset::MaterialList:
        --m_state->materialIndex;
        break;
    default:
        break; // the position and composition walks only go forward
    }
}

bool TDM_Report::Eof(const QString &dataset) const
{
    const State &s = *m_state;
    switch (datasetOf(dataset)) {
    case Dataset::OrderPositions:
        return !s.position;
    case Dataset::SelectionPositions:
        return !s.item;
    case Dataset::Compositions:
        return !s.composition;
    case Dataset::CompositionLines:
        // For example, with 3 lines Eof holds at index 3. After Prior from 0 the index is -1,
        // which is not Eof, yet compositionLine is null, so the line variables are empty.
        return !s.composition || s.articleIndex > s.composition->Count() - 1;
    case Dataset::MaterialList:
        return !s.materials || s.materialIndex > int(s.materials->size()) - 1;
    case Dataset::None:
        return true;
    }
    return true;
}

void TDM_Report::setPosition(std::shared_ptr<const TzxfConstruction> position)
{
    // The composition belongs to the position left: it must not outlive it.
    m_state->position = std::move(position);
    // Resetting the second-sash flag and the line index as well makes a new position's composition
    // walk start again from Sash1.
    m_state->composition = nullptr;
    m_state->secondSashGiven = false;
    m_state->articleIndex = 0;
}

void TDM_Report::stepOrderPosition(bool fromStart)
{
    State &s = *m_state;
    if (!s.order) {
        setPosition(nullptr);
        return;
    }
    // Positions whose Included is false are skipped.
    int index = fromStart ? 0 : s.positionIndex;
    while (index < s.order->Count() && !s.order->Positions(index)->Included)
        ++index;
    // At the end the index stays at Count, so a further Next stays at the end too.
    if (index >= s.order->Count()) {
        s.positionIndex = s.order->Count();
        setPosition(nullptr);
        return;
    }
    // For example, with position 0 excluded and position 1 included, First hands out 1 and leaves
    // the index at 2.
    s.positionIndex = index + 1;
    // The order owns its positions for the whole run: the pointer shares no ownership.
    setPosition(std::shared_ptr<const TzxfConstruction>(std::shared_ptr<void>(), s.order->Positions(index)));
}

void TDM_Report::stepSelectionItem(bool fromStart)
{
    State &s = *m_state;
    // Item and position are cleared first, so a step that finds nothing leaves no stale record
    // behind.
    s.item = nullptr;
    setPosition(nullptr);
    if (!s.selection)
        return;
    int index = fromStart ? 0 : s.itemIndex;
    while (index < s.selection->Count() && !s.selection->Items(index)->Checked)
        ++index;
    // Capped at Count, so a repeated Next past the end does not keep growing the index.
    s.itemIndex = std::min(index + 1, s.selection->Count());
    if (index >= s.selection->Count())
        return;
    s.item = s.selection->Items(index);
    // If no position comes back, the position variables stay silent while _POS_ORDERNO, which
    // belongs to the item group, still answers.
    setPosition(s.selection->LoadItemPosition(*s.item));
}

void TDM_Report::stepComposition(bool fromStart)
{
    State &s = *m_state;
    const TzxfConstruction *position = s.position.get();
    // First takes Sash1's composition, or none when there is no Sash1.
    if (fromStart) {
        s.secondSashGiven = false;
        s.composition = position && position->Sash1 ? position->Sash1->Composition.get() : nullptr;
        return;
    }
    // Next moves on once, to Sash2, and only for a two-sash position. With two sashes the walk
    // goes First to Sash1, Next to Sash2, Next to the end; with one sash it goes First to Sash1,
    // Next to the end.
    if (position && position->HasTwoSashes() && !s.secondSashGiven) {
        s.secondSashGiven = true;
        s.composition = position->Sash2 ? position->Sash2->Composition.get() : nullptr;
        return;
    }
    s.composition = nullptr;
}

bool TDM_Report::GetValue(const QString &name, QVariant &value)
{
    const VariableTable &table = variables();
    // A name that is not in the table gives false: it is not one of this module's variables.
    const auto found = table.constFind(name.toUpper());
    if (found == table.constEnd())
        return false;
    // A known name whose group has no current record still gives true, with an invalid value.
    value = groupAnswers(found->group, *m_state) ? found->value(*m_state) : QVariant();
    return true;
}

bool TDM_Report::UserFunction(const QString &name, int argumentCount, const ArgumentEvaluator &evaluate,
                              QVariant &result, ReportRunAccess &run)
{
    const QString function = name.toUpper();
    const Arguments arguments{argumentCount, evaluate};
    // Any name containing "_INIT_" is answered with an empty result. Only the two material list
    // names act, taking their first argument as the sort order.
    if (function.contains(QLatin1String("_INIT_"))) {
        if (function == QLatin1String("_INIT_ORDERMATLIST") || function == QLatin1String("_INIT_SELMATLIST"))
            initMaterialList(*m_state, function, arguments.text(0));
        result = QVariant();
        return true;
    }
    const auto &table = userFunctions();
    const auto found = table.constFind(function);
    if (found == table.constEnd())
        return false;
    // The handler gets the shared state, so its calls can change the run, as the material list
    // init does.
    result = (*found)(*m_state, arguments, run);
    return true;
}

SketchRoutine TDM_Report::SketchForCurrentRecord()
{
    // The routine keeps its own copy of the pointer. For a selection that keeps the loaded
    // position alive; for an order the pointer owns nothing, so the routine must not outlive the
    // order.
    std::shared_ptr<const TzxfConstruction> position = m_state->position;
    if (!position)
        return {};
    return
        [position](QPainter &painter, const QRectF &rect) { position->Draw(painter, rect, 1.0, AllSizeGridOptions); };
}

} // namespace zxf
