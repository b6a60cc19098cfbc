/*
 * Drives a text filter through pairs of texts: the first is accepted, the second gets the verdict
 * under test, whose action, text and cursor are compared with a table row. The filter remembers
 * the last accepted text between calls, so the order of the checks matters. A separate case takes
 * one filter through refusal, restoring and typing on.
 */
#include "CRuleTextFilter.h"

#include <QtTest>

// QVariant must know the enum before addColumn and QFETCH can carry it through the data table.
Q_DECLARE_METATYPE(CRuleTextFilter::EmAction)

// The verdicts of the rule text filter, one change after an accepted text.
class TestRuleTextFilter : public QObject
{
    Q_OBJECT

private slots:
    void verdicts_data();
    void verdicts();
    void restoreSettlesWithoutRefresh();
};

using Action = CRuleTextFilter::EmAction;

// A refusal gives back the old text and moves the cursor back by the growth, kept within the old
// text: "abxc" over "abc" with the cursor at 3 gives 3 - (4 - 3) = 2.
void TestRuleTextFilter::verdicts_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("accepted");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("resultCursor");

    QTest::newRow("plain text") << 30 << "ab" << "abc" << 3 << Action::Accept << "abc" << 3;
    QTest::newRow("emptied") << 30 << "ab" << "" << 0 << Action::Accept << "" << 0;
    QTest::newRow("at the limit") << 3 << "ab" << "abc" << 3 << Action::Accept << "abc" << 3;
    QTest::newRow("over the limit: quiet, cursor back") << 3 << "abc" << "abxc" << 3 << Action::Refuse << "abc" << 2;
    QTest::newRow("over the limit with a bad character: still quiet")
        << 3 << "abc" << "a:bc" << 2 << Action::Refuse << "abc" << 1;
    // The limit alone would let 261 characters through, so this refusal shows a lower bound of the
    // filter's own.
    QTest::newRow("limit above any name") << 32767 << "" << QString(261, 's') << 261 << Action::Refuse << "" << 0;
    QTest::newRow("bad character: tip, cursor back") << 30 << "ab" << "a?b" << 2 << Action::RefuseWithTip << "ab" << 1;
    QTest::newRow("cursor beyond the old text is clamped")
        << 30 << "ab" << "a|bcd" << 5 << Action::RefuseWithTip << "ab" << 2;
    QTest::newRow("cursor before the start is clamped") << 30 << "ab" << ":abcdef" << 0 << Action::RefuseWithTip
                                                        << "ab" << 0;
    // The text shrank, so the same sum moves the cursor forward: 1 - (1 - 6) = 6.
    QTest::newRow("whole text replaced by a bad character")
        << 30 << "abcdef" << "<" << 1 << Action::RefuseWithTip << "abcdef" << 6;
    QTest::newRow("line break becomes a blank") << 30 << "" << "one\ntwo" << 7 << Action::Replace << "one two" << 7;
    // The pair \r\n becomes a single blank, so eight characters shrink to seven and the cursor
    // follows from 8 to 7.
    QTest::newRow("Windows line break") << 30 << "" << "one\r\ntwo" << 8 << Action::Replace << "one two" << 7;
    QTest::newRow("pasted table: tabs become blanks") << 30 << "" << "a\tb\nc\td" << 7 << Action::Replace
                                                      << "a b c d" << 7;
    QTest::newRow("line break and a bad character") << 30 << "x" << "a\n*" << 3 << Action::RefuseWithTip << "x"
                                                    << 1;
}

void TestRuleTextFilter::verdicts()
{
    QFETCH(int, limit);
    QFETCH(QString, accepted);
    QFETCH(QString, text);
    QFETCH(int, cursor);
    QFETCH(Action, action);
    QFETCH(QString, result);
    QFETCH(int, resultCursor);
    CRuleTextFilter filter(limit);
    // Sets the old text; the rows with an empty one also show that a new filter accepts an empty
    // text.
    QCOMPARE(filter.check(accepted, accepted.size()).action, Action::Accept);
    const CRuleTextFilter::Verdict verdict = filter.check(text, cursor);
    QCOMPARE(verdict.action, action);
    QCOMPARE(verdict.text, result);
    QCOMPARE(verdict.cursor, resultCursor);
}

void TestRuleTextFilter::restoreSettlesWithoutRefresh()
{
    CRuleTextFilter filter(30);
    filter.check("ab", 2);
    QCOMPARE(filter.check("a:b", 2).action, Action::RefuseWithTip);
    // The field set back to the old text reports it once more: no second refresh.
    QCOMPARE(filter.check("ab", 1).action, Action::Settle);
    QCOMPARE(filter.check("abc", 3).action, Action::Accept);
    QCOMPARE(filter.lastAccepted(), QStringLiteral("abc"));
}

QTEST_GUILESS_MAIN(TestRuleTextFilter)
#include "tst_ruletextfilter.moc"
