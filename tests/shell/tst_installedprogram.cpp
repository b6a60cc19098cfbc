#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <filesystem>
#include <memory>

// The program installed as a package installs it (cmake --install into a
// temporary DESTDIR, prefix /usr) and started from there with nothing of the
// build tree: every library it maps, its helper programs and its translations
// come from the installed folder; its desktop entry and AppStream description
// pass Debian's validators and claim no file type; the package's version is the
// program's.
class TestInstalledProgram : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void layout();
    void startsFromItsFolderAlone();
    void desktopEntryAndMetadataValidate_data();
    void desktopEntryAndMetadataValidate();
    void neverTheDesktopsOpener_data();
    void neverTheDesktopsOpener();
    void iconsInEveryHicolorSize();
    void oneVersion();

private:
    QString root() const { return m_root->path() + "/root"; }
    QString folder() const { return root() + "/usr/" VELMO_INSTALL_DIR; }
    QProcessEnvironment environment() const;
    static QString run(const QString &szProgram, const QStringList &stArguments, int *lpExit = nullptr);
    std::unique_ptr<QTemporaryDir> m_root;
};

namespace {
// What a link says, as it says it (QFileInfo gives it made absolute).
QString linkText(const QString &szLink)
{
    std::error_code stError;
    return QString::fromStdString(std::filesystem::read_symlink(QFile::encodeName(szLink).toStdString(), stError).string());
}

const QStringList kPrograms{"Velmo", "TarvSetupLoading", "TarvRightMenu", "TarvUp"};
const QString kBuildDir = QStringLiteral(VELMO_BUILD_DIR);
} // namespace

QString TestInstalledProgram::run(const QString &szProgram, const QStringList &stArguments, int *lpExit)
{
    QProcess stRun;
    stRun.setProcessChannelMode(QProcess::MergedChannels);
    stRun.start(szProgram, stArguments);
    if (!stRun.waitForFinished(120000))
        return QStringLiteral("%1 did not end").arg(szProgram);
    if (lpExit)
        *lpExit = stRun.exitStatus() == QProcess::NormalExit ? stRun.exitCode() : -1;
    return QString::fromUtf8(stRun.readAll());
}

void TestInstalledProgram::initTestCase()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    QProcess stInstall;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DESTDIR", root());
    stInstall.setProcessEnvironment(env);
    stInstall.setProcessChannelMode(QProcess::MergedChannels);
    stInstall.start(VELMO_CMAKE, {"--install", kBuildDir, "--prefix", "/usr"});
    QVERIFY(stInstall.waitForFinished(120000));
    QVERIFY2(stInstall.exitCode() == 0, stInstall.readAll().constData());
}

void TestInstalledProgram::cleanupTestCase()
{
    m_root.reset();
}

QProcessEnvironment TestInstalledProgram::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString szHome = m_root->path() + "/home";
    env.insert("HOME", szHome);
    env.insert("XDG_RUNTIME_DIR", szHome + "/runtime");
    env.insert("XDG_DATA_HOME", szHome + "/data");
    env.insert("XDG_CONFIG_HOME", szHome + "/config");
    env.insert("XDG_CACHE_HOME", szHome + "/cache");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("LD_LIBRARY_PATH");
    // Nothing of the build is preloaded. The sanitizer run preloads the
    // system's GL driver into every test (scripts/sanitize.sh), and the
    // program needs it as much: Qt unloads the driver at exit otherwise, and
    // the leak checker takes what the driver's own globals held for the
    // program's leaks.
    if (env.value("LD_PRELOAD").contains(kBuildDir))
        env.remove("LD_PRELOAD");
    return env;
}

// The command is a link into the private folder; every program and library
// there finds the others beside itself and names no folder of the build.
void TestInstalledProgram::layout()
{
    QCOMPARE(QFileInfo(root() + "/usr/bin/velmo").symLinkTarget(), folder() + "/Velmo");
    QVERIFY(!linkText(root() + "/usr/bin/velmo").isEmpty());
    QVERIFY(QDir::isRelativePath(linkText(root() + "/usr/bin/velmo")));
    QStringList stElves;
    for (const QString &szProgram : kPrograms)
        stElves << folder() + "/" + szProgram;
    const QStringList stLibraries = QDir(folder()).entryList({"libvelmo_*"}, QDir::Files | QDir::System);
    // Versioned as the program is, and only the versioned name.
    QVERIFY2(stLibraries.size() >= 5, qPrintable(stLibraries.join(", ")));
    for (const QString &szLibrary : stLibraries) {
        QVERIFY2(szLibrary.endsWith(".so." VELMO_VERSION), qPrintable(szLibrary));
        stElves << folder() + "/" + szLibrary;
    }
    for (const QString &szElf : stElves) {
        const QString szDynamic = run("readelf", {"-d", "-W", szElf});
        QVERIFY2(szDynamic.contains("Library runpath: [$ORIGIN]"), qPrintable(szElf + "\n" + szDynamic));
        QVERIFY2(!szDynamic.contains(kBuildDir), qPrintable(szElf));
        // Each library of the program's own it needs is there.
        static const QRegularExpression kNeeded(QStringLiteral("Shared library: \\[(libvelmo_[^\\]]+)\\]"));
        for (auto it = kNeeded.globalMatch(szDynamic); it.hasNext();) {
            const QString szNeeded = it.next().captured(1);
            QVERIFY2(QFileInfo::exists(folder() + "/" + szNeeded), qPrintable(szElf + " needs " + szNeeded));
        }
    }
    // The program's catalogues are files; Qt's own are links into Debian's
    // qttranslations, resolved from the installed place.
    for (const QString &szName : QStringList{"app_zh_CN.qm", "widgets.qm"})
        QVERIFY2(QFileInfo(folder() + "/translations/" + szName).isFile(), qPrintable(szName));
    const QString szQt = linkText(folder() + "/translations/qt_zh_CN.qm");
    QVERIFY(QDir::isRelativePath(szQt));
    const QString szInstalledFolder = "/usr/" VELMO_INSTALL_DIR "/translations";
    QVERIFY2(QFileInfo::exists(QDir::cleanPath(szInstalledFolder + "/" + szQt)), qPrintable(szQt));
}

// Started through the command in the bin folder, with no library path: the
// program maps its libraries and catalogues from the installed folder and
// nothing of the build; with its catalogue it writes the file managers'
// entries in Chinese, and they start the installed right-menu starter, which
// finds the program beside it and hands the selection over. The
// context-menu switch, turned off, takes the entries away at the next start.
void TestInstalledProgram::startsFromItsFolderAlone()
{
    const QString szHome = m_root->path() + "/home";
    QVERIFY(QDir().mkpath(szHome + "/runtime"));
    QVERIFY(QFile::setPermissions(szHome + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QProcess stProgram;
    stProgram.setProcessEnvironment(environment());
    stProgram.setProcessChannelMode(QProcess::ForwardedChannels);
    stProgram.start(root() + "/usr/bin/velmo", QStringList());
    QVERIFY(stProgram.waitForStarted());
    const QString szAction = szHome + "/data/nemo/actions/velmo-02.nemo_action";
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(szAction), 120000);
    // The hand-over is published once the window is built.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(szHome + "/runtime/Velmo.handover"), 120000);

    QFile stMaps(QStringLiteral("/proc/%1/maps").arg(stProgram.processId()));
    QVERIFY(stMaps.open(QIODevice::ReadOnly));
    QStringList stMapped;
    for (const QByteArray &szLine : stMaps.readAll().split('\n')) {
        const int nPath = szLine.indexOf('/');
        if (nPath > 0)
            stMapped << QString::fromUtf8(szLine.mid(nPath));
    }
    stMapped.removeDuplicates();
    int nOwnLibraries = 0;
    for (const QString &szPath : stMapped) {
        QVERIFY2(!szPath.startsWith(kBuildDir + "/"), qPrintable(szPath));
        if (szPath.contains("/libvelmo_")) {
            QVERIFY2(szPath.startsWith(folder() + "/"), qPrintable(szPath));
            ++nOwnLibraries;
        }
    }
    QVERIFY(nOwnLibraries >= 5);
    QVERIFY2(stMapped.contains(folder() + "/Velmo"), qPrintable(stMapped.join("\n")));
    QVERIFY2(stMapped.contains(folder() + "/translations/app_zh_CN.qm"), qPrintable(stMapped.join("\n")));

    QFile stEntry(szAction);
    QVERIFY(stEntry.open(QIODevice::ReadOnly));
    const QString szEntry = QString::fromUtf8(stEntry.readAll());
    QVERIFY2(szEntry.contains("\nName=Velmo：文件夹重命名\n"), qPrintable(szEntry));
    QVERIFY2(szEntry.contains("'" + folder() + "/TarvRightMenu' --no-wait 8 %F"), qPrintable(szEntry));

    int nExit = -1;
    QProcess stStarter;
    stStarter.setProcessEnvironment(environment());
    stStarter.setProcessChannelMode(QProcess::ForwardedChannels);
    stStarter.start(folder() + "/TarvRightMenu", {"8", szHome});
    QVERIFY(stStarter.waitForFinished(60000));
    nExit = stStarter.exitCode();
    QCOMPARE(nExit, 1); // handed over to the running program
    QTRY_VERIFY_WITH_TIMEOUT(QDir(szHome + "/data/TolvaneOne/temp").isEmpty(), 30000);

    stProgram.terminate();
    QVERIFY(stProgram.waitForFinished(60000));
    // A quit it was asked for; under a sanitizer, also a run it found nothing in.
    QCOMPARE(stProgram.exitStatus(), QProcess::NormalExit);
    QCOMPARE(stProgram.exitCode(), 0);
    QSettings stSettings(szHome + "/data/TolvaneOne/custom.ini", QSettings::IniFormat);
    stSettings.setValue("contextmenuitem", 0);
    stSettings.sync();
    stProgram.start(root() + "/usr/bin/velmo", QStringList());
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(szAction), 120000);
    QVERIFY(QFileInfo::exists(szHome + "/data/TolvaneOne/hide_context_menu"));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(szHome + "/runtime/Velmo.handover"), 120000);
    stProgram.terminate();
    QVERIFY(stProgram.waitForFinished(60000));
    QCOMPARE(stProgram.exitStatus(), QProcess::NormalExit);
    QCOMPARE(stProgram.exitCode(), 0);
}

void TestInstalledProgram::desktopEntryAndMetadataValidate_data()
{
    QTest::addColumn<QString>("validator");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("desktop entry") << "desktop-file-validate"
                                   << QStringList{"usr/share/applications/com.tolvane.velmo.desktop"};
    QTest::newRow("AppStream") << "appstreamcli"
                               << QStringList{"validate", "--no-net", "--pedantic",
                                              "usr/share/metainfo/com.tolvane.velmo.metainfo.xml"};
}

void TestInstalledProgram::desktopEntryAndMetadataValidate()
{
    QFETCH(QString, validator);
    QFETCH(QStringList, arguments);
    arguments.last() = root() + "/" + arguments.last();
    int nExit = -1;
    const QString szOutput = run(validator, arguments, &nExit);
    QVERIFY2(nExit == 0, qPrintable(szOutput));
    // desktop-file-validate passes hints with its exit code 0; none are wanted.
    QVERIFY2(!szOutput.contains("error") && !szOutput.contains("warning") && !szOutput.contains("hint"),
             qPrintable(szOutput));
    if (validator == "desktop-file-validate") {
        QFile stEntry(arguments.last());
        QVERIFY(stEntry.open(QIODevice::ReadOnly));
        const QByteArray szEntry = stEntry.readAll();
        QVERIFY(szEntry.contains("\nName=Velmo文件批量重命名\n"));
        QVERIFY(szEntry.contains("\nExec=velmo %F\n"));
        QVERIFY(QFileInfo(root() + "/usr/bin/velmo").isExecutable());
        // Started on files and folders by the menu entry and the context-menu
        // commands, never as the desktop's opener of them.
        QVERIFY2(!szEntry.contains("\nMimeType="), szEntry.constData());
    }
}

void TestInstalledProgram::neverTheDesktopsOpener_data()
{
    QTest::addColumn<QString>("desktop");
    QTest::newRow("no desktop") << QString();
    QTest::newRow("GNOME") << "GNOME";
    QTest::newRow("KDE") << "KDE";
    QTest::newRow("Xfce") << "XFCE";
}

// Installed beside a file manager, the program is never the one the desktop
// opens folders or files of any type with: asked as xdg-open asks, with the
// prefix's share the first data folder (its cache made as the package's trigger
// makes it) and a bare home and configuration, xdg-mime names the file manager
// for folders and never the program.
void TestInstalledProgram::neverTheDesktopsOpener()
{
    QFETCH(QString, desktop);
    const QString szBare = m_root->path() + "/bare";
    const QString szManager = szBare + "/share/applications/org.example.Files.desktop";
    QVERIFY(QDir().mkpath(QFileInfo(szManager).absolutePath()));
    QFile stManager(szManager);
    QVERIFY(stManager.open(QIODevice::WriteOnly));
    stManager.write("[Desktop Entry]\nType=Application\nName=Files\nExec=true %U\nMimeType=inode/directory;\n");
    stManager.close();
    for (const QString &szFolder : {root() + "/usr/share/applications", QFileInfo(szManager).absolutePath()}) {
        int nExit = -1;
        const QString szOutput = run("update-desktop-database", {szFolder}, &nExit);
        QVERIFY2(nExit == 0, qPrintable(szOutput));
    }
    QProcessEnvironment env;
    env.insert("PATH", QProcessEnvironment::systemEnvironment().value("PATH"));
    env.insert("HOME", szBare + "/home");
    env.insert("XDG_DATA_HOME", szBare + "/home/data");
    env.insert("XDG_CONFIG_HOME", szBare + "/home/config");
    env.insert("XDG_CONFIG_DIRS", szBare + "/config");
    env.insert("XDG_DATA_DIRS", root() + "/usr/share:" + szBare + "/share");
    if (!desktop.isEmpty())
        env.insert("XDG_CURRENT_DESKTOP", desktop);
    QStringList stDefaults;
    for (const QString &szType : QStringList{"inode/directory", "application/octet-stream"}) {
        QProcess stQuery;
        stQuery.setProcessEnvironment(env);
        stQuery.start("xdg-mime", {"query", "default", szType});
        QVERIFY2(stQuery.waitForFinished(60000), "xdg-mime (xdg-utils) did not run");
        QVERIFY2(stQuery.exitCode() == 0, stQuery.readAllStandardError().constData());
        stDefaults << QString::fromUtf8(stQuery.readAllStandardOutput()).trimmed();
    }
    QCOMPARE(stDefaults, QStringList({"org.example.Files.desktop", QString()}));
}

void TestInstalledProgram::iconsInEveryHicolorSize()
{
    for (int nSize : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString szIcon =
            QStringLiteral("%1/usr/share/icons/hicolor/%2x%2/apps/com.tolvane.velmo.png").arg(root()).arg(nSize);
        const QImage stIcon(szIcon);
        QVERIFY2(!stIcon.isNull(), qPrintable(szIcon));
        QCOMPARE(stIcon.size(), QSize(nSize, nSize));
    }
}

// project(VERSION) is the one place of the version: the program shows it, and
// the package's changelog and the AppStream release must say the same.
void TestInstalledProgram::oneVersion()
{
    QFile stChangelog(VELMO_SOURCE_DIR "/debian/changelog");
    QVERIFY(stChangelog.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(stChangelog.readLine()).section(' ', 1, 1), QStringLiteral("(" VELMO_VERSION ")"));
    QFile stMetainfo(root() + "/usr/share/metainfo/com.tolvane.velmo.metainfo.xml");
    QVERIFY(stMetainfo.open(QIODevice::ReadOnly));
    const QByteArray szMetainfo = stMetainfo.readAll();
    QVERIFY(szMetainfo.contains("<release version=\"" VELMO_VERSION "\""));
    // The release's date is the newest changelog entry's, in the AppStream
    // release and on the manual page alike.
    QString szDate;
    while (!stChangelog.atEnd() && szDate.isEmpty()) {
        const QString szLine = QString::fromUtf8(stChangelog.readLine()).trimmed();
        if (szLine.startsWith("-- "))
            szDate = QDateTime::fromString(szLine.section("  ", 1), Qt::RFC2822Date).toString("yyyy-MM-dd");
    }
    QVERIFY(!szDate.isEmpty());
    QVERIFY2(szMetainfo.contains(" date=\"" + szDate.toUtf8() + "\""), szMetainfo.constData());
    QFile stPage(root() + "/usr/share/man/man1/velmo.1");
    QVERIFY(stPage.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(stPage.readLine()).section('"', 1, 1), szDate);
}

QTEST_GUILESS_MAIN(TestInstalledProgram)
#include "tst_installedprogram.moc"
