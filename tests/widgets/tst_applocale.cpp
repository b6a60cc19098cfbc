#include "AppLocale.h"
#include "CFramelessWindow.h"

#include <QDialogButtonBox>
#include <QFontInfo>
#include <QPushButton>
#include <QtTest>

// Start-up locale: the Windows font of the style sheets resolves to a CJK font
// that the system ships, and the built translations load and translate.
class TestAppLocale : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fontSubstitution_data();
    void fontSubstitution();
    void translations();
};

void TestAppLocale::initTestCase()
{
    installFontSubstitutions();
}

void TestAppLocale::fontSubstitution_data()
{
    QTest::addColumn<QString>("family");
    for (const QString &szFamily : windowsFontFamilies())
        QTest::newRow(qPrintable(szFamily)) << szFamily;
    QTest::newRow("other case") << "microsoft yahei";
}

void TestAppLocale::fontSubstitution()
{
    QFETCH(QString, family);
    QFont font(family);
    font.setPixelSize(14);
    QCOMPARE(QFontInfo(font).family(), cjkFallbackFamily());
}

void TestAppLocale::translations()
{
    QCOMPARE(installTranslators(qApp, QStringLiteral(VELMO_BIN_DIR "/translations")), 3);
    QCOMPARE(CFramelessWindow::tr("Tolvane"), QStringLiteral("Velmo批量重命名软件"));
    QCOMPARE(QCoreApplication::translate("ProgressDialog", "Dialog"), QStringLiteral("进度"));
    // Qt's own texts come from the copied qttranslations catalogue.
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
}

QTEST_MAIN(TestAppLocale)
#include "tst_applocale.moc"
