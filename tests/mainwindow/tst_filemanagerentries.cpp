#include "FileManagerEntries.h"
#include "ThunarActions.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

// The context-menu entries of Nautilus, Dolphin, Thunar and Nemo in the user's
// own XDG folders: written while the switch is on, gone when it is off, each
// starting the right-menu starter with the command and every selected path as
// the file manager would run it, and never a change to the user's own entries.
class TestFileManagerEntries : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void entriesFollowTheSwitch();
    void eachManagerStartsTheStarter_data();
    void eachManagerStartsTheStarter();
    void menusInTheProgramsOrder();
    void earlierVersionsEntriesReplaced();
    void switchedOffLeavesNothingOfItsOwn_data();
    void switchedOffLeavesNothingOfItsOwn();
    void usersThunarActionsStayByteForByte_data();
    void usersThunarActionsStayByteForByte();
    void newThunarFileKeepsTheSystemDefaults();
    void usersOwnEntriesAreNeverTouched();
    void noStarterNoEntries();

private:
    QString dataPath(const QString &szRelative) const { return m_home->path() + "/data/" + szRelative; }
    QString ucaPath() const { return m_home->path() + "/config/Thunar/uca.xml"; }
    QString marker() const { return m_home->path() + "/data/TolvaneOne/hide_context_menu"; }
    // The files in the file managers' folders, sorted.
    QStringList ownFiles() const;
    // What the switch turned on leaves there, with stOthers, sorted.
    static QStringList entriesWith(const QStringList &stOthers = {});
    // The Nemo action and the Dolphin action of a command, named by its place in the menu.
    static QString nemoFile(int nCommand);
    static QString dolphinAction(int nCommand);
    QStringList startedWith() const;
    static QByteArray read(const QString &szPath);
    static void write(const QString &szPath, const QByteArray &szContent);
    std::unique_ptr<QTemporaryDir> m_home;
    QString m_starter;
};

namespace {

// The starter stands in a folder whose name needs quoting in every syntax; it
// writes the arguments it was given, one per line, beside itself.
const char kStarterFolder[] = "my \"tools\" it's $HOME";
const char kStarterScript[] = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args.new\"\n"
                              "mv \"$(dirname \"$0\")/args.new\" \"$(dirname \"$0\")/args.txt\"\n";

QString keyFileUnescaped(const QString &szValue)
{
    QString szText;
    for (int i = 0; i < szValue.size(); ++i) {
        if (szValue.at(i) == QLatin1Char('\\') && i + 1 < szValue.size()) {
            const QChar c = szValue.at(++i);
            szText += c == QLatin1Char('n') ? QChar('\n') : c == QLatin1Char('s') ? QChar(' ') : c;
        } else {
            szText += szValue.at(i);
        }
    }
    return szText;
}

// The value of szKey in section szSection of a key file, unescaped.
QString keyFileValue(const QByteArray &szFile, const QString &szSection, const QString &szKey)
{
    bool blIn = false;
    for (const QString &szLine : QString::fromUtf8(szFile).split(QLatin1Char('\n'))) {
        if (szLine.startsWith(QLatin1Char('[')))
            blIn = szLine == QLatin1Char('[') + szSection + QLatin1Char(']');
        else if (blIn && szLine.startsWith(szKey + QLatin1Char('=')))
            return keyFileUnescaped(szLine.mid(szKey.size() + 1));
    }
    return QString();
}

QString thunarCommand(const QByteArray &szFile, const QString &szId)
{
    QXmlStreamReader stXml(szFile);
    QString szId2, szCommand;
    while (!stXml.atEnd()) {
        stXml.readNext();
        if (stXml.isStartElement() && stXml.name() == QLatin1String("unique-id"))
            szId2 = stXml.readElementText();
        else if (stXml.isStartElement() && stXml.name() == QLatin1String("command"))
            szCommand = stXml.readElementText();
        else if (stXml.isEndElement() && stXml.name() == QLatin1String("action") && szId2 == szId)
            return szCommand;
    }
    return QString();
}

QString singleQuoted(const QString &szText)
{
    QString szQuoted = szText;
    return QLatin1Char('\'') + szQuoted.replace(QLatin1Char('\''), QLatin1String("'\\''")) + QLatin1Char('\'');
}

// A stand-in for Nautilus' python bindings: menu items that record their
// handlers, and a driver that asks the extension for the items of the given
// paths, prints their labels and activates one command.
const char kFakeGi[] = R"(
def require_version(name, version):
    pass
)";
const char kFakeRepository[] = R"(
class GObject:
    class GObject:
        pass

class _Item:
    def __init__(self, name, label, icon=None):
        self.name, self.label, self.handlers, self.submenu = name, label, [], None
    def set_submenu(self, menu):
        self.submenu = menu
    def connect(self, signal, handler, *args):
        self.handlers.append((handler, args))
    def activate(self):
        for handler, args in self.handlers:
            handler(self, *args)

class _Menu:
    def __init__(self):
        self.items = []
    def append_item(self, item):
        self.items.append(item)

class Nautilus:
    MenuItem = _Item
    Menu = _Menu
    class MenuProvider:
        pass
)";
const char kDriver[] = R"(
import importlib.util, sys
spec = importlib.util.spec_from_file_location('extension', sys.argv[1])
extension = importlib.util.module_from_spec(spec)
spec.loader.exec_module(extension)
class File:
    def __init__(self, path):
        self.path = path
    def get_location(self):
        return self
    def get_path(self):
        return self.path
items = extension.VelmoContextMenu().get_file_items([File(p) for p in sys.argv[3:]])
if not items:
    print('none')
    sys.exit(0)
top = items[0]
print(top.label)
for item in top.submenu.items:
    print(item.label)
    if item.name.endswith('::' + sys.argv[2]):
        item.activate()
)";

} // namespace

void TestFileManagerEntries::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    // The program's private folder, where the switch's marker goes, as at any start.
    QVERIFY(QDir().mkpath(QFileInfo(marker()).absolutePath()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home->path() + "/data"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home->path() + "/config"));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_home->path() + "/system"));
    const QString szFolder = m_home->path() + QLatin1Char('/') + QString::fromUtf8(kStarterFolder);
    QVERIFY(QDir().mkpath(szFolder));
    m_starter = szFolder + "/TarvRightMenu";
    write(m_starter, kStarterScript);
    QVERIFY(QFile::setPermissions(m_starter, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

void TestFileManagerEntries::cleanup()
{
    m_home.reset();
}

QByteArray TestFileManagerEntries::read(const QString &szPath)
{
    QFile stFile(szPath);
    return stFile.open(QIODevice::ReadOnly) ? stFile.readAll() : QByteArray();
}

void TestFileManagerEntries::write(const QString &szPath, const QByteArray &szContent)
{
    QDir().mkpath(QFileInfo(szPath).absolutePath());
    QFile stFile(szPath);
    QVERIFY(stFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(stFile.write(szContent), qint64(szContent.size()));
}

QStringList TestFileManagerEntries::ownFiles() const
{
    QStringList stFound;
    for (const QString &szFolder : QStringList{"nautilus-python/extensions", "kio/servicemenus", "nemo/actions"}) {
        for (const QString &szName : QDir(dataPath(szFolder)).entryList(QDir::Files | QDir::Hidden | QDir::System))
            stFound << szFolder + QLatin1Char('/') + szName;
    }
    stFound.sort();
    return stFound;
}

QStringList TestFileManagerEntries::entriesWith(const QStringList &stOthers)
{
    QStringList stFiles{"nautilus-python/extensions/velmo_context_menu.py", "kio/servicemenus/com.tolvane.velmo.desktop"};
    stFiles << stOthers;
    for (int nPlace = 1; nPlace <= 7; ++nPlace)
        stFiles << QStringLiteral("nemo/actions/velmo-0%1.nemo_action").arg(nPlace);
    stFiles.sort();
    return stFiles;
}

namespace {
// A command's place in the menu, two digits wide.
QString menuPlace(int nCommand)
{
    const QList<CContextMenuCommand> stCommands = contextMenuCommands();
    for (int i = 0; i < stCommands.size(); ++i) {
        if (stCommands.at(i).nCommand == nCommand)
            return QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
    }
    return QStringLiteral("none");
}
} // namespace

QString TestFileManagerEntries::nemoFile(int nCommand)
{
    return QStringLiteral("nemo/actions/velmo-%1.nemo_action").arg(menuPlace(nCommand));
}

QString TestFileManagerEntries::dolphinAction(int nCommand)
{
    return QStringLiteral("Desktop Action velmo") + menuPlace(nCommand);
}

QStringList TestFileManagerEntries::startedWith() const
{
    QString szArgs = QString::fromUtf8(read(QFileInfo(m_starter).absolutePath() + "/args.txt"));
    szArgs.chop(1);
    return szArgs.split(QLatin1Char('\n'));
}

void TestFileManagerEntries::entriesFollowTheSwitch()
{
    QCOMPARE(syncFileManagerEntries(m_starter, marker(), true), 0);
    QCOMPARE(ownFiles(), entriesWith());
    // A service menu in the user's folder is read only while it is executable.
    QVERIFY(QFileInfo(dataPath("kio/servicemenus/com.tolvane.velmo.desktop")).isExecutable());
    QCOMPARE(thunarActionIds(QString::fromUtf8(read(ucaPath()))),
             QStringList({"velmo-1", "velmo-8", "velmo-2", "velmo-16", "velmo-4", "velmo-32", "velmo-64"}));
    // Chinese labels, as the catalogue gives them when loaded; the keys here.
    QVERIFY(read(dataPath(nemoFile(1))).contains("Name=Velmo: Rename files\n"));

    // On again: nothing doubles, nothing is rewritten.
    const QDateTime dtWritten = QFileInfo(ucaPath()).lastModified();
    QCOMPARE(syncFileManagerEntries(m_starter, marker(), true), 0);
    QCOMPARE(thunarActionIds(QString::fromUtf8(read(ucaPath()))).size(), 7);
    QCOMPARE(QFileInfo(ucaPath()).lastModified(), dtWritten);

    QCOMPARE(syncFileManagerEntries(m_starter, marker(), false), 0);
    QVERIFY2(ownFiles().isEmpty(), qPrintable(ownFiles().join(", ")));
    QVERIFY(thunarActionIds(QString::fromUtf8(read(ucaPath()))).isEmpty());
    // Off again: nothing there, nothing fails.
    QCOMPARE(syncFileManagerEntries(m_starter, marker(), false), 0);
}

void TestFileManagerEntries::eachManagerStartsTheStarter_data()
{
    QTest::addColumn<QString>("manager");
    QTest::addColumn<int>("command");
    QTest::newRow("Thunar, rename files") << "thunar" << 1;
    QTest::newRow("Dolphin, rename folders") << "dolphin" << 8;
    QTest::newRow("Nemo, folder times") << "nemo" << 16;
    QTest::newRow("Nautilus, extract file names") << "nautilus" << 4;
    QTest::newRow("Nautilus, common settings") << "nautilus" << 64;
}

// Each entry's command as its manager runs it: the selection put in for %F as
// the manager quotes it (Thunar single quotes, Nemo double quotes as its
// action asks, Dolphin separate arguments), the line split as a shell does.
void TestFileManagerEntries::eachManagerStartsTheStarter()
{
    QFETCH(QString, manager);
    QFETCH(int, command);
    QCOMPARE(syncFileManagerEntries(m_starter, marker(), true), 0);
    const QStringList stSelection{m_home->path() + "/a b.txt", m_home->path() + "/it's here"};
    QProcess stRun;
    if (manager == "nautilus") {
        const QString szFake = m_home->path() + "/fake";
        write(szFake + "/gi/__init__.py", kFakeGi);
        write(szFake + "/gi/repository/__init__.py", kFakeRepository);
        write(szFake + "/driver.py", kDriver);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PYTHONPATH", szFake);
        stRun.setProcessEnvironment(env);
        stRun.start("python3", QStringList{szFake + "/driver.py",
                                           dataPath("nautilus-python/extensions/velmo_context_menu.py"),
                                           QString::number(command)} + stSelection);
    } else {
        QString szLine;
        QString szPaths;
        for (const QString &szPath : stSelection) {
            if (manager == "nemo")
                szPaths += " \"" + szPath + "\"";
            else
                szPaths += QLatin1Char(' ') + singleQuoted(szPath);
        }
        if (manager == "thunar") {
            szLine = thunarCommand(read(ucaPath()), QStringLiteral("velmo-%1").arg(command));
        } else if (manager == "nemo") {
            szLine = keyFileValue(read(dataPath(nemoFile(command))), "Nemo Action", "Exec");
            QVERIFY(read(dataPath(nemoFile(command))).contains("\nQuote=double\n"));
        } else {
            szLine = keyFileValue(read(dataPath("kio/servicemenus/com.tolvane.velmo.desktop")), dolphinAction(command),
                                  "Exec");
        }
        QVERIFY2(szLine.endsWith(" %F"), qPrintable(szLine));
        szLine.chop(3);
        szLine.replace("%%", "%");
        stRun.start("sh", {"-c", szLine + szPaths});
    }
    // Waited for to its end, however long a loaded machine or a sanitizer's
    // build makes it take; a hang is ended by CTest's limit.
    QVERIFY(stRun.waitForFinished(-1));
    QVERIFY2(stRun.exitCode() == 0, stRun.readAllStandardError().constData());
    if (manager == "nautilus") {
        const QString szLabels = QString::fromUtf8(stRun.readAllStandardOutput());
        QVERIFY2(szLabels.startsWith("Velmo文件批量重命名\nRename files\nRename folders\n"), qPrintable(szLabels));
        QCOMPARE(szLabels.count(QLatin1Char('\n')), 8);
        // A Nautilus still running with the extension loaded shows nothing once
        // the switch is off, before it is ever started again.
        write(marker(), QByteArray());
        stRun.start(stRun.program(), stRun.arguments());
        QVERIFY(stRun.waitForFinished(-1));
        QCOMPARE(stRun.readAllStandardOutput(), QByteArray("none\n"));
    }
    QTRY_COMPARE_WITH_TIMEOUT(startedWith(), QStringList({"--no-wait", QString::number(command)}) + stSelection, 30000);
}

// Dolphin and Nemo show a program's entries sorted by their ids (the service
// menu's actions, Nemo's file names) as text, Thunar in the file's order: each
// must read as the program's own menu. Nemo, without submenus, names the
// program in each.
void TestFileManagerEntries::menusInTheProgramsOrder()
{
    QCOMPARE(syncFileManagerEntries(m_starter, marker(), true), 0);
    QStringList stLabels;
    QStringList stNemoLabels;
    for (const CContextMenuCommand &stCommand : contextMenuCommands()) {
        stLabels << stCommand.szLabel;
        stNemoLabels << "Velmo: " + stCommand.szLabel;
    }

    const QByteArray szService = read(dataPath("kio/servicemenus/com.tolvane.velmo.desktop"));
    QStringList stIds = keyFileValue(szService, "Desktop Entry", "Actions").split(';', Qt::SkipEmptyParts);
    stIds.sort();
    QStringList stDolphin;
    for (const QString &szId : stIds)
        stDolphin << keyFileValue(szService, "Desktop Action " + szId, "Name");
    QCOMPARE(stDolphin, stLabels);

    QStringList stNames = QDir(dataPath("nemo/actions")).entryList(QDir::Files, QDir::NoSort);
    stNames.sort();
    QStringList stNemo;
    for (const QString &szName : stNames)
        stNemo << keyFileValue(read(dataPath("nemo/actions/" + szName)), "Nemo Action", "Name");
    QCOMPARE(stNemo, stNemoLabels);

    QStringList stThunar;
    QXmlStreamReader stXml(read(ucaPath()));
    while (!stXml.atEnd()) {
        if (stXml.readNext() == QXmlStreamReader::StartElement && stXml.name() == QLatin1String("name"))
            stThunar << stXml.readElementText();
    }
    QCOMPARE(stThunar, stLabels);
}

// Entries an earlier version wrote under the ids that mixed the order up are
// replaced by the new ones: Nemo's actions named by the command's number go
// (only while they carry the program's mark), Dolphin's one file is rewritten.
void TestFileManagerEntries::earlierVersionsEntriesReplaced()
{
    const QByteArray szMark = QByteArray("# ") + kEntryMark + ": written by Velmo文件批量重命名\n";
    for (int nCommand : {1, 2, 4, 8, 32, 64})
        write(dataPath(QStringLiteral("nemo/actions/velmo-%1.nemo_action").arg(nCommand)),
              szMark + "[Nemo Action]\nName=old\nExec=true %F\n");
    const QByteArray szMine = "[Nemo Action]\nName=mine\nExec=true\n";
    write(dataPath("nemo/actions/velmo-16.nemo_action"), szMine);
    write(dataPath("kio/servicemenus/com.tolvane.velmo.desktop"),
          szMark + "[Desktop Entry]\nType=Service\nActions=velmo1;velmo8;\n[Desktop Action velmo1]\nName=old\n"
                   "[Desktop Action velmo8]\nName=old\n");
    QCOMPARE(syncFileManagerEntries(m_starter, marker(), true), 0);
    QCOMPARE(ownFiles(), entriesWith({"nemo/actions/velmo-16.nemo_action"}));
    QCOMPARE(read(dataPath("nemo/actions/velmo-16.nemo_action")), szMine);
    QCOMPARE(keyFileValue(read(dataPath("kio/servicemenus/com.tolvane.velmo.desktop")), "Desktop Entry", "Actions"),
             QStringLiteral("velmo01;velmo02;velmo03;velmo04;velmo05;velmo06;velmo07;"));

    // Switched off by the new version: the same, the user's file still kept.
    for (int nCommand : {1, 8})
        write(dataPath(QStringLiteral("nemo/actions/velmo-%1.nemo_action").arg(nCommand)),
              szMark + "[Nemo Action]\nName=old\nExec=true %F\n");
    QCOMPARE(syncFileManagerEntries(m_starter, marker(), false), 0);
    QCOMPARE(ownFiles(), QStringList{"nemo/actions/velmo-16.nemo_action"});
    QCOMPARE(read(dataPath("nemo/actions/velmo-16.nemo_action")), szMine);
}

void TestFileManagerEntries::switchedOffLeavesNothingOfItsOwn_data()
{
    QTest::addColumn<bool>("othersFolders");
    QTest::newRow("every folder the program's") << false;
    QTest::newRow("folders of others beside") << true;
}

// Switched off, what the entries left goes too: the module Python compiled of
// the Nautilus extension and the folders the program made that are empty
// again. A folder that was there before, or holds anything else, stays, as do
// the compiled modules of others.
void TestFileManagerEntries::switchedOffLeavesNothingOfItsOwn()
{
    QFETCH(bool, othersFolders);
    const QString szCache = dataPath("nautilus-python/extensions/__pycache__");
    const QByteArray szOthersModule = "not the program's";
    if (othersFolders) {
        write(dataPath("nemo/metadata.txt"), "Nemo's");
        QVERIFY(QDir().mkpath(dataPath("kio/servicemenus")));
    }
    QCOMPARE(syncFileManagerEntries(m_starter, marker(), true), 0);
    // Kept beside the settings, the record is this user's alone, as they are.
    const auto recordMode = [this]() {
        struct stat st {};
        return ::lstat(QFile::encodeName(dataPath("TolvaneOne/context_menu_folders")).constData(), &st) == 0
            ? int(st.st_mode & 07777)
            : -1;
    };
    QCOMPARE(recordMode(), 0600);
    if (othersFolders) {
        write(szCache + "/other.cpython-311.pyc", szOthersModule);
        write(szCache + "/velmo_context_menu.cpython-39.pyc", szOthersModule);
    }
    // Compiled as Nautilus' Python does when it loads the extension.
    QProcess stCompile;
    stCompile.start("python3", {"-c", "import py_compile, sys; py_compile.compile(sys.argv[1], doraise=True)",
                                dataPath("nautilus-python/extensions/velmo_context_menu.py")});
    QVERIFY(stCompile.waitForFinished(-1));
    QVERIFY2(stCompile.exitCode() == 0, stCompile.readAllStandardError().constData());
    QCOMPARE(QDir(szCache).entryList({"velmo_context_menu.cpython-3*.pyc"}, QDir::Files).size(), othersFolders ? 2 : 1);

    QCOMPARE(syncFileManagerEntries(m_starter, marker(), false), 0);
    QStringList stLeft;
    QDirIterator it(dataPath(QString()), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        stLeft << QDir(dataPath(QString())).relativeFilePath(it.next());
    stLeft.sort();
    QStringList stExpected{"TolvaneOne", "TolvaneOne/context_menu_folders"};
    if (othersFolders)
        stExpected << "kio" << "kio/servicemenus" << "nautilus-python" << "nautilus-python/extensions"
                   << "nautilus-python/extensions/__pycache__"
                   << "nautilus-python/extensions/__pycache__/other.cpython-311.pyc"
                   << "nautilus-python/extensions/__pycache__/velmo_context_menu.cpython-39.pyc" << "nemo"
                   << "nemo/metadata.txt";
    stExpected.sort();
    QCOMPARE(stLeft, stExpected);
    QCOMPARE(recordMode(), 0600);
    if (othersFolders)
        QCOMPARE(read(szCache + "/velmo_context_menu.cpython-39.pyc"), szOthersModule);

    // Once the others' files are gone, the folders the program made go at the
    // next switch off; those it did not make stay.
    if (othersFolders) {
        QVERIFY(QFile::remove(szCache + "/other.cpython-311.pyc"));
        QVERIFY(QFile::remove(szCache + "/velmo_context_menu.cpython-39.pyc"));
        QCOMPARE(syncFileManagerEntries(m_starter, marker(), false), 0);
        QVERIFY(!QFileInfo::exists(dataPath("nautilus-python")));
        QVERIFY(QFileInfo(dataPath("kio/servicemenus")).isDir());
        QVERIFY(QFileInfo(dataPath("nemo/metadata.txt")).isFile());
    }
}

void TestFileManagerEntries::usersThunarActionsStayByteForByte_data()
{
    QTest::addColumn<QByteArray>("users");
    const QByteArray szAction = "<action>\n\t<icon>utilities-terminal</icon>\n\t<name>Open Terminal Here</name>\n"
                                "\t<unique-id>1700000000000000-1</unique-id>\n\t<command>exo-open %f</command>\n"
                                "\t<description>&lt;mine&gt; &amp; mine</description>\n\t<patterns>*</patterns>\n"
                                "\t<startup-notify/>\n\t<directories/>\n</action>\n";
    const QByteArray szHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n";
    QTest::newRow("one action") << szHead + szAction + "</actions>\n";
    QTest::newRow("two, comments, no final line end")
        << szHead + "<!-- kept by hand -->\n" + szAction + szAction + "</actions>";
    QTest::newRow("empty list") << szHead + "</actions>\n";
    QTest::newRow("an id much like ours")
        << QByteArray(szHead + szAction + "</actions>\n").replace("1700000000000000-1", "velmo-128");
}

void TestFileManagerEntries::usersThunarActionsStayByteForByte()
{
    QFETCH(QByteArray, users);
    write(ucaPath(), users);
    const QStringList stUsersIds = thunarActionIds(QString::fromUtf8(users));
    QCOMPARE(syncFileManagerEntries(m_starter, marker(), true), 0);
    const QByteArray szWithOurs = read(ucaPath());
    QCOMPARE(thunarActionIds(QString::fromUtf8(szWithOurs)).mid(0, stUsersIds.size()), stUsersIds);
    QCOMPARE(thunarActionIds(QString::fromUtf8(szWithOurs)).size(), stUsersIds.size() + 7);
    QCOMPARE(syncFileManagerEntries(m_starter, marker(), false), 0);
    QCOMPARE(read(ucaPath()), users);
}

void TestFileManagerEntries::newThunarFileKeepsTheSystemDefaults()
{
    const QByteArray szDefaults = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n<action>\n"
                                  "\t<name>Search</name>\n\t<unique-id>1-2</unique-id>\n\t<command>catfish %f</command>\n"
                                  "</action>\n</actions>\n";
    write(m_home->path() + "/system/Thunar/uca.xml", szDefaults);
    QCOMPARE(syncFileManagerEntries(m_starter, marker(), true), 0);
    QCOMPARE(thunarActionIds(QString::fromUtf8(read(ucaPath()))).value(0), QStringLiteral("1-2"));
    QCOMPARE(syncFileManagerEntries(m_starter, marker(), false), 0);
    QCOMPARE(read(ucaPath()), szDefaults);
    QCOMPARE(read(m_home->path() + "/system/Thunar/uca.xml"), szDefaults);
}

// A file of the user's under one of the program's names, a uca.xml that is not
// a well-formed list or is a link: each stays exactly as it was, on and off,
// and the others are still brought in line.
void TestFileManagerEntries::usersOwnEntriesAreNeverTouched()
{
    const QByteArray szMine = "[Nemo Action]\nName=mine\nExec=true\n";
    write(dataPath(nemoFile(8)), szMine);
    const QByteArray szBroken = "<actions><action><unique-id>x</unique-id>";
    write(ucaPath(), szBroken);
    QCOMPARE(syncFileManagerEntries(m_starter, marker(), true), 2);
    QCOMPARE(read(dataPath(nemoFile(8))), szMine);
    QCOMPARE(read(ucaPath()), szBroken);
    QVERIFY(QFile::exists(dataPath(nemoFile(1))));
    QCOMPARE(syncFileManagerEntries(m_starter, marker(), false), 2);
    QCOMPARE(read(dataPath(nemoFile(8))), szMine);
    QCOMPARE(read(ucaPath()), szBroken);
    QVERIFY(!QFile::exists(dataPath(nemoFile(1))));

    // uca.xml kept elsewhere and linked in: neither the link nor its target changes.
    const QString szElsewhere = m_home->path() + "/dotfiles/uca.xml";
    const QByteArray szList = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n</actions>\n";
    write(szElsewhere, szList);
    QVERIFY(QFile::remove(ucaPath()));
    QVERIFY(QFile::link(szElsewhere, ucaPath()));
    QCOMPARE(syncFileManagerEntries(m_starter, marker(), true), 2);
    QCOMPARE(QFileInfo(ucaPath()).symLinkTarget(), szElsewhere);
    QCOMPARE(read(szElsewhere), szList);
}

void TestFileManagerEntries::noStarterNoEntries()
{
    QCOMPARE(syncFileManagerEntries(m_home->path() + "/gone/TarvRightMenu", marker(), true), 0);
    QVERIFY(ownFiles().isEmpty());
    QVERIFY(!QFile::exists(ucaPath()));
}

QTEST_GUILESS_MAIN(TestFileManagerEntries)
#include "tst_filemanagerentries.moc"
