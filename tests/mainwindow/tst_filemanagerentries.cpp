#include "FileManagerEntries.h"
#include "ThunarActions.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>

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
    void usersThunarActionsStayByteForByte_data();
    void usersThunarActionsStayByteForByte();
    void newThunarFileKeepsTheSystemDefaults();
    void usersOwnEntriesAreNeverTouched();
    void noStarterNoEntries();

private:
    QString dataPath(const QString &szRelative) const { return m_home->path() + "/data/" + szRelative; }
    QString ucaPath() const { return m_home->path() + "/config/Thunar/uca.xml"; }
    QString marker() const { return m_home->path() + "/data/TolvaneOne/hide_context_menu"; }
    QStringList ownFiles() const;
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
    return stFound;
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
    QStringList stExpected{"nautilus-python/extensions/velmo_context_menu.py", "kio/servicemenus/com.tolvane.velmo.desktop"};
    for (int nCommand : {1, 2, 4, 8, 16, 32, 64})
        stExpected << QStringLiteral("nemo/actions/velmo-%1.nemo_action").arg(nCommand);
    stExpected.sort();
    QStringList stFound = ownFiles();
    stFound.sort();
    QCOMPARE(stFound, stExpected);
    // A service menu in the user's folder is read only while it is executable.
    QVERIFY(QFileInfo(dataPath("kio/servicemenus/com.tolvane.velmo.desktop")).isExecutable());
    QCOMPARE(thunarActionIds(QString::fromUtf8(read(ucaPath()))),
             QStringList({"velmo-1", "velmo-8", "velmo-2", "velmo-16", "velmo-4", "velmo-32", "velmo-64"}));
    // Chinese labels, as the catalogue gives them when loaded; the keys here.
    QVERIFY(read(dataPath("nemo/actions/velmo-1.nemo_action")).contains("Name=Rename files\n"));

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
            szLine = keyFileValue(read(dataPath(QStringLiteral("nemo/actions/velmo-%1.nemo_action").arg(command))),
                                  "Nemo Action", "Exec");
            QVERIFY(read(dataPath(QStringLiteral("nemo/actions/velmo-%1.nemo_action").arg(command))).contains("\nQuote=double\n"));
        } else {
            szLine = keyFileValue(read(dataPath("kio/servicemenus/com.tolvane.velmo.desktop")),
                                  QStringLiteral("Desktop Action velmo%1").arg(command), "Exec");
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
    write(dataPath("nemo/actions/velmo-2.nemo_action"), szMine);
    const QByteArray szBroken = "<actions><action><unique-id>x</unique-id>";
    write(ucaPath(), szBroken);
    QCOMPARE(syncFileManagerEntries(m_starter, marker(), true), 2);
    QCOMPARE(read(dataPath("nemo/actions/velmo-2.nemo_action")), szMine);
    QCOMPARE(read(ucaPath()), szBroken);
    QVERIFY(QFile::exists(dataPath("nemo/actions/velmo-1.nemo_action")));
    QCOMPARE(syncFileManagerEntries(m_starter, marker(), false), 2);
    QCOMPARE(read(dataPath("nemo/actions/velmo-2.nemo_action")), szMine);
    QCOMPARE(read(ucaPath()), szBroken);
    QVERIFY(!QFile::exists(dataPath("nemo/actions/velmo-1.nemo_action")));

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
