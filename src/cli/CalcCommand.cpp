// zorvex-cli calc: computes the fitting of one position as the position dialog and the
// fitting set dialog would, and prints the result as JSON.
#include "CliCommand.h"

#include "catalog/CatalogLookups.h"
#include "catalog/CatalogSnapshot.h"
#include "catalog/CurrencyRates.h"
#include "catalog/NamedDatabase.h"
#include "catalog/PriceContext.h"
#include "core/Error.h"
#include "core/Messages.h"
#include "engine/ArticleChooser.h"
#include "engine/Construction.h"
#include "engine/FittingContext.h"
#include "engine/FittingExplanation.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>
#include <cstdio>
#include <limits>

namespace zxf::cli {

namespace {

// The help text for the calc command, which is also registered with the command. When --catalog is
// missing it is appended to that message, and it is thrown alone when more than one request
// argument is given.
const QString Usage = QStringLiteral(
    "Usage: zorvex-cli calc --catalog DIR [--text] [--explain] [REQUEST.json | -]\n\n"
    "Computes the fitting of one position with the catalog of the catalog folder DIR and prints\n"
    "the sashes' fitting lines, materials and cost as JSON. The request (a file, or standard\n"
    "input for \"-\" or none) is a JSON object; lengths in mm (never negative), codes as texts\n"
    "or numbers:\n"
    "  {\"shape\":   {\"figure\": 0, \"B\": 900, \"H\": 2100, \"X\": 0, \"Y\": 0, \"R\": 0},      required\n"
    "   \"fitting\": {\"furnSys\": \"\", \"profSys\": \"\", \"coverColor\": \"\", \"falz\": 0,\n"
    "               \"stulp\": 0, \"openType\": 0, \"profWidth\": 0, \"profThickness\": 0},  required\n"
    "   \"colors\":  {\"inner\": \"\", \"outer\": \"\"},\n"
    "   \"currency\":{\"id\": 1, \"rates\": [{\"id\": 1, \"rate\": 1.0}]},\n"
    "   \"separateLines\": false,\n"
    "   \"sash1\": {\"complect\": \"\", \"hinges\": \"\", \"handle\": \"\", \"lock\": \"\", \"cylinder\": \"\",\n"
    "             \"closer\": \"\", \"latches\": \"\", \"useUserHeight\": false, \"userHeight\": 0,\n"
    "             \"dorn\": 0, \"properties\": [\"0=1231\"], \"extra\": [\"K9\"]},\n"
    "   \"sash2\": { the same keys }}\n"
    "Figure 1 builds two sashes with the right one main, figure 2 two sashes with the left one\n"
    "main, any other figure one sash. Several article variants: the first in record order.\n"
    "--text prints the fitting list as a table for people instead of JSON.\n"
    "--explain adds why every catalog row walked was taken or not (JSON: the member \"explain\").\n"
    "Exit codes: 0 computed; 1 the engine refused ({\"ok\": false, \"error\": ...} on standard\n"
    "output); 2 a bad request or a folder without a catalog (message on standard error).");

// The name of the database connection used only while the catalog loads; loadCatalog closes it
// whether or not the load succeeds.
const QString Connection = QStringLiteral("zorvex-cli-calc");

// The largest length whose tenths of a millimetre still fit the contour's 32-bit coordinates.
constexpr double MaxLengthMm = std::numeric_limits<std::int32_t>::max() / 10;
// Codes given as numbers: 15 digits, well inside the integers a double holds exactly.
constexpr double MaxCodeNumber = 999'999'999'999'999.0;

// A request that cannot be computed at all: reported on stderr with exit code 2.
class RequestError : public Error
{
public:
    using Error::Error;
};

// Typed access to one object of the request; names the key path in every complaint.
class RequestObject
{
public:
    // `path` is the dotted key path of this object within the request, empty for the root, and
    // every complaint starts from it.
    RequestObject(QJsonObject object, QString path) : m_object(std::move(object)), m_path(std::move(path)) {}

    // A missing or null key that is not required gives an empty object that keeps its path, so
    // each lookup on it returns its fallback. For example, with no "sash1" every text is empty,
    // every flag false and every number 0.
    static RequestObject child(const RequestObject &parent, const QString &key, bool required)
    {
        const QJsonValue value = parent.m_object.value(key);
        if (value.isUndefined() || value.isNull()) {
            if (required)
                throw RequestError(QStringLiteral("calc: the request lacks the required key \"%1\"")
                                       .arg(parent.name(key)));
            return RequestObject({}, parent.name(key));
        }
        if (!value.isObject())
            throw RequestError(QStringLiteral("calc: \"%1\" must be an object").arg(parent.name(key)));
        return RequestObject(value.toObject(), parent.name(key));
    }

    // True only when the key is present with a value other than null.
    bool has(const QString &key) const { return m_object.contains(key) && !m_object.value(key).isNull(); }

    // Only a JSON number is taken, so "B": "900" is refused; a missing or null key gives
    // `fallback`.
    double number(const QString &key, double fallback = 0) const
    {
        const QJsonValue value = m_object.value(key);
        if (value.isUndefined() || value.isNull())
            return fallback;
        if (!value.isDouble())
            throw RequestError(QStringLiteral("calc: \"%1\" must be a number").arg(name(key)));
        return value.toDouble();
    }

    // A code or count: a whole number of the 32-bit range.
    std::int32_t integer(const QString &key) const
    {
        // Missing gives 0 through number's fallback; 12.5 is refused as not whole, and 3000000000
        // is refused as beyond the 32-bit range.
        const double value = number(key);
        if (value != std::trunc(value) || value < std::numeric_limits<std::int32_t>::min()
            || value > std::numeric_limits<std::int32_t>::max())
            throw RequestError(QStringLiteral("calc: \"%1\" must be a whole number from %2 to %3")
                                   .arg(name(key))
                                   .arg(std::numeric_limits<std::int32_t>::min())
                                   .arg(std::numeric_limits<std::int32_t>::max()));
        return std::int32_t(value);
    }

    // A size in whole millimetres.
    std::int32_t size(const QString &key) const
    {
        // Same as integer but refuses negatives, so "B": -1 stops the request while "B": 0 passes.
        const std::int32_t value = integer(key);
        if (value < 0)
            throw RequestError(QStringLiteral("calc: \"%1\" must not be negative").arg(name(key)));
        return value;
    }

    // A size in millimetres that may have a fraction; no larger than a contour can hold in
    // tenths of a millimetre.
    double length(const QString &key) const
    {
        // MaxLengthMm comes from integer division, giving 214748364 mm, which is 2147483640 tenths
        // and still fits a 32-bit coordinate; a fraction such as "R": 12.5 is kept.
        const double value = number(key);
        if (value < 0)
            throw RequestError(QStringLiteral("calc: \"%1\" must not be negative").arg(name(key)));
        if (value > MaxLengthMm)
            throw RequestError(
                QStringLiteral("calc: \"%1\" must not exceed %2 mm").arg(name(key)).arg(qint64(MaxLengthMm)));
        return value;
    }

    // A text; a whole number is taken as its decimal text (system codes are numeric texts),
    // as long as a JSON number holds it exactly.
    QString text(const QString &key) const
    {
        // 1231 and "1231" give the same text; 1.5, true, a list or an object is refused, because
        // only a whole JSON number within 15 digits is turned into text.
        const QJsonValue value = m_object.value(key);
        if (value.isUndefined() || value.isNull())
            return QString();
        if (value.isString())
            return value.toString();
        const double number = value.toDouble();
        if (value.isDouble() && number == std::trunc(number) && std::fabs(number) <= MaxCodeNumber)
            return QString::number(qint64(number));
        throw RequestError(QStringLiteral("calc: \"%1\" must be a text or a whole number of at most 15 digits")
                               .arg(name(key)));
    }

    // Only true or false is taken; 0, 1 and "true" are refused, and missing means false.
    bool flag(const QString &key) const
    {
        const QJsonValue value = m_object.value(key);
        if (value.isUndefined() || value.isNull())
            return false;
        if (!value.isBool())
            throw RequestError(QStringLiteral("calc: \"%1\" must be true or false").arg(name(key)));
        return value.toBool();
    }

    // Every item must be a text; a single number in the list refuses the whole request.
    QStringList lines(const QString &key) const
    {
        const QJsonValue value = m_object.value(key);
        if (value.isUndefined() || value.isNull())
            return {};
        if (!value.isArray())
            throw RequestError(QStringLiteral("calc: \"%1\" must be a list of texts").arg(name(key)));
        QStringList result;
        for (const QJsonValue &item : value.toArray()) {
            if (!item.isString())
                throw RequestError(QStringLiteral("calc: \"%1\" must be a list of texts").arg(name(key)));
            result << item.toString();
        }
        return result;
    }

    // Items are not checked here; the caller checks each one and names it by its index.
    QJsonArray array(const QString &key) const
    {
        const QJsonValue value = m_object.value(key);
        if (value.isUndefined() || value.isNull())
            return {};
        if (!value.isArray())
            throw RequestError(QStringLiteral("calc: \"%1\" must be a list").arg(name(key)));
        return value.toArray();
    }

    // The root has an empty path, so its keys stay bare; inside a rate the key becomes e.g.
    // "currency.rates[0].id".
    QString name(const QString &key) const { return m_path.isEmpty() ? key : m_path + QLatin1Char('.') + key; }

private:
    QJsonObject m_object;
    QString m_path;
};

// The request after every value has been checked and converted. hasCurrency and hasRates tell a
// value given in the request from one left out, which compute fills in from the catalog.
struct CalcRequest
{
    ShapeRecord shape;
    QString furnSys, profSys, coverColor;
    std::int32_t falz = 0, stulp = 0, openType = 0;
    float profWidth = 0, profThickness = 0;
    QString innerColor, outerColor;
    bool hasCurrency = false;
    int currency = 0;
    bool hasRates = false;
    CurrencyRates rates;
    bool separateLines = false;
    SashFittingChoice sash1, sash2;
};

// Every key of a sash is optional; an absent sash reads as all empty texts, false and 0.
SashFittingChoice readChoice(const RequestObject &sash)
{
    SashFittingChoice c;
    c.Complect = sash.text(QStringLiteral("complect"));
    c.Hinges = sash.text(QStringLiteral("hinges"));
    c.Handle = sash.text(QStringLiteral("handle"));
    c.Lock = sash.text(QStringLiteral("lock"));
    c.Cylinder = sash.text(QStringLiteral("cylinder"));
    c.Closer = sash.text(QStringLiteral("closer"));
    c.Latches = sash.text(QStringLiteral("latches"));
    c.UseUserHandleHeight = sash.flag(QStringLiteral("useUserHeight"));
    c.UserHandleHeight = sash.size(QStringLiteral("userHeight"));
    c.DornCode = sash.integer(QStringLiteral("dorn"));
    c.Properties = sash.lines(QStringLiteral("properties"));
    c.ExtraComplects = sash.lines(QStringLiteral("extra"));
    return c;
}

// Parses and checks the whole request before anything is computed, so each mistake is reported as
// a RequestError with its key path and exit code 2.
CalcRequest readRequest(const QByteArray &json)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw RequestError(QStringLiteral("calc: the request is not valid JSON (%1 at offset %2)")
                               .arg(parseError.errorString())
                               .arg(parseError.offset));
    if (!document.isObject())
        throw RequestError(QStringLiteral("calc: the request must be a JSON object"));
    // The root gets an empty path so that top-level keys are named without a prefix.
    const RequestObject root(document.object(), QString());

    CalcRequest r;
    const RequestObject shape = RequestObject::child(root, QStringLiteral("shape"), true);
    r.shape.Figure = shape.integer(QStringLiteral("figure"));
    r.shape.Width = shape.size(QStringLiteral("B"));
    r.shape.Height = shape.size(QStringLiteral("H"));
    r.shape.SizeX = shape.size(QStringLiteral("X"));
    r.shape.SizeY = shape.size(QStringLiteral("Y"));
    r.shape.Radius1 = shape.length(QStringLiteral("R"));
    // The request carries one radius, so both radii of the shape get it.
    r.shape.Radius2 = r.shape.Radius1;

    const RequestObject fitting = RequestObject::child(root, QStringLiteral("fitting"), true);
    r.furnSys = fitting.text(QStringLiteral("furnSys"));
    r.profSys = fitting.text(QStringLiteral("profSys"));
    r.coverColor = fitting.text(QStringLiteral("coverColor"));
    r.falz = fitting.integer(QStringLiteral("falz"));
    r.stulp = fitting.integer(QStringLiteral("stulp"));
    r.openType = fitting.integer(QStringLiteral("openType"));
    r.profWidth = float(fitting.length(QStringLiteral("profWidth")));
    r.profThickness = float(fitting.length(QStringLiteral("profThickness")));

    const RequestObject colors = RequestObject::child(root, QStringLiteral("colors"), false);
    r.innerColor = colors.text(QStringLiteral("inner"));
    r.outerColor = colors.text(QStringLiteral("outer"));

    // A "currency" of null counts as absent, just as a missing one does.
    if (root.has(QStringLiteral("currency"))) {
        const RequestObject currency = RequestObject::child(root, QStringLiteral("currency"), false);
        r.hasCurrency = currency.has(QStringLiteral("id"));
        // Without "id" this reads 0, but hasCurrency is false, so compute takes the catalog's
        // currency instead.
        r.currency = currency.integer(QStringLiteral("id"));
        r.hasRates = currency.has(QStringLiteral("rates"));
        // A "rates" list given empty still sets hasRates, so the computation runs with no rates
        // rather than loading the catalog's.
        const QJsonArray rates = currency.array(QStringLiteral("rates"));
        for (qsizetype i = 0; i < rates.size(); ++i) {
            if (!rates.at(i).isObject())
                throw RequestError(QStringLiteral("calc: \"currency.rates\" must be a list of objects"));
            const RequestObject rate(rates.at(i).toObject(), QStringLiteral("currency.rates[%1]").arg(i));
            // A rate without "rate" is added with 0; duplicate ids are passed to append as they
            // come.
            r.rates.append(rate.integer(QStringLiteral("id")), rate.number(QStringLiteral("rate")));
        }
    }
    if (root.has(QStringLiteral("separateLines"))) {
        r.separateLines = root.flag(QStringLiteral("separateLines"));
    }
    r.sash1 = readChoice(RequestObject::child(root, QStringLiteral("sash1"), false));
    r.sash2 = readChoice(RequestObject::child(root, QStringLiteral("sash2"), false));
    return r;
}

// No argument or "-" reads the request from standard input; anything else is a file name.
QByteArray readInput(const QStringList &rest)
{
    const QString name = rest.isEmpty() ? QStringLiteral("-") : rest.first();
    QFile file;
    const bool opened = name == QLatin1String("-") ? file.open(stdin, QIODevice::ReadOnly)
                                                   : (file.setFileName(name), file.open(QIODevice::ReadOnly));
    if (!opened)
        throw RequestError(QStringLiteral("calc: cannot read the request %1: %2").arg(name, file.errorString()));
    return file.readAll();
}

// Single-precision values of the model printed as the decimal they were meant to be.
double shortest(float value)
{
    // A float such as 0.1f widens to 0.100000001490116 as a double; printing it with 7 significant
    // digits and reading it back gives 0.1, so the JSON shows 0.1.
    return QString::number(value, 'g', 7).toDouble();
}

// Items come only from a sash that has a composition, while materials are always listed; amounts
// are printed as Money texts, not as numbers.
QJsonObject sashJson(int number, const TzxfFlugel &sash)
{
    std::int32_t width = 0, height = 0;
    sash.RebateSize(width, height);
    QJsonArray sides;
    for (const auto &side : sash.Sides)
        sides.append(QJsonObject{{"isAxis", side->IsAxis}, {"apexSide", side->ApexSide}, {"handled", side->Handled},
                                 {"banded", side->Banded}, {"drived", side->Drived}, {"handlePos", side->HandlePos}});
    QJsonArray items;
    if (sash.Composition)
        for (const TzxfFurnItem &item : sash.Composition->Items)
            items.append(QJsonObject{{"article", item.Article}, {"length", shortest(item.Length)},
                                     {"quantity", item.Quantity}, {"sideNo", item.SideNo},
                                     {"complect", item.ComplectID}, {"note", item.Note}, {"trace", item.Trace}});
    QJsonArray materials;
    for (const TzxfMatListItem &line : sash.Materials)
        materials.append(QJsonObject{{"code", line.Code}, {"quantity", shortest(line.Quantity)},
                                     {"price", line.Price.toString()}, {"cost", line.Cost.toString()}});
    return QJsonObject{{"sash", number},
                       {"rebate", QJsonObject{{"width", width}, {"height", height}}},
                       {"sides", sides},
                       {"items", items},
                       {"materials", materials},
                       {"materialCost", sash.MaterialCost().toString()}};
}

// The computed position with the context it was computed in.
struct Computation
{
    // context keeps pointers to prices, chooser and explanation, so all of them live in this one
    // object; runCalc allocates it once, so those pointers stay valid for the whole computation.
    PriceContext prices;
    FirstVariantChooser chooser;
    FittingContext context;
    FittingExplanation explanation;
    TzxfConstruction position;
};

// One JSON object per explanation record, in the order the engine walked the rows; enumerations
// are printed through the keys FittingExplanation gives for them.
QJsonArray explanationJson(const FittingExplanation &explanation)
{
    QJsonArray records;
    for (const ExplainRecord &r : explanation.Records)
        records.append(QJsonObject{{"sash", r.Sash},
                                   {"pass", FittingExplanation::PassKey(r.Pass)},
                                   {"complect", r.Complect},
                                   {"source", r.Source},
                                   {"key", r.RowKey},
                                   {"element", r.Element},
                                   {"kept", r.Kept},
                                   {"condition", FittingExplanation::ConditionKey(r.Failed)},
                                   {"number", r.Number},
                                   {"value", r.Value},
                                   {"min", r.Min},
                                   {"max", r.Max},
                                   {"rowValue", r.RowValue},
                                   {"expected", r.Expected},
                                   {"actual", r.Actual},
                                   {"outcome", FittingExplanation::OutcomeKey(r.Outcome)},
                                   {"article", r.Article},
                                   {"candidates", r.Candidates},
                                   {"filter", r.Filter},
                                   {"quantity", r.Quantity},
                                   {"reason", r.Reason}});
    return records;
}

// Which row a record speaks of, as a fitter reads it.
QString recordSubject(const ExplainRecord &r)
{
    // Names the row for a person: the set row by its complect, and the rows of other passes by
    // their source and complect.
    const QString row = QStringLiteral("строка %1, элемент %2").arg(r.RowKey).arg(r.Element);
    switch (r.Pass) {
    case ExplainPass::SetRow: return QStringLiteral("набор %1, %2").arg(r.Complect, row);
    case ExplainPass::CompositePart: return QStringLiteral("состав %1 (%2), %3").arg(r.Source, r.Complect, row);
    case ExplainPass::Striker: return QStringLiteral("планки к %1 (%2), %3").arg(r.Source, r.Complect, row);
    case ExplainPass::Cover: return QStringLiteral("накладки к %1 (%2), %3").arg(r.Source, r.Complect, row);
    case ExplainPass::Accessory: return QStringLiteral("аксессуары к %1 (%2), %3").arg(r.Source, r.Complect, row);
    }
    return row;
}

// A sash heading is printed each time the sash number changes; the count starts at 0, so the first
// record of sash 1 prints "Створка 1".
void printExplanation(QTextStream &out, const FittingExplanation &explanation)
{
    out << QString::fromUtf8("Почему строки каталога взяты или нет:\n");
    int sash = 0;
    for (const ExplainRecord &r : explanation.Records) {
        if (r.Sash != sash) {
            sash = r.Sash;
            out << QString::fromUtf8("Створка %1\n").arg(sash);
        }
        QString reason = r.Reason;
        // Multi-line reasons are indented so that their later lines stay under the row they belong
        // to.
        reason.replace(QLatin1String("\r\n"), QLatin1String("\n      "));
        out << "  " << recordSubject(r) << ": " << reason << '\n';
    }
    out.flush();
}

// Sets up the prices and the fitting context that the engine reads, then builds the position. An
// engine refusal arrives here as an Error, which runCalc turns into exit code 1.
void compute(const CalcRequest &request, const CatalogSnapshot &catalog, bool explain, Computation &c)
{
    CurrencyRates rates = request.rates;
    // Rates missing from the request come from the catalog.
    if (!request.hasRates)
        LoadCurrencyRates(catalog, rates);
    int currency = request.currency;
    // Without a currency in the request, the first currency of the catalog is used, or 0 when the
    // catalog has none.
    if (!request.hasCurrency)
        currency = catalog.currencies().empty() ? 0 : catalog.currencies().front().ID;
    c.prices = PriceContext(currency, rates);
    FittingContext &context = c.context;
    context.Catalog = &catalog;
    context.Prices = &c.prices;
    context.Chooser = &c.chooser;
    context.SeparateLines = request.separateLines;
    context.InnerColor = request.innerColor;
    context.OuterColor = request.outerColor;
    context.Explain = explain ? &c.explanation : nullptr;

    TzxfConstruction &position = c.position;
    position.Count = 1;
    // Figure 1 gives layout 1, figure 2 gives layout 0, and any other figure gives layout 2.
    position.SashLayout = request.shape.Figure == 1 ? 1 : request.shape.Figure == 2 ? 0 : 2;
    // The shape takes sash 1's dorn code.
    position.SetShape(request.shape, request.sash1.DornCode);
    position.SetFurniture(context, request.furnSys, request.profSys, request.coverColor, request.falz,
                          request.stulp, request.openType, request.profWidth, request.profThickness,
                          request.sash1, request.sash2);
}

// Sash 2 is added only for a two-sash position; layout and cost come from the position as a whole.
QJsonObject resultJson(const TzxfConstruction &position)
{
    QJsonArray sashes{sashJson(1, *position.Sash1)};
    if (position.HasTwoSashes())
        sashes.append(sashJson(2, *position.Sash2));
    return QJsonObject{{"ok", true},
                       {"layout", position.SashLayout},
                       {"cost", position.Cost.toString()},
                       {"sashes", sashes}};
}

// The fitting list as the fitting dialog's article page shows it.
void printText(QTextStream &out, const TzxfConstruction &position, const CatalogSnapshot &catalog)
{
    // Lists one or two sashes, each with its rebate size, its lines and its total, then the
    // position's total.
    const int sashCount = position.HasTwoSashes() ? 2 : 1;
    for (int s = 1; s <= sashCount; ++s) {
        const TzxfFlugel &sash = s == 1 ? *position.Sash1 : *position.Sash2;
        std::int32_t width = 0, height = 0;
        sash.RebateSize(width, height);
        out << QString::fromUtf8("Створка %1, фальц %2 x %3 мм\n").arg(s).arg(width).arg(height);
        out << QString::fromUtf8("  №   Артикул          Кол.  Длина, мм  Сторона  Комплект       Цена        Стоимость   Наименование\n");
        if (!sash.Composition || sash.Composition->Items.empty())
            out << QString::fromUtf8("  (нет фурнитуры)\n");
        // Items and materials are paired by position: line i shows item i with the price and cost
        // of material line i.
        for (std::size_t i = 0; i < sash.Materials.size() && sash.Composition; ++i) {
            const TzxfFurnItem &item = sash.Composition->Items[i];
            const TzxfMatListItem &line = sash.Materials[i];
            out << "  " << QStringLiteral("%1.").arg(i + 1).leftJustified(4) << item.Article.leftJustified(16) << ' '
                << QString::number(item.Quantity).rightJustified(4) << "  "
                << (item.Length == 0 ? QString() : QString::number(item.Length, 'f', 1)).rightJustified(9) << "  "
                << QString::number(item.SideNo).rightJustified(7) << "  " << item.ComplectID.leftJustified(14) << ' '
                << line.Price.toString().rightJustified(10) << "  " << line.Cost.toString().rightJustified(10) << "  "
                << GetArticleName(catalog, item.Article, true) << '\n';
        }
        out << QString::fromUtf8("  Итого по створке: %1\n").arg(sash.MaterialCost().toString());
    }
    out << QString::fromUtf8("ИТОГО: %1\n").arg(position.Cost.toString());
    out.flush();
}

// A folder without a catalog is a request error, exit code 2, not an engine refusal.
std::shared_ptr<const CatalogSnapshot> loadCatalog(const QString &folder, CliIo &io)
{
    if (folder.isEmpty())
        throw RequestError(QStringLiteral("calc: --catalog DIR is required\n\n") + Usage);
    std::shared_ptr<const CatalogSnapshot> catalog;
    try {
        catalog = CatalogSnapshot::load(
            NamedDatabase::open(NamedDatabaseId::Catalog, folder, NamedDatabase::Missing::Fail, Connection));
    } catch (const Error &e) {
        // The connection is closed on failure as well, before the error is rethrown as a
        // RequestError.
        NamedDatabase::close(Connection);
        throw RequestError(QStringLiteral("calc: no catalog in %1: %2").arg(folder, e.message()));
    }
    NamedDatabase::close(Connection);
    // Problems the catalog met while opening are printed to standard error but do not stop the
    // computation.
    for (const QString &problem : catalog->openErrors())
        io.err << PrintableMessage(problem) << '\n';
    return catalog;
}

// Indented JSON on standard output, flushed so that it appears before the process exits.
void print(QTextStream &out, const QJsonObject &result)
{
    out << QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Indented));
    out.flush();
}

// Returns 0 when computed, 1 when the engine refuses, and 2 for bad arguments, a bad request or a
// missing catalog. The request is read and checked before the catalog is loaded, so a bad request
// is reported without loading it.
int runCalc(const QStringList &arguments, CliIo &io)
{
    try {
        CliArgs args(arguments);
        const QString folder = args.takeOption(QStringLiteral("--catalog"));
        const bool text = args.takeFlag(QStringLiteral("--text"));
        const bool explain = args.takeFlag(QStringLiteral("--explain"));
        args.rejectUnknownOptions();
        // One request argument at most; more prints the usage with exit code 2.
        if (args.rest().size() > 1)
            throw RequestError(Usage);
        const CalcRequest request = readRequest(readInput(args.rest()));
        const auto catalog = loadCatalog(folder, io);
        auto computation = std::make_unique<Computation>();
        // The explanation also shows how far a refused computation got.
        const auto finish = [&](QJsonObject result) {
            if (explain && text)
                printExplanation(io.out, computation->explanation);
            if (!text) {
                if (explain)
                    result.insert(QStringLiteral("explain"), explanationJson(computation->explanation));
                print(io.out, result);
            }
        };
        try {
            compute(request, *catalog, explain, *computation);
        } catch (const RequestError &) {
            throw;
        } catch (const Error &e) {
            if (text)
                io.out << e.message() << '\n';
            finish(QJsonObject{{"ok", false}, {"error", e.message()}});
            io.out.flush();
            return 1;
        }
        if (text)
            printText(io.out, computation->position, *catalog);
        // In text mode the list has already been printed, so finish only adds the explanation when
        // it was asked for.
        finish(text ? QJsonObject() : resultJson(computation->position));
        return 0;
    } catch (const RequestError &e) {
        io.err << PrintableMessage(e.message()) << '\n';
        return 2;
    } catch (const Error &e) { // bad arguments
        io.err << PrintableMessage(e.message()) << '\n';
        return 2;
    }
}

// Registers the command while statics are initialised, so the command table knows calc before main
// runs.
const bool registered = RegisterCliCommand({QStringLiteral("calc"),
                                            QStringLiteral("compute the fitting of one position (JSON in, JSON out)"),
                                            Usage, runCalc});

} // namespace

} // namespace zxf::cli
