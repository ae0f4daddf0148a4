/*
 * Runs the command-line calculator as a separate process on the fixture's catalog folder, writing
 * a JSON request to its standard input. The tests check its exit code, standard output and
 * standard error. Exit code 0 means a JSON or text result, 1 an engine refusal still printed as
 * JSON with "ok" false, and 2 a malformed request or missing catalog with nothing on standard
 * output. request() builds a fixed fitting, colours and two sashes around a given shape and
 * appends extra keys. calc() adds options and an optional catalog folder. Tests skip when the tool
 * has not been built.
 */
#include "EngineFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFileInfo>
#include <QProcess>

namespace {

// Turns UTF-8 literals, such as the Cyrillic texts expected from the tool, into QString.
QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

struct CalcRun
{
    // Stays -1 when the process did not end normally.
    int exitCode = -1;
    QByteArray out;
    QString err;
    // Output that is not a JSON object yields an empty object, so field checks fail instead of
    // throwing.
    QJsonObject json() const { return QJsonDocument::fromJson(out).object(); }
};

} // namespace

// zorvex-cli calc, run as the program it is, on the fixture catalog.
class CalcCommand : public EngineFixture
{
public:
    void SetUp() override
    {
        EngineFixture::SetUp();
#ifdef ZXF_TEST_BINARY_DIR
        // A build-time binary directory takes precedence; otherwise the ZXF_BINARY_DIR environment
        // variable gives it.
        m_cli = QStringLiteral(ZXF_TEST_BINARY_DIR "/src/cli/zorvex-cli");
#else
        m_cli = qEnvironmentVariable("ZXF_BINARY_DIR") + QStringLiteral("/src/cli/zorvex-cli");
#endif
        // GTEST_SKIP in SetUp skips the test body.
        if (!QFileInfo(m_cli).isExecutable())
            GTEST_SKIP() << "zorvex-cli is not built";
    }

    // A null folder means the fixture's own catalog folder; any non-null string, even one naming
    // no folder, is passed as given.
    CalcRun calc(const QByteArray &request, QStringList extra = {}, const QString &folder = QString())
    {
        catalog(); // the fixture's rows are committed before the tool reads them
        QProcess process;
        QStringList args{QStringLiteral("calc"), QStringLiteral("--catalog"),
                         folder.isNull() ? catalogFolder() : folder};
        // Extra options go before the final "-", and the request is written to standard input.
        args << extra << QStringLiteral("-");
        process.start(m_cli, args);
        process.write(request);
        // Closing the write channel lets the tool see the end of the request.
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(30000));
        CalcRun run;
        // A crash or kill maps to -1, so it cannot pass for a success or a given exit code.
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = process.readAllStandardOutput();
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    // %1 takes the shape object, %2 the falz code and %3 extra top-level keys, which must begin
    // with a comma. Multi-argument arg() fills all three in one pass, so a '%' inside the inserted
    // text is not substituted again.
    static QByteArray request(const char *shape, const char *more = "", int falz = 101)
    {
        return QStringLiteral(R"({"shape": %1,
            "fitting": {"furnSys": "100", "profSys": "S1", "coverColor": "WH", "falz": %2, "stulp": 301,
                        "openType": 401, "profWidth": 68, "profThickness": 78},
            "colors": {"inner": "IN", "outer": "OUT"},
            "sash1": {"complect": "K-DK", "dorn": 201},
            "sash2": {"complect": "K-DK", "dorn": 201} %3})")
            .arg(QString::fromUtf8(shape), QString::number(falz), QString::fromUtf8(more))
            .toUtf8();
    }

private:
    QString m_cli;
};

TEST_F(CalcCommand, PrintsTheComputedSashAsJson)
{
    // A single rectangle (figure 0) of 900 by 2100 mm on the default falz 101.
    const CalcRun run = calc(request(R"({"figure": 0, "B": 900, "H": 2100})"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject result = run.json();
    EXPECT_TRUE(result.value("ok").toBool());
    // Layout 2 is the single-sash layout, as for a new construction.
    EXPECT_EQ(result.value("layout").toInt(), 2);
    // Money is printed as text with four decimals.
    EXPECT_EQ(result.value("cost").toString(), "760.0000");
    const QJsonArray sashes = result.value("sashes").toArray();
    ASSERT_EQ(sashes.size(), 1);
    const QJsonObject sash = sashes.at(0).toObject();
    EXPECT_EQ(sash.value("sash").toInt(), 1);
    EXPECT_EQ(sash.value("rebate").toObject().value("width").toInt(), 900);
    EXPECT_EQ(sash.value("rebate").toObject().value("height").toInt(), 2100);
    const QJsonArray items = sash.value("items").toArray();
    QStringList articles;
    for (const QJsonValue &item : items)
        articles << item.toObject().value("article").toString();
    // The expected articles are in alphabetical order.
    EXPECT_EQ(articles, (QStringList{"BAND-WH", "COV-WH", "ECK", "G-L", "MV", "P1", "P2", "SCREW", "SP-S1", "TS"}));
    EXPECT_EQ(items.last().toObject().value("length").toDouble(), 800);
    EXPECT_EQ(items.at(3).toObject().value("complect").toString(), "K-DK");
    const QJsonArray sides = sash.value("sides").toArray();
    ASSERT_EQ(sides.size(), 4);
    // The handle sits on side 2, at 1050, half of the 2100 height.
    EXPECT_EQ(sides.at(2).toObject().value("handlePos").toInt(), 1050);
    EXPECT_TRUE(sides.at(0).toObject().value("isAxis").toBool());
    EXPECT_EQ(sides.at(0).toObject().value("apexSide").toInt(), 2);
    const QJsonArray materials = sash.value("materials").toArray();
    ASSERT_EQ(materials.size(), 10);
    EXPECT_EQ(materials.last().toObject().value("quantity").toDouble(), 0.8);
    EXPECT_EQ(materials.last().toObject().value("price").toString(), "200.0000");
    // With one sash, its material cost equals the total cost of 760.
    EXPECT_EQ(sash.value("materialCost").toString(), "760.0000");
}

TEST_F(CalcCommand, TwoSashesComeInOrderAndPricesFollowTheRequestedCurrency)
{
    // Figure 2 of 1400 mm split at X 700 gives two sashes; the extra keys ask for currency 2 and
    // separate lines.
    const CalcRun run = calc(request(R"({"figure": 2, "B": 1400, "H": 2100, "X": 700, "Y": 700})",
                                     R"(, "currency": {"id": 2, "rates": [{"id": 1, "rate": 1}, {"id": 2, "rate": 100}]},
                                          "separateLines": true)"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject result = run.json();
    // Layout 0 is the two-sash layout.
    EXPECT_EQ(result.value("layout").toInt(), 0);
    const QJsonArray sashes = result.value("sashes").toArray();
    ASSERT_EQ(sashes.size(), 2);
    EXPECT_EQ(sashes.at(1).toObject().value("sash").toInt(), 2);
    // The second sash's rebate width is 700, the 1400 width less X 700.
    EXPECT_EQ(sashes.at(1).toObject().value("rebate").toObject().value("width").toInt(), 700);
    const QJsonObject first = sashes.at(0).toObject().value("items").toArray().at(0).toObject();
    EXPECT_FALSE(first.value("trace").toString().isEmpty()) << "separate lines keep their trace";
    // Roubles at 1 against euros at 100: a hundredth of the rouble prices.
    EXPECT_EQ(sashes.at(0).toObject().value("materials").toArray().at(0).toObject().value("price").toString(), "0.8000");
}

TEST_F(CalcCommand, EngineRefusalsAreJsonWithExitCodeOne)
{
    // Falz 102 has no parameters in the fixture catalog, so the engine refuses.
    const CalcRun run = calc(request(R"({"figure": 0, "B": 900, "H": 2100})", "", 102));
    EXPECT_EQ(run.exitCode, 1);
    const QJsonObject result = run.json();
    // toBool(true) makes a missing "ok" count as true, so only an explicit false passes.
    EXPECT_FALSE(result.value("ok").toBool(true));
    EXPECT_EQ(result.value("error").toString(), u("В документации не установлены\r\nпараметры фальца 0/20-9!"));
}

TEST_F(CalcCommand, BadRequestsAndMissingCatalogsExitWithTwo)
{
    // Each case gives the request, an optional folder (null uses the fixture's) and a fragment
    // that standard error must contain. The last folder holds ESC and BEL; the tool must print
    // them as escapes (\x1B, \x07) and never raw.
    const struct { const char *name; QByteArray request; const char *folder; const char *stderrPart; } cases[] = {
        {"not JSON", "{\"shape\": ", nullptr, "not valid JSON"},
        {"not an object", "[1, 2]", nullptr, "JSON object"},
        {"no shape", R"({"fitting": {}})", nullptr, "\"shape\""},
        {"no fitting", R"({"shape": {"B": 900, "H": 900}})", nullptr, "\"fitting\""},
        {"text size", R"({"shape": {"B": "wide"}, "fitting": {}})", nullptr, "\"shape.B\""},
        {"fractional code", R"({"shape": {}, "fitting": {"falz": 101.5}})", nullptr, "\"fitting.falz\""},
        {"list of numbers", R"({"shape": {}, "fitting": {}, "sash1": {"extra": [1]}})", nullptr, "\"sash1.extra\""},
        {"no catalog", R"({"shape": {}, "fitting": {}})", "/nonexistent-folder", "no catalog"},
        {"control characters in the folder", R"({"shape": {}, "fitting": {}})", "/nonexistent-\x1B]0;x\x07",
         "/nonexistent-\\x1B]0;x\\x07"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A null folder pointer becomes a null QString, which calc() replaces with the fixture's
        // folder.
        const CalcRun run = calc(c.request, {}, c.folder ? QString::fromUtf8(c.folder) : QString());
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.stderrPart))) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QChar(0x1B)) || run.err.contains(QChar(0x07)));
    }
}

TEST_F(CalcCommand, TextListForPeople)
{
    // --text prints a list for people instead of JSON; the totals line matches the JSON cost.
    const CalcRun run = calc(request(R"({"figure": 0, "B": 900, "H": 2100})"), {QStringLiteral("--text")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString text = QString::fromUtf8(run.out);
    EXPECT_TRUE(text.startsWith(u("Створка 1, фальц 900 x 2100 мм"))) << text.toStdString();
    EXPECT_TRUE(text.contains(u("Привод большой")));
    EXPECT_TRUE(text.contains(u("ИТОГО: 760.0000")));
}

TEST_F(CalcCommand, NegativeSizesAndNumbersNoCodeCanHoldAreRefused)
{
    // Each case puts a bad number in shape or in the extra keys, and standard error must name the
    // field. Negative sizes are refused. So is a radius too large for any contour, and so are
    // codes outside 32 bits. Complect numbers must be whole and within limits: 1e20, a 16-digit
    // number and 12.5 are all refused.
    const struct { const char *name; const char *shape; const char *more; const char *key; } cases[] = {
        {"negative width", R"({"B": -900, "H": 2100})", "", "\"shape.B\" must not be negative"},
        {"negative height", R"({"B": 900, "H": -1})", "", "\"shape.H\" must not be negative"},
        {"negative X", R"({"figure": 2, "B": 1400, "H": 2100, "X": -700, "Y": 700})", "", "\"shape.X\""},
        {"negative Y", R"({"figure": 2, "B": 1400, "H": 2100, "X": 700, "Y": -700})", "", "\"shape.Y\""},
        {"negative radius", R"({"figure": 7, "B": 900, "H": 2100, "R": -450})", "", "\"shape.R\""},
        {"radius no contour holds", R"({"figure": 7, "B": 900, "H": 2100, "R": 1e12})", "", "\"shape.R\" must not exceed"},
        {"negative handle height", R"({"B": 900, "H": 2100})",
         R"(, "sash1": {"complect": "K-DK", "dorn": 201, "useUserHeight": true, "userHeight": -50})",
         "\"sash1.userHeight\""},
        {"code beyond 32 bits", R"({"B": 900, "H": 2100})", R"(, "sash1": {"complect": "K-DK", "dorn": 2147483648})",
         "\"sash1.dorn\" must be a whole number from -2147483648 to 2147483647"},
        {"code below 32 bits", R"({"B": 900, "H": 2100})", R"(, "currency": {"id": -2147483649})", "\"currency.id\""},
        {"complect number beyond 64 bits", R"({"B": 900, "H": 2100})", R"(, "sash1": {"complect": 1e20, "dorn": 201})",
         "\"sash1.complect\" must be a text or a whole number"},
        {"complect number of 16 digits", R"({"B": 900, "H": 2100})",
         R"(, "sash1": {"complect": 1234567890123456, "dorn": 201})", "\"sash1.complect\""},
        {"fractional complect number", R"({"B": 900, "H": 2100})", R"(, "sash1": {"complect": 12.5, "dorn": 201})",
         "\"sash1.complect\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Later keys of the request replace the fixture's.
        const CalcRun run = calc(request(c.shape, c.more));
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.key))) << run.err.toStdString();
    }
}

TEST_F(CalcCommand, ExplainTellsWhyEveryRowWasTaken)
{
    // --explain adds a record for each catalog row considered.
    const CalcRun json = calc(request(R"({"figure": 0, "B": 900, "H": 2100})"), {QStringLiteral("--explain")});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    const QJsonArray records = json.json().value("explain").toArray();
    ASSERT_FALSE(records.isEmpty());
    // Looks for the record of element GETR, which chose article G-L.
    const auto drive = std::find_if(records.begin(), records.end(), [](const QJsonValue &r) {
        return r.toObject().value("element").toString() == "GETR";
    });
    ASSERT_NE(drive, records.end());
    const QJsonObject record = drive->toObject();
    EXPECT_EQ(record.value("pass").toString(), "setRow");
    EXPECT_EQ(record.value("complect").toString(), "K-DK");
    EXPECT_TRUE(record.value("kept").toBool());
    EXPECT_EQ(record.value("outcome").toString(), "chosen");
    EXPECT_EQ(record.value("article").toString(), "G-L");
    EXPECT_EQ(record.value("reason").toString(), u("Взят: артикул G-L (подошло вариантов: 1), количество 1"));

    const CalcRun text = calc(request(R"({"figure": 0, "B": 900, "H": 2100})"),
                              {QStringLiteral("--text"), QStringLiteral("--explain")});
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    const QString out = QString::fromUtf8(text.out);
    // In text form the explanation follows the totals line directly, under a heading and a line
    // per sash.
    EXPECT_TRUE(out.contains(u("ИТОГО: 760.0000\nПочему строки каталога взяты или нет:\nСтворка 1\n"))) << out.toStdString();
    EXPECT_TRUE(out.contains(u("  набор K-DK, строка 1, элемент GETR: Взят: артикул G-L"))) << out.toStdString();
}
