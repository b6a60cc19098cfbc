#include "support/HandOverSending.h"

#include <QLockFile>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

// The command's help and version: the built program answers them on its
// standard output and ends with 0, before anything of it starts. A running
// instance is played by this test (it holds the instance lock and publishes a
// receiver); the program starts with no display it could open a window on.
class TestCommandLineInfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void answeredAlone_data();
    void answeredAlone();
    void helpAgreesWithManualPage();

private:
    // The program's exit code (-1 when it crashed), what it wrote on its
    // standard output and on its error output.
    int run(const QStringList &stArguments, QByteArray &szOutput, QByteArray &szErrors);
    QStringList runtimeEntries() const;

    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<QLockFile> m_instanceLock;
    std::unique_ptr<CPathsReceiver> m_instance;
};

void TestCommandLineInfo::initTestCase()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    homeForStarts(m_home->path());
    m_instanceLock = lockAsTheRunningInstance(m_home->path());
    QVERIFY(m_instanceLock);
    m_instance = std::make_unique<CPathsReceiver>();
    QVERIFY(m_instance->start());
}

int TestCommandLineInfo::run(const QStringList &stArguments, QByteArray &szOutput, QByteArray &szErrors)
{
    QProcess stProgram;
    // A window, or the start-up animation's, would need the X server: without
    // one the program ends at once with an error instead of answering.
    QProcessEnvironment stEnvironment = QProcessEnvironment::systemEnvironment();
    stEnvironment.remove("DISPLAY");
    stEnvironment.remove("WAYLAND_DISPLAY");
    stEnvironment.insert("QT_QPA_PLATFORM", "xcb");
    stProgram.setProcessEnvironment(stEnvironment);
    stProgram.start(QStringLiteral(VELMO_BIN_DIR) + "/Velmo", stArguments);
    const int nExit = waitServing(stProgram);
    szOutput = stProgram.readAllStandardOutput();
    szErrors = stProgram.readAllStandardError();
    return nExit;
}

QStringList TestCommandLineInfo::runtimeEntries() const
{
    return QDir(m_home->path() + "/runtime").entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
}

void TestCommandLineInfo::answeredAlone_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("help");
    // A path beside the request would be handed to the running instance by
    // any other start.
    const QString szPath = QDir::tempPath();
    QTest::newRow("-h") << QStringList{"-h"} << true;
    QTest::newRow("--help") << QStringList{"--help"} << true;
    QTest::newRow("--version") << QStringList{"--version"} << false;
    QTest::newRow("help after a path") << QStringList{szPath, "--help"} << true;
    QTest::newRow("version before a path") << QStringList{"--version", szPath} << false;
    QTest::newRow("help before the version") << QStringList{"--version", "-h"} << true;
}

void TestCommandLineInfo::answeredAlone()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, help);
    const QStringList stRuntimeBefore = runtimeEntries();
    QByteArray szOutput, szErrors;
    QCOMPARE(run(arguments, szOutput, szErrors), 0);
    QVERIFY2(szErrors.isEmpty(), szErrors.constData());
    const QString szText = QString::fromUtf8(szOutput);
    if (help) {
        // In the program's language, from its catalogue.
        QVERIFY2(szText.startsWith(QString::fromUtf8("用法：velmo [路径]...\n")), qPrintable(szText));
        QVERIFY2(szText.contains("velmo -h | --help | --version\n"), qPrintable(szText));
        for (const char *szCode : {"\n  0  ", "\n  1  ", "\n  3  ", "\n  4  "})
            QVERIFY2(szText.contains(QLatin1String(szCode)), qPrintable(szText));
    } else {
        QCOMPARE(szText, QStringLiteral("velmo " VELMO_VERSION "\n"));
    }
    // Nothing went to the running instance, and nothing was made for a start:
    // no start-up animation's pipe, no socket, no lock.
    QCoreApplication::processEvents();
    QCOMPARE(m_instance->opened.size(), 0);
    QCOMPARE(runtimeEntries(), stRuntimeBefore);
}

// The manual page names the options and the exit codes the help gives, and no others.
void TestCommandLineInfo::helpAgreesWithManualPage()
{
    QByteArray szOutput, szErrors;
    QCOMPARE(run({"--help"}, szOutput, szErrors), 0);
    const QString szHelp = QString::fromUtf8(szOutput);
    QFile stPage(VELMO_SOURCE_DIR "/packaging/velmo.1");
    QVERIFY(stPage.open(QIODevice::ReadOnly));
    const QString szPage = QString::fromUtf8(stPage.readAll());
    const auto section = [&szPage](const QString &szName) {
        const int nStart = szPage.indexOf("\n.SH " + szName + "\n");
        const int nEnd = szPage.indexOf("\n.SH ", nStart + 1);
        return nStart < 0 ? QString() : szPage.mid(nStart, nEnd < 0 ? -1 : nEnd - nStart);
    };

    QStringList stHelpCodes, stPageCodes, stHelpOptions, stPageOptions;
    static const QRegularExpression kHelpCode(QStringLiteral("\n  ([0-9]+)  "));
    for (auto it = kHelpCode.globalMatch(szHelp); it.hasNext();)
        stHelpCodes << it.next().captured(1);
    static const QRegularExpression kPageCode(QStringLiteral("\n\\.TP\n\\.B ([0-9]+)\n"));
    for (auto it = kPageCode.globalMatch(section("EXIT STATUS")); it.hasNext();)
        stPageCodes << it.next().captured(1);
    QVERIFY(!stHelpCodes.isEmpty());
    QCOMPARE(stPageCodes, stHelpCodes);

    static const QRegularExpression kHelpOption(QStringLiteral("\n  [ ]*(-[-a-z]+)(?:, (--[a-z]+))?  "));
    for (auto it = kHelpOption.globalMatch(szHelp); it.hasNext();) {
        const QRegularExpressionMatch stMatch = it.next();
        stHelpOptions << stMatch.captured(1);
        if (!stMatch.captured(2).isEmpty())
            stHelpOptions << stMatch.captured(2);
    }
    // Written in roff: "\-\-help".
    static const QRegularExpression kPageOption(QStringLiteral("\n\\.B[R]? (\\\\-[-\\\\a-z]+)(?: \", \" (\\\\-[-\\\\a-z]+))?"));
    for (auto it = kPageOption.globalMatch(section("OPTIONS")); it.hasNext();) {
        const QRegularExpressionMatch stMatch = it.next();
        for (int i = 1; i <= 2; ++i) {
            if (!stMatch.captured(i).isEmpty())
                stPageOptions << QString(stMatch.captured(i)).remove('\\');
        }
    }
    QCOMPARE(stPageOptions, QStringList({"-h", "--help", "--version"}));
    QCOMPARE(stHelpOptions, stPageOptions);
}

QTEST_GUILESS_MAIN(TestCommandLineInfo)
#include "tst_commandlineinfo.moc"
