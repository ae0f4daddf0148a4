/*
 * Runs the sketch subcommand as a separate process against an order file of two demo positions.
 * SetUp writes that order to a temporary directory, so each test starts with a fresh file. The
 * sketch helper starts the program at ZXF_CLI_PATH, waits for it, and returns its exit code and
 * standard error. The tests then open the written PNG, SVG or PDF. For bad requests they check
 * exit code 1 or 2, a message on standard error, and an output file left untouched.
 */
#include "DemoCatalog.h"

#include "orders/Order.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// zorvex-cli sketch, run as the program it is, on an order of two demo positions.

namespace {

struct CliRun
{
    // Stays -1 when the process did not exit normally, so a crash never passes as success.
    int exitCode = -1;
    QString err;
};

QByteArray readFile(const QString &name)
{
    QFile file(name);
    // An unopenable file gives an empty array, so a missing output compares unequal to "old".
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SketchCommand : public ::testing::Test
{
protected:
    void SetUp() override
    {
        zxf::TzxfOrder order;
        const zxf::FittingContext context = DemoCatalog::context();
        // Position numbers are the texts "001" and "002", which the tests select by.
        const std::pair<const char *, DemoPosition> positions[] = {{"001", DemoPosition::tiltAndTurn()},
                                                                   {"002", DemoPosition::stulpPair()}};
        for (const auto &[number, demo] : positions) {
            zxf::TzxfConstruction *position = order.AddPosition();
            position->PosNo = QString::fromLatin1(number);
            demo.applyTo(*position, context);
        }
        order.WriteFile(orderFile());
    }

    QString orderFile() const { return m_dir.filePath(QStringLiteral("order.zfo370")); }
    QString temp(const QString &name) const { return m_dir.filePath(name); }

    CliRun sketch(QStringList args) const
    {
        QProcess process;
        process.start(QStringLiteral(ZXF_CLI_PATH), QStringList{QStringLiteral("sketch")} + args);
        // A 60-second limit. On timeout the failure is recorded, but the exit status and error
        // output are still read.
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardError())};
    }

private:
    // The directory and everything in it are removed with the fixture.
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(SketchCommand, WritesThePositionAsPngSvgOrPdf)
{
    const CliRun png =
        sketch({orderFile(), QStringLiteral("002"), QStringLiteral("-o"), temp(QStringLiteral("a.png"))});
    ASSERT_EQ(png.exitCode, 0) << png.err.toStdString();
    const QImage image(temp(QStringLiteral("a.png")));
    // Without --size the PNG is 800 by 600, on white, with the outline drawn black 10 pixels in
    // from the edge.
    EXPECT_EQ(image.size(), QSize(800, 600));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(300, 10), qRgb(0, 0, 0)) << "the top of the outline, 10 pixels from the edge";

    // "#1" selects a position by its place instead of its number, and the upper-case ".SVG"
    // extension is still accepted.
    const CliRun svg = sketch({orderFile(), QStringLiteral("#1"), QStringLiteral("-o"), temp(QStringLiteral("a.SVG")),
                               QStringLiteral("--size"), QStringLiteral("640x480")});
    ASSERT_EQ(svg.exitCode, 0) << svg.err.toStdString();
    const QByteArray svgText = readFile(temp(QStringLiteral("a.SVG")));
    EXPECT_TRUE(svgText.contains("<svg")) << svgText.left(200).toStdString();
    EXPECT_TRUE(svgText.contains("viewBox=\"0 0 640 480\""));
    EXPECT_TRUE(svgText.contains(">1400<")) << "the height's label";

    const CliRun pdf = sketch({orderFile(), QStringLiteral("001"), QStringLiteral("-o"), temp(QStringLiteral("a.pdf")),
                               QStringLiteral("--size"), QStringLiteral("960x480")});
    ASSERT_EQ(pdf.exitCode, 0) << pdf.err.toStdString();
    const QByteArray pdfData = readFile(temp(QStringLiteral("a.pdf")));
    EXPECT_TRUE(pdfData.startsWith("%PDF"));
    static const QRegularExpression mediaBox(QStringLiteral("/MediaBox \\[0 0 720(\\.0+)? 360(\\.0+)?\\]"));
    // 960 by 480 pixels at 96 per inch is 10 by 5 inches, which is 720 by 360 points in the page
    // box.
    EXPECT_TRUE(mediaBox.match(QString::fromLatin1(pdfData)).hasMatch()) << "960 x 480 pixels at 96 to the inch";
}

TEST_F(SketchCommand, RefusesBadRequestsWithoutTouchingTheOutput)
{
    struct Case
    {
        QStringList args; // after the order file
        int exitCode;
        const char *message;
    };
    const QString out = temp(QStringLiteral("old.png"));
    // Exit code 1 means the request could not be met, and 2 means the arguments were wrong. "1"
    // does not find "001", so numbers are matched exactly as written.
    const Case cases[] = {
        {{QStringLiteral("003"), QStringLiteral("-o"), out}, 1, "no position \"003\" (its positions: 001, 002)"},
        {{QStringLiteral("#3"), QStringLiteral("-o"), out}, 1, "no position \"#3\""},
        {{QStringLiteral("1"), QStringLiteral("-o"), out}, 1, "no position \"1\""},
        {{QStringLiteral("001"), QStringLiteral("-o"), temp(QStringLiteral("a.gif"))}, 2, ".png, .svg or .pdf"},
        {{QStringLiteral("001"), QStringLiteral("-o"), out, QStringLiteral("--size"), QStringLiteral("0x600")},
         2,
         "--size takes"},
        {{QStringLiteral("001"), QStringLiteral("-o"), out, QStringLiteral("--size"), QStringLiteral("800")},
         2,
         "--size takes"},
        {{QStringLiteral("001"), QStringLiteral("-o"), out, QStringLiteral("--dpi"), QStringLiteral("300")},
         2,
         "unknown option --dpi"},
        {{QStringLiteral("001"), QStringLiteral("-o")}, 2, "needs a value"},
        {{QStringLiteral("001")}, 2, "Usage: zorvex-cli sketch"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        // "old" is rewritten before each case, so any run that wrote the output would show up.
        QFile old(out);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        const CliRun run = sketch(QStringList{orderFile()} + c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
        EXPECT_EQ(readFile(out), "old");
    }
    const CliRun missing =
        sketch({temp(QStringLiteral("none.zfo370")), QStringLiteral("001"), QStringLiteral("-o"), out});
    // A missing order file also exits with 1, and its name appears in the message.
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("none.zfo370"))) << missing.err.toStdString();
}
