#pragma once

#include <QString>

// The live filter of a rule text that becomes part of file names, as it is
// typed. It keeps the last accepted text of its field and decides what the
// field does with each new text.
class CRuleTextFilter
{
public:
    enum class EmAction {
        Accept,   // keep the text and refresh what depends on it
        Settle,   // keep the text; it is the field's own restore, which needs no second refresh
        Replace,  // set text instead: the text with its line breaks as blanks
        Refuse,   // set text back, cursor at cursor; a text too long is refused quietly
        RefuseWithTip, // the same, and show which characters a name may not hold
    };
    struct Verdict
    {
        EmAction action = EmAction::Accept;
        QString text;
        int cursor = 0;
    };

    // A field of at most nLimit characters (never more than a file name holds).
    explicit CRuleTextFilter(int nLimit);

    // The verdict on szText, the field's text after a change, with the cursor at nCursor.
    Verdict check(const QString &szText, int nCursor);

    const QString &lastAccepted() const { return m_lastAccepted; }
    int limit() const { return m_limit; }

    // The text of the tip: the translated key followed by the nine characters.
    static QString tipText(const QString &szTranslatedKey);

private:
    Verdict refuse(const QString &szText, int nCursor, EmAction emAction);

    QString m_lastAccepted;
    bool m_refreshArmed = true;
    int m_limit;
};
