#pragma once

// What the tests of the main window's form share: the set-up of a process that
// builds the form (web engine, font DPI, style), a handler that catches the
// messages a wrong sheet, property or slot name makes, a translator that records
// every lookup, and a host widget that records the slots the form connects.

#include <QApplication>
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QTest>
#include <QTranslator>
#include <QVariant>
#include <QWidget>

#include <memory>

class Ui_CFramelessWindow;

namespace FormTest {

// Before the application object: web engine switches, font DPI 96.
void prepareProcess();
// After it: Fusion style and the font substitutions of the program.
void prepareApplication();
// From initTestCase(): QTest puts its own message handler in place when the
// run starts, so the problem handler goes in front of it only then.
void watchForProblems();
// Messages seen so far that show a sheet that did not parse, a property the
// form names that its class lacks, or a slot without its signal.
QStringList &problems();

} // namespace FormTest

// One lookup of QCoreApplication::translate.
struct FormLookup
{
    QByteArray context;
    QByteArray key;
    QByteArray disambiguation;
    int n = -1;
};

// Records every lookup and answers from an optional inner translator.
class CRecordingTranslator : public QTranslator
{
public:
    explicit CRecordingTranslator(const QTranslator *lpInner = nullptr)
        : m_lpInner(lpInner)
    {
    }
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;

    mutable QList<FormLookup> lookups;

private:
    const QTranslator *m_lpInner;
};

// A widget that carries the form the way the main window does and declares the
// window's auto-connected slots, each recording its call.
class CFormHost : public QWidget
{
    Q_OBJECT

public:
    // szName is set before the form is built (empty: the form names the host).
    explicit CFormHost(const QString &szName = QString());
    ~CFormHost() override;

    Ui_CFramelessWindow *ui() const { return m_lpUi.get(); }

    struct Call
    {
        QString slot;
        QVariant argument;
    };
    QList<Call> calls;

public slots:
    void on_btnMini_clicked() { record(QStringLiteral("on_btnMini_clicked")); }
    void on_btnMax_clicked() { record(QStringLiteral("on_btnMax_clicked")); }
    void on_btnClose_clicked() { record(QStringLiteral("on_btnClose_clicked")); }
    void on_uiTitleBar_doubleClicked() { record(QStringLiteral("on_uiTitleBar_doubleClicked")); }
    void on_editExtNameNew_textChanged(QString szText)
    {
        record(QStringLiteral("on_editExtNameNew_textChanged"), szText);
    }
    void on_editExtNameSearch_textChanged(QString szText)
    {
        record(QStringLiteral("on_editExtNameSearch_textChanged"), szText);
    }
    void on_editExtNameReplace_textChanged(QString szText)
    {
        record(QStringLiteral("on_editExtNameReplace_textChanged"), szText);
    }
    void on_editCreateFileOutputFileName_textChanged(QString szText)
    {
        record(QStringLiteral("on_editCreateFileOutputFileName_textChanged"), szText);
    }
    void on_editExtractOutputFileName_textChanged(QString szText)
    {
        record(QStringLiteral("on_editExtractOutputFileName_textChanged"), szText);
    }
    void on_editBaseNameSeparator_textChanged(QString szText)
    {
        record(QStringLiteral("on_editBaseNameSeparator_textChanged"), szText);
    }
    void on_editFileAttrCreateTime_dateTimeChanged(QDateTime stDateTime)
    {
        record(QStringLiteral("on_editFileAttrCreateTime_dateTimeChanged"), stDateTime);
    }
    void on_editFileAttrModificationTime_dateTimeChanged(QDateTime stDateTime)
    {
        record(QStringLiteral("on_editFileAttrModificationTime_dateTimeChanged"), stDateTime);
    }
    void on_editBaseNameSearch_textChanged(QString szText)
    {
        record(QStringLiteral("on_editBaseNameSearch_textChanged"), szText);
    }
    void on_editBaseNameReplace_textChanged(QString szText)
    {
        record(QStringLiteral("on_editBaseNameReplace_textChanged"), szText);
    }

private:
    void record(const QString &szSlot, const QVariant &stArgument = QVariant()) { calls.append({szSlot, stArgument}); }

    std::unique_ptr<Ui_CFramelessWindow> m_lpUi;
};

// The slots named on_<object>_<signal> that a meta-object declares, as signatures.
QStringList autoConnectedSlots(const QMetaObject &stMeta);

// main() of a test that builds the form; Before runs first, before anything
// of Qt (a process setting such as the scale factor).
#define VELMO_FORM_TEST_MAIN_AFTER(TestObject, Before)                                                          \
    int main(int argc, char *argv[])                                                                            \
    {                                                                                                           \
        Before;                                                                                                 \
        FormTest::prepareProcess();                                                                             \
        QApplication app(argc, argv);                                                                           \
        FormTest::prepareApplication();                                                                         \
        TestObject tc;                                                                                          \
        QTEST_SET_MAIN_SOURCE_PATH                                                                              \
        return QTest::qExec(&tc, argc, argv);                                                                   \
    }

#define VELMO_FORM_TEST_MAIN(TestObject) VELMO_FORM_TEST_MAIN_AFTER(TestObject, (void)0)
