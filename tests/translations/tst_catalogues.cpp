#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

// The hand-kept catalogues in translations/ against what lupdate extracts from
// the program's sources today: every text the program marks has a finished
// translation, lupdate can place every mark, and no catalogue entry is left
// that no source marks any more (such an entry is most often a text whose mark
// lupdate stopped seeing, which a routine regeneration would drop). lupdate
// writes only into a temporary catalogue; the committed ones stay as they are.

namespace {

// The folders holding the program's code, lowest layer first.
const char *const kSourceFolders[] = {"platform", "chinese", "engine", "widgets", "mainwindow", "shell"};

struct CEntry
{
    QString szTranslation;
    QString szType; // "unfinished", "vanished", "obsolete"; empty when finished
    QString szFile;
};

// "context | source" with " | comment" when there is one: how a text is told
// apart, and how it is named in a failure.
QString entryKey(const QString &szContext, const QString &szSource, const QString &szComment)
{
    QString szKey = szContext + QStringLiteral(" | ") + szSource;
    if (!szComment.isEmpty())
        szKey += QStringLiteral(" | ") + szComment;
    return szKey;
}

// Every message of a catalogue by entryKey; false when the file is unreadable
// or not well formed.
bool readCatalogue(const QString &szPath, QHash<QString, CEntry> &stEntries)
{
    QFile stFile(szPath);
    if (!stFile.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader stXml(&stFile);
    QString szContext, szSource, szComment;
    CEntry stEntry;
    while (!stXml.atEnd()) {
        stXml.readNext();
        const QStringRef szName = stXml.name();
        if (stXml.isEndElement() && szName == QLatin1String("message")) {
            stEntry.szFile = QFileInfo(szPath).fileName();
            stEntries.insert(entryKey(szContext, szSource, szComment), stEntry);
        }
        if (!stXml.isStartElement())
            continue;
        if (szName == QLatin1String("name")) {
            szContext = stXml.readElementText();
        } else if (szName == QLatin1String("message")) {
            szSource.clear();
            szComment.clear();
            stEntry = CEntry();
        } else if (szName == QLatin1String("source")) {
            szSource = stXml.readElementText();
        } else if (szName == QLatin1String("comment")) {
            szComment = stXml.readElementText();
        } else if (szName == QLatin1String("translation")) {
            stEntry.szType = stXml.attributes().value(QLatin1String("type")).toString();
            // Plural forms are read as one text: empty only when all are.
            stEntry.szTranslation = stXml.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    return !stXml.hasError();
}

} // namespace

class TestCatalogues : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void lupdatePlacesEveryMark();
    void everyMarkedTextIsTranslated();
    void noEntryOutlivesItsText();

private:
    QTemporaryDir m_tmp;
    QString m_szWarnings;
    QHash<QString, CEntry> m_extracted;
    QHash<QString, CEntry> m_committed;
};

void TestCatalogues::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    const QDir stSources(QStringLiteral(VELMO_SOURCE_DIR));
    QStringList stArguments{QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                            QStringLiteral("-no-obsolete")};
    for (const char *szFolder : kSourceFolders) {
        QVERIFY2(stSources.exists(QLatin1String(szFolder)), szFolder);
        stArguments << stSources.filePath(QLatin1String(szFolder));
    }
    const QString szExtracted = m_tmp.filePath(QStringLiteral("extracted.ts"));
    stArguments << QStringLiteral("-ts") << szExtracted;
    QProcess stLupdate;
    stLupdate.setProcessChannelMode(QProcess::MergedChannels);
    stLupdate.start(QStringLiteral(VELMO_LUPDATE), stArguments);
    QVERIFY2(stLupdate.waitForFinished(120000), qPrintable(stLupdate.errorString()));
    m_szWarnings = QString::fromLocal8Bit(stLupdate.readAll()).trimmed();
    QCOMPARE(stLupdate.exitStatus(), QProcess::NormalExit);
    QVERIFY2(stLupdate.exitCode() == 0, qPrintable(m_szWarnings));
    QVERIFY(readCatalogue(szExtracted, m_extracted));
    // Far fewer would mean that lupdate looked in the wrong place.
    QVERIFY2(m_extracted.size() > 100, qPrintable(QString::number(m_extracted.size())));

    const QDir stCatalogues(stSources.filePath(QStringLiteral("translations")));
    const QStringList stFiles = stCatalogues.entryList({QStringLiteral("*.ts")}, QDir::Files);
    QVERIFY(!stFiles.isEmpty());
    for (const QString &szFile : stFiles)
        QVERIFY2(readCatalogue(stCatalogues.filePath(szFile), m_committed), qPrintable(szFile));
}

void TestCatalogues::lupdatePlacesEveryMark()
{
    // "tr() cannot be called without context" and the like: a text so marked
    // is not extracted, and the program shows its key.
    QVERIFY2(m_szWarnings.isEmpty(), qPrintable(m_szWarnings));
}

void TestCatalogues::everyMarkedTextIsTranslated()
{
    QStringList stMissing, stUnfinished;
    for (auto it = m_extracted.cbegin(); it != m_extracted.cend(); ++it) {
        const auto itCommitted = m_committed.constFind(it.key());
        if (itCommitted == m_committed.cend())
            stMissing << it.key();
        else if (!itCommitted->szType.isEmpty() || itCommitted->szTranslation.isEmpty())
            stUnfinished << itCommitted->szFile + QStringLiteral(": ") + it.key();
    }
    stMissing.sort();
    stUnfinished.sort();
    QVERIFY2(stMissing.isEmpty(), qPrintable(QStringLiteral("In no catalogue:\n") + stMissing.join(QLatin1Char('\n'))));
    QVERIFY2(stUnfinished.isEmpty(),
             qPrintable(QStringLiteral("Not finished:\n") + stUnfinished.join(QLatin1Char('\n'))));
}

void TestCatalogues::noEntryOutlivesItsText()
{
    QStringList stVanished;
    for (auto it = m_committed.cbegin(); it != m_committed.cend(); ++it) {
        if (!m_extracted.contains(it.key()))
            stVanished << it->szFile + QStringLiteral(": ") + it.key();
    }
    stVanished.sort();
    QVERIFY2(stVanished.isEmpty(),
             qPrintable(QStringLiteral("No source marks these any more:\n") + stVanished.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestCatalogues)
#include "tst_catalogues.moc"
