// The settings an export keeps in the user store, the file name it proposes, and the export
// run with its overwrite question: what is stored and written for each answer.

#include "ExportFixture.h"

#include "config/InstallConfig.h"
#include "core/Error.h"
#include "core/UserStore.h"
#include "exports/ExportJob.h"
#include "exports/ExportSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zxf;
using namespace zxf::test;

namespace {

// The firm data load falls back on; the tests below show only the XML export taking the INN as its
// firm code.
const ExportSettings::FirmDefaults kFirm{QStringLiteral("ООО «Окна»"), QStringLiteral("7701234567")};

class ExportRunTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    UserStore store;
    ScriptedSink sink;
    // Declared after sink, so it is built after it and destroyed before it.
    SinkScope sinkScope{sink};

    void SetUp() override
    {
        // Each test starts from an empty store file, so values saved by earlier tests do not reach
        // loaded().
        QFile::remove(store.filePath());
        InstallConfigValues config;
        config.ExportDir = dir.filePath(QStringLiteral("export"));
        // Points the export folder into the temporary directory; proposedFileName results are
        // compared with paths under ExportDir().
        SetInstallConfig(config);
    }
    void TearDown() override { SetInstallConfig({}); }

    ExportRequest loaded(ExportKind kind) const
    {
        ExportRequest request;
        ExportSettings::load(kind, kFirm, request);
        return request;
    }
};

TEST_F(ExportRunTest, FirstExportEverProposesTheDefaults)
{
    const DateTime before = DateTime::now();
    // Default codes are "0000" for TBM and Vorne and the INN for XML; each name is "Z", the code
    // and the number in four digits, e.g. "Z" + "7701234567" + "0001" gives Z77012345670001.xml.
    for (const auto &[kind, firmId, file] :
         {std::tuple{ExportKind::Tbm, "0000", "Z00000001.txt"}, std::tuple{ExportKind::Vorne, "0000", "Z00000001.txt"},
          std::tuple{ExportKind::Xml, "7701234567", "Z77012345670001.xml"}}) {
        const ExportRequest request = loaded(kind);
        EXPECT_EQ(request.FirmID, QString::fromLatin1(firmId));
        EXPECT_EQ(request.FirmName, kFirm.FirmName);
        EXPECT_EQ(request.OrderNo, 1);
        // The proposed date is the time of loading, not a stored or fixed value.
        EXPECT_GE(request.OrderDate, before);
        EXPECT_EQ(ExportSettings::proposedFileName(kind, request.FirmID, request.OrderNo),
                  QDir(ExportDir()).filePath(QString::fromLatin1(file)));
    }
}

TEST_F(ExportRunTest, StoredValuesComeBackWithTheNextNumber)
{
    for (const ExportKind kind : {ExportKind::Tbm, ExportKind::Xml, ExportKind::Vorne}) {
        ExportRequest request = SampleRequest(QStringLiteral("/x/Z.txt"));
        request.FirmID = QStringLiteral("12");
        request.OrderNo = 344;
        // After saving number 344, load proposes 345 and returns the other saved fields unchanged.
        ExportSettings::save(kind, request);
        const ExportRequest next = loaded(kind);
        EXPECT_EQ(next.FirmID, QStringLiteral("12"));
        EXPECT_EQ(next.FirmName, request.FirmName);
        EXPECT_EQ(next.OrderNo, 345);
        EXPECT_EQ(next.OrderDate, request.OrderDate);
        // The chosen file name is stored with native separators.
        EXPECT_EQ(store.readString(ExportSettings::storeKey(kind), QStringLiteral("FileName")),
                  QDir::toNativeSeparators(QStringLiteral("/x/Z.txt")));
    }
    // Firm "12" and number 345 give "Z" + "12" + "0345", i.e. Z120345.txt.
    EXPECT_EQ(ExportSettings::proposedFileName(ExportKind::Tbm, QStringLiteral("12"), 345),
              QDir(ExportDir()).filePath(QStringLiteral("Z120345.txt")));
    // TBM and Vorne keep their numbers under their own keys below kZorvexUserKey, and an OrderNo
    // value also exists under kConfigListKey.
    EXPECT_TRUE(store.valueExists(kZorvexUserKey + QStringLiteral("\\TBM"), QStringLiteral("OrderNo")));
    EXPECT_TRUE(store.valueExists(kZorvexUserKey + QStringLiteral("\\VORNE"), QStringLiteral("OrderNo")));
    EXPECT_TRUE(store.valueExists(kConfigListKey, QStringLiteral("OrderNo")));
}

// An empty stored code or name: the XML export shows the firm's data, TBM and Vorne the empty text.
TEST_F(ExportRunTest, EmptyStoredFirmFallsBackOnTheFirmDataOnlyForXml)
{
    // Only the TBM and XML keys get the empty values; Vorne is not checked here.
    for (const ExportKind kind : {ExportKind::Tbm, ExportKind::Xml}) {
        store.writeString(ExportSettings::storeKey(kind), QStringLiteral("FirmID"), QString());
        store.writeString(ExportSettings::storeKey(kind), QStringLiteral("FirmName"), QString());
    }
    EXPECT_EQ(loaded(ExportKind::Xml).FirmID, kFirm.INN);
    EXPECT_EQ(loaded(ExportKind::Xml).FirmName, kFirm.FirmName);
    EXPECT_EQ(loaded(ExportKind::Tbm).FirmID, QString());
    EXPECT_EQ(loaded(ExportKind::Tbm).FirmName, QString());
}

TEST_F(ExportRunTest, UnreadableStoreKeepsWhatWasReadAndSaysSo)
{
    const QString key = ExportSettings::storeKey(ExportKind::Tbm);
    store.writeString(key, QStringLiteral("FirmID"), QStringLiteral("77"));
    // A value that is not a number makes load throw Error after FirmID has already been read.
    store.writeString(key, QStringLiteral("OrderNo"), QStringLiteral("not a number"));
    ExportRequest request;
    try {
        ExportSettings::load(ExportKind::Tbm, kFirm, request);
        FAIL() << "the wrong value type was read";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Ошибка загрузки параметров из системного реестра!\r\n(")));
    }
    EXPECT_EQ(request.FirmID, QStringLiteral("77"));
    // The firm code read before the failure stays in the request, and the number is 1.
    EXPECT_EQ(request.OrderNo, 1);
}

class ExportJobTest : public ExportRunTest
{
protected:
    // Rebuilt for each test; a test may replace it before calling run, as the failed-write test
    // does.
    std::unique_ptr<TzxfOrder> order = OrderOfLines(QStringLiteral("Кромка-2"), EdgeLines());

    ExportJob::Result run(ExportKind kind, const ExportRequest &request)
    {
        // A new job for each call, over the current order and the shared catalog and price list.
        return ExportJob(kind, ExportSubject(*order), ExportCatalog::catalog(), ExportCatalog::prices()).run(request);
    }
    bool numberStored(ExportKind kind) const
    {
        // A stored OrderNo under the kind's key shows that the job saved the request.
        return store.valueExists(ExportSettings::storeKey(kind), QStringLiteral("OrderNo"));
    }
};

// Declining to replace an existing file changes nothing: neither the file nor the stored number.
TEST_F(ExportJobTest, CancelAtTheOverwriteQuestionStoresAndWritesNothing)
{
    const QString file = dir.filePath(QStringLiteral("Z00001.txt"));
    {
        QFile existing(file);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("distributor's copy");
    }
    // The scripted answer to the overwrite question: this run declines it.
    sink.confirmations = {false};
    EXPECT_EQ(run(ExportKind::Tbm, SampleRequest(file)), ExportJob::Result::Declined);
    EXPECT_EQ(sink.texts(), QStringList{QStringLiteral("Файл [%1] уже существует!\r\nПереписать?")
                                            .arg(QDir::toNativeSeparators(file))});
    EXPECT_EQ(ReadBytes(file), QByteArray("distributor's copy"));
    EXPECT_FALSE(numberStored(ExportKind::Tbm));
    EXPECT_EQ(loaded(ExportKind::Tbm).OrderNo, 1);

    sink.confirmations = {true};
    EXPECT_EQ(run(ExportKind::Tbm, SampleRequest(file)), ExportJob::Result::Written);
    // The TBM output begins with a head line padded with spaces, unlike the previous content.
    EXPECT_TRUE(ReadBytes(file).startsWith("                    "));
    // Load returns the stored number plus one, so 346 shows the job saved the request's number
    // once the overwrite was confirmed.
    EXPECT_EQ(loaded(ExportKind::Tbm).OrderNo, 346);
}

TEST_F(ExportJobTest, NewFileIsWrittenWithoutAQuestion)
{
    // The folders do not exist yet; the run must create them and ask nothing.
    const QString file = dir.filePath(QStringLiteral("new/folder/Z.xml"));
    EXPECT_EQ(run(ExportKind::Xml, SampleRequest(file)), ExportJob::Result::Written);
    EXPECT_TRUE(sink.boxes.isEmpty());
    EXPECT_TRUE(ReadBytes(file).startsWith("<?xml version=\"1.0\"?><Order "));
}

TEST_F(ExportJobTest, FailedWriteIsShownAndLeavesNoFile)
{
    // An article missing from the catalog makes the Vorne write fail.
    order = OrderOfLines(QStringLiteral("1"), {MaterialLine(QStringLiteral("НЕТ-ТАКОГО"), 1)});
    const QString file = dir.filePath(QStringLiteral("Z00001.txt"));
    EXPECT_EQ(run(ExportKind::Vorne, SampleRequest(file)), ExportJob::Result::Failed);
    // Exactly one box, an error, whose text begins with the Vorne format's write error naming the
    // native path.
    ASSERT_EQ(sink.boxes.size(), 1);
    EXPECT_EQ(sink.boxes.at(0).kind, MessageSink::Kind::Error);
    EXPECT_TRUE(sink.boxes.at(0).text.startsWith(
        QStringLiteral("Ошибка записи данных в файл экспорта Ворне Бела %1!\r\n").arg(QDir::toNativeSeparators(file))));
    EXPECT_FALSE(QFileInfo::exists(file));
}

} // namespace
