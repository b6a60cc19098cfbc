#include "IniText.h"

#include <QDataStream>
#include <QMap>
#include <QStringList>

namespace {

bool isHexDigit(uint nChar)
{
    return (nChar >= '0' && nChar <= '9') || (nChar >= 'a' && nChar <= 'f') || (nChar >= 'A' && nChar <= 'F');
}

// A key or section name: letters, digits, "_", "-" and "." as they are, "/"
// as "\", anything else as %XX or %UXXXX.
void appendKey(const QString &szKey, QByteArray &stOut)
{
    for (const QChar stChar : szKey) {
        const uint nChar = stChar.unicode();
        if (nChar == '/')
            stOut += '\\';
        else if ((nChar >= 'a' && nChar <= 'z') || (nChar >= 'A' && nChar <= 'Z') || (nChar >= '0' && nChar <= '9')
                 || nChar == '_' || nChar == '-' || nChar == '.')
            stOut += char(nChar);
        else if (nChar <= 0xFF)
            stOut += '%' + QByteArray::number(nChar, 16).toUpper().rightJustified(2, '0');
        else
            stOut += "%U" + QByteArray::number(nChar, 16).toUpper().rightJustified(4, '0');
    }
}

// One value as the reader takes it apart: control characters and everything
// past ASCII as escapes (the reader takes bytes as Latin-1), a digit after a
// hexadecimal escape escaped too (the reader's escape would swallow it), and
// quoted where "," ";" "=" or a space at either end would be read otherwise.
void appendText(const QString &szText, QByteArray &stOut)
{
    QByteArray stText;
    bool blHexBefore = false;
    for (const QChar stChar : szText) {
        const uint nChar = stChar.unicode();
        if (blHexBefore && isHexDigit(nChar)) {
            stText += "\\x" + QByteArray::number(nChar, 16);
            continue;
        }
        blHexBefore = false;
        switch (nChar) {
        case '\a': stText += "\\a"; break;
        case '\b': stText += "\\b"; break;
        case '\f': stText += "\\f"; break;
        case '\n': stText += "\\n"; break;
        case '\r': stText += "\\r"; break;
        case '\t': stText += "\\t"; break;
        case '\v': stText += "\\v"; break;
        case '"':
        case '\\':
            stText += '\\';
            stText += char(nChar);
            break;
        default:
            if (nChar <= 0x1F || nChar >= 0x7F) {
                stText += "\\x" + QByteArray::number(nChar, 16);
                blHexBefore = true;
            } else {
                stText += char(nChar);
            }
        }
    }
    const bool blQuoted = szText.contains(QLatin1Char(';')) || szText.contains(QLatin1Char(','))
        || szText.contains(QLatin1Char('=')) || stText.startsWith(' ') || stText.endsWith(' ');
    stOut += blQuoted ? '"' + stText + '"' : stText;
}

// Every byte as one character, a zero byte too.
QString latin1(const QByteArray &stBytes)
{
    return QString::fromLatin1(stBytes.constData(), stBytes.size());
}

// A value as the reader turns it back into one: plain texts and numbers as
// their text ("@" doubled at the start), anything else in an "@Type(...)"
// form of Qt's data stream.
QString valueText(const QVariant &stValue)
{
    switch (stValue.type()) {
    case QVariant::Invalid:
        return QStringLiteral("@Invalid()");
    case QVariant::ByteArray:
        return QStringLiteral("@ByteArray(") + latin1(stValue.toByteArray()) + QLatin1Char(')');
    case QVariant::String:
    case QVariant::LongLong:
    case QVariant::ULongLong:
    case QVariant::Int:
    case QVariant::UInt:
    case QVariant::Bool:
    case QVariant::Double: {
        const QString szText = stValue.toString();
        return szText.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + szText : szText;
    }
    default:
        break;
    }
    // A time keeps its zone only in the newer stream.
    const bool blTime = stValue.type() == QVariant::DateTime;
    QByteArray stStream;
    {
        QDataStream stOut(&stStream, QIODevice::WriteOnly);
        stOut.setVersion(blTime ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0);
        stOut << stValue;
    }
    return (blTime ? QStringLiteral("@DateTime(") : QStringLiteral("@Variant(")) + latin1(stStream) + QLatin1Char(')');
}

void appendValue(const QVariant &stValue, QByteArray &stOut)
{
    // One value in a list is told from a plain one only by its type: QSettings
    // writes it as the plain value, and so does this.
    const bool blList = stValue.type() == QVariant::StringList
        || (stValue.type() == QVariant::List && stValue.toList().size() != 1);
    if (!blList) {
        appendText(valueText(stValue), stOut);
        return;
    }
    const QVariantList stItems = stValue.toList();
    // An empty list reads back as no value, whose list is empty.
    if (stItems.isEmpty())
        stOut += "@Invalid()";
    for (int i = 0; i < stItems.size(); ++i) {
        if (i > 0)
            stOut += ", ";
        appendText(valueText(stItems.at(i)), stOut);
    }
}

} // namespace

QByteArray iniText(const QVariantMap &stKeys)
{
    // Section (empty for [General]) → key within it → value.
    QMap<QString, QVariantMap> stSections;
    for (auto it = stKeys.cbegin(); it != stKeys.cend(); ++it) {
        const int nSlash = it.key().indexOf(QLatin1Char('/'));
        stSections[nSlash < 0 ? QString() : it.key().left(nSlash)].insert(it.key().mid(nSlash + 1), it.value());
    }
    QByteArray stText;
    for (auto it = stSections.cbegin(); it != stSections.cend(); ++it) {
        QByteArray stName;
        appendKey(it.key(), stName);
        if (!stText.isEmpty())
            stText += '\n';
        // A section of that name is told from the keys outside any section by "%".
        if (stName.isEmpty())
            stText += "[General]";
        else if (stName.toLower() == "general")
            stText += "[%General]";
        else
            stText += '[' + stName + ']';
        stText += '\n';
        for (auto itKey = it.value().cbegin(); itKey != it.value().cend(); ++itKey) {
            appendKey(itKey.key(), stText);
            stText += '=';
            appendValue(itKey.value(), stText);
            stText += '\n';
        }
    }
    return stText;
}
