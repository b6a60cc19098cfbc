/*
 * Types into a line edit through X input, waiting after the click and after the keys because both
 * arrive asynchronously.
 */
#include "FieldTyping.h"

#include "XInput.h"

#include <QLineEdit>
#include <QTest>

namespace XInput {

namespace {

bool failed(const char *lpStep, const QLineEdit *lpEdit)
{
    qWarning("typing into %s: %s", qPrintable(lpEdit->objectName()), lpStep);
    return false;
}

} // namespace

bool typeInto(QLineEdit *lpEdit, const QString &szText)
{
    // Read before any key is sent: a field holding "ab" given "c" must end as "abc".
    const QString szExpected = lpEdit->text() + szText;
    if (!clickWidget(lpEdit))
        return failed("the click did not get through", lpEdit);
    // Keys go to whatever holds the focus, so typing earlier could miss the field.
    if (!QTest::qWaitFor([lpEdit] { return lpEdit->hasFocus(); }))
        return failed("the field never took the focus", lpEdit);
    if (!typeText(szText))
        return failed("the keys could not be typed", lpEdit);
    if (!QTest::qWaitFor([&] { return lpEdit->text() == szExpected; }))
        return failed(qPrintable(QStringLiteral("it shows \"%1\", not \"%2\"").arg(lpEdit->text(), szExpected)), lpEdit);
    return true;
}

} // namespace XInput
