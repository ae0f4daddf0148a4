// The XML export's upload against a real FTP server (pyftpdlib) that each test starts on
// 127.0.0.1 and stops: the file arrives whole under its name, and every failure is told in
// words with nothing left under the name the distributor picks up. The password shows in no
// message and no log line.

#include "ExportFixture.h"
#include "FtpServer.h"

#include "exports/FtpUpload.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zxf;
using namespace zxf::test;

namespace {

QStringList &logLines()
{
    // Function-local static shared by KeepLog and the fixture; SetUp clears it for each test.
    static QStringList lines;
    return lines;
}

// Installed as the Qt message handler so that every log line of a test can be scanned for the
// password.
void KeepLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    logLines() << message;
}

const QByteArray kContent = "<?xml version=\"1.0\"?><Order Type=\"XML Order File\" FileName=\"Z120345.xml\"/>";

class FtpUploadTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // Initialised after dir, which is declared first, so the temporary folder already exists.
    QString localFile = dir.filePath(QStringLiteral("Z120345.xml"));
    ScriptedSink sink;
    SinkScope sinkScope{sink};
    QtMessageHandler previousHandler = nullptr;

    void SetUp() override
    {
        QFile file(localFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kContent);
        logLines().clear();
        // The previous handler is kept so TearDown can restore it.
        previousHandler = qInstallMessageHandler(KeepLog);
    }
    void TearDown() override
    {
        qInstallMessageHandler(previousHandler);
        // After each test, every box text and every captured log line is checked for the password.
        for (const QString &text : sink.texts() + logLines())
            EXPECT_FALSE(text.contains(FtpServer::Password)) << "password shown: " << text.toStdString();
    }

    static FtpSettings settings(int port, const QString &folder = QStringLiteral("in"))
    {
        return {QStringLiteral("127.0.0.1"), port, FtpServer::User, FtpServer::Password, folder};
    }
    // With exactly one box its text, otherwise all texts joined with '|', so a wrong count still
    // shows what was said.
    QString onlyBox() const { return sink.boxes.size() == 1 ? sink.boxes.at(0).text : sink.texts().join('|'); }
    static QStringList remoteFiles(const FtpServer &server)
    {
        // Hidden files are listed too, so a leftover temporary file in the folder shows up.
        return QDir(server.home() + QStringLiteral("/in")).entryList(QDir::Files | QDir::Hidden);
    }
};

TEST_F(FtpUploadTest, FileArrivesWholeUnderItsName)
{
    // A relative name, one with slashes at both ends and one with a backslash must all land in
    // home/in.
    for (const QString &folder : {QStringLiteral("in"), QStringLiteral("/in/"), QStringLiteral("\\in")}) {
        QTemporaryDir work;
        FtpServer server(work.path(), FtpServer::Mode::Normal);
        // Boxes from the previous spelling are cleared so onlyBox sees only this upload.
        sink.boxes.clear();
        EXPECT_TRUE(UploadExportFile(FtpUploader(settings(server.port(), folder)), localFile));
        EXPECT_EQ(onlyBox(), QStringLiteral("Заявка сохранена на сервер FTP."));
        EXPECT_EQ(sink.boxes.at(0).kind, MessageSink::Kind::Info);
        EXPECT_EQ(remoteFiles(server), QStringList{QStringLiteral("Z120345.xml")}) << folder.toStdString();
        EXPECT_EQ(ReadBytes(server.home() + QStringLiteral("/in/Z120345.xml")), kContent);
    }
}

// A second upload of the same request replaces the file on the server.
TEST_F(FtpUploadTest, RepeatedUploadReplacesTheFile)
{
    FtpServer server(dir.filePath(QStringLiteral("server")), FtpServer::Mode::Normal);
    // An older file is placed under the same name in the server's folder before the upload.
    QFile old(server.home() + QStringLiteral("/in/Z120345.xml"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old request");
    old.close();
    EXPECT_TRUE(UploadExportFile(FtpUploader(settings(server.port())), localFile));
    EXPECT_EQ(ReadBytes(old.fileName()), kContent);
}

struct FailureCase
{
    const char *name;
    FtpServer::Mode mode;
    const char *password; // nullptr: the right one
    const char *folder;
    const char *reason;
};

class FtpFailureTest : public FtpUploadTest, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(FtpFailureTest, IsToldInWordsAndLeavesNoFileUnderItsName)
{
    const FailureCase &c = GetParam();
    FtpServer server(dir.filePath(QStringLiteral("server")), c.mode);
    FtpSettings ftp = settings(server.port(), QString::fromUtf8(c.folder));
    // Only a case with a password given replaces the right one.
    if (c.password)
        ftp.password = QString::fromUtf8(c.password);
    EXPECT_FALSE(UploadExportFile(FtpUploader(ftp), localFile));
    ASSERT_EQ(sink.boxes.size(), 1);
    EXPECT_EQ(sink.boxes.at(0).kind, MessageSink::Kind::Info);
    const QString text = sink.boxes.at(0).text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Неудачная попытка отправки файла на сервер. "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.reason))) << text.toStdString();
    // Only the final name is checked; the folder may hold other files after a failure.
    EXPECT_FALSE(remoteFiles(server).contains(QStringLiteral("Z120345.xml")));
}

INSTANTIATE_TEST_SUITE_P(
    Server, FtpFailureTest,
    ::testing::Values(
        FailureCase{"WrongPassword", FtpServer::Mode::Normal, "not-the-password", "in",
                    "отклонил учетную запись \"zorvex\" или пароль"},
        FailureCase{"MissingFolder", FtpServer::Mode::Normal, nullptr, "заявки/новые",
                    "нет удаленного каталога \"заявки/новые\""},
        FailureCase{"RenameRefused", FtpServer::Mode::NoRename, nullptr, "in",
                    "не дал переименовать \"Z120345.xml~\" в \"Z120345.xml\""},
        FailureCase{"ServerGoneMidTransfer", FtpServer::Mode::Drop, nullptr, "in", "прервана, файл не передан"}),
    [](const ::testing::TestParamInfo<FailureCase> &info) { return std::string(info.param.name); });

TEST_F(FtpUploadTest, UnreachableServerIsToldInWords)
{
    // No server listens on this port, so the connection itself fails.
    EXPECT_FALSE(UploadExportFile(FtpUploader(settings(ClosedPort())), localFile));
    EXPECT_TRUE(onlyBox().contains(QStringLiteral("Нет соединения с сервером FTP 127.0.0.1:"))) << onlyBox().toStdString();
}

// A host written "ftps://" never falls back on a plain session with a server without TLS.
TEST_F(FtpUploadTest, EncryptionAskedForIsNeverDroppedSilently)
{
    FtpServer server(dir.filePath(QStringLiteral("server")), FtpServer::Mode::Normal);
    FtpSettings ftp = settings(server.port());
    // The ftps scheme asks for TLS, which this server does not offer; the upload must stop and
    // send nothing.
    ftp.host = QStringLiteral("ftps://127.0.0.1");
    EXPECT_FALSE(UploadExportFile(FtpUploader(ftp), localFile));
    EXPECT_TRUE(onlyBox().contains(QStringLiteral("не поддерживает защищенное соединение"))) << onlyBox().toStdString();
    EXPECT_TRUE(remoteFiles(server).isEmpty());
}

} // namespace
