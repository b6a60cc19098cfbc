/*
 * Checks the JSON that usageParameterEvent and usageEnvelope build against exact text, then sends
 * an event through DataUpload and looks for it in events.jsonl. The parameter rows vary only the
 * type, the method and the auto-rename switch; the other inputs are filled alike for every row, so
 * a null in the expected text proves that a filled setting was left out. The gate rows each build
 * their own CQSrvProduct and configuration folder, under the data home that initTestCase sets
 * first.
 */
#include "CQServiceMgr.h"
#include "CQSrvProduct.h"
#include "DataUpload.h"
#include "UsageEvent.h"
#include "support/BusinessTypeRows.h"

#include <QtTest>
#include <QJsonDocument>
#include <QTemporaryDir>

// Usage events: the event of a run as compact JSON with sorted keys and nulls
// where a setting does not apply, and the statistics gate before the reporter.
class TestUsageEvent : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void parameterEvent_data();
    void parameterEvent();
    void envelopeKeysSorted();
    void statisticsGate_data();
    void statisticsGate();

private:
    QTemporaryDir m_home;
};

namespace {
// QJsonObject keeps its keys sorted, so the order in which they were inserted cannot affect a
// comparison of two such texts.
QByteArray compact(const QJsonObject &stObject)
{
    return QJsonDocument(stObject).toJson(QJsonDocument::Compact);
}

// The keys that differ between cases; the rest stay as in the base.
QByteArray eventWith(const QString &strOverrides)
{
    // The counts here must match the files, succeeded and failed values that parameterEvent fills
    // in: 3, 2 and 1.
    QJsonObject stEvent = QJsonDocument::fromJson(
        R"({"event_type":"parameter","function_module":"","file_number":3,"result":{"success":2,"fail":1},
            "name_method":null,"name_modification":null,"toggle_case":null,"auto_name":null,"number_status":null,
            "number_site":null,"number_type":null,"suffix_modification":null,"change_suffix":null,"delete_type":null,
            "time_attribute":null,"export_format":null,"creation_method":null,"creation_type":null})").object();
    const QJsonObject stOverrides = QJsonDocument::fromJson(strOverrides.toUtf8()).object();
    for (auto it = stOverrides.begin(); it != stOverrides.end(); ++it)
        stEvent.insert(it.key(), it.value());
    return compact(stEvent);
}
}

void TestUsageEvent::initTestCase()
{
    QVERIFY(m_home.isValid());
    // Set before any service object exists, so that data written under the data home lands in the
    // temporary folder and goes with it.
    qputenv("XDG_DATA_HOME", m_home.filePath("data").toUtf8());
}

void TestUsageEvent::parameterEvent_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("method");
    QTest::addColumn<bool>("autoRename");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("rename, custom with numbering") << 1 << 1 << true << eventWith(
        R"({"function_module":"file_rename","name_method":1,"name_modification":1,"toggle_case":4,"auto_name":1,
            "number_status":1,"number_site":"end","number_type":"letter","suffix_modification":1,"change_suffix":"replace",
            "time_attribute":["creation_time","modification_time"]})");
    // Method 4 is the row where deleteTypeIndex 2 shows, as "numbers". The numbering keys stay
    // null although the NameNumbering flag is set.
    QTest::newRow("rename folders, delete") << 2 << 4 << false << eventWith(
        R"({"function_module":"folders_rename","name_method":4,"name_modification":1,"toggle_case":4,
            "suffix_modification":1,"change_suffix":"replace","delete_type":"numbers",
            "time_attribute":["creation_time","modification_time"]})");
    // With method 5 the suffix keys stay null too, although ExtRule is set.
    QTest::newRow("rename, import") << 1 << 5 << false << eventWith(
        R"({"function_module":"file_rename","name_method":5,"name_modification":1,"toggle_case":4,
            "time_attribute":["creation_time","modification_time"]})");
    QTest::newRow("time change") << 3 << -1 << false << eventWith(
        R"({"function_module":"file_attribute","time_attribute":["creation_time","modification_time"]})");
    QTest::newRow("folder names to text") << 6 << -1 << false << eventWith(
        R"({"function_module":"folder_name_extraction","time_attribute":["creation_time","modification_time"],"export_format":"txt"})");
    // Numbering is reported here without name_method or name_modification, and createType shows
    // only in this row.
    QTest::newRow("create ppt, custom") << 7 << 1 << false << eventWith(
        R"({"function_module":"batch_generate folders","number_status":1,"number_site":"end","number_type":"letter",
            "time_attribute":["creation_time","modification_time"],"creation_method":"custom","creation_type":"ppt"})");
    // A type outside the known ones still gives a full event: function_module stays empty and only
    // the time attributes are filled.
    QTest::newRow("unknown type") << 9 << 1 << false << eventWith(
        R"({"time_attribute":["creation_time","modification_time"]})");
}

void TestUsageEvent::parameterEvent()
{
    const EmBusinessType type = fetchBusinessType();
    QFETCH(int, method);
    QFETCH(bool, autoRename);
    QFETCH(QByteArray, expected);
    CUsageEventInputs in;
    in.businessType = type;
    in.settingTypeId = method;
    in.autoRename = autoRename;
    in.caseMode = EmCaseMode::AllLower;
    in.numPos = EmNumPos::After;
    in.numType = EmNumType::Letters;
    in.extRuleKind = EmRuleKind::FindReplace;
    in.ruleFlags = EmRuleFlag::NameRule | EmRuleFlag::NameNumbering | EmRuleFlag::ExtRule;
    in.timeFlags = EmTimeAttr::Created | EmTimeAttr::Modified;
    in.exportFormat = EmExportFormat::Text;
    in.createType = EmCreateType::Ppt;
    in.deleteTypeIndex = 2;
    in.files = 3;
    in.succeeded = 2;
    in.failed = 1;
    QCOMPARE(compact(usageParameterEvent(in)), expected);
}

void TestUsageEvent::envelopeKeysSorted()
{
    const QJsonObject stEvent{{QStringLiteral("event_type"), QStringLiteral("parameter")}};
    QCOMPARE(compact(usageEnvelope(stEvent)),
             QByteArray(R"({"button":"button","ext_data":{"event_type":"parameter"},"type":"process","window":"MainWnd"})"));
}

void TestUsageEvent::statisticsGate_data()
{
    QTest::addColumn<QString>("statistics");
    QTest::addColumn<bool>("sent");
    QTest::newRow("on") << "1" << true;
    QTest::newRow("off") << "0" << false;
    QTest::newRow("empty") << "" << false;
    // QSettings quotes a value that ends in a blank, so the blank reaches the file and the row
    // shows that "1 " does not count as "1".
    QTest::newRow("trailing blank") << "1 " << false;
}

void TestUsageEvent::statisticsGate()
{
    QFETCH(QString, statistics);
    QFETCH(bool, sent);
    // Holds for the later rows as well because the previous row's product is destroyed when its
    // run ends.
    QVERIFY(!DataUpload::instance()->send(true, QStringLiteral("{}"))); // no service yet
    CQSrvProduct product;
    CQServiceMgr *lpMgr = product.serviceMgr();
    // One folder for each row: the events.jsonl left by "on" would otherwise make the exists()
    // check fail for "off".
    const QString strFolder = m_home.filePath(QStringLiteral("data/gate_") + QTest::currentDataTag());
    QDir().mkpath(strFolder);
    {
        // The inner scope matters: the QSettings destructor writes the file, which must be on disk
        // before fetch reads the configuration.
        QSettings ini(strFolder + QStringLiteral("/service.ini"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("server/statistics"), statistics);
    }
    lpMgr->serviceExport()->setConfigFile(strFolder + QStringLiteral("/config.ini"));
    // Must succeed in the "off" rows too, so that a refused send comes from the statistics value
    // and not from a failed load.
    QVERIFY(lpMgr->serverConfig()->fetch(0));
    lpMgr->eventReporter()->start();

    QCOMPARE(DataUpload::instance()->send(true, QStringLiteral(R"({"file_number":2})")), sent);
    QFile events(strFolder + QStringLiteral("/events.jsonl"));
    // When nothing is sent the file must not even be created.
    QCOMPARE(events.exists(), sent);
    if (sent) {
        QVERIFY(events.open(QIODevice::ReadOnly));
        const QJsonObject stLine = QJsonDocument::fromJson(events.readLine()).object();
        // The kind is text: toString() on a JSON number would return an empty string and fail
        // here.
        QCOMPARE(stLine.value("kind").toString(), QStringLiteral("1"));
        QCOMPARE(stLine.value("event").toObject().value("ext_data").toObject().value("file_number").toInt(), 2);
        QCOMPARE(stLine.value("event").toObject().value("window").toString(), QStringLiteral("MainWnd"));
    }
}

QTEST_MAIN(TestUsageEvent)
#include "tst_usageevent.moc"
