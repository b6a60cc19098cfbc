#include "NaturalOrder.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <numeric>

namespace {

// One collator per thread: the gathering lists folders on a worker while the
// tables sort on the GUI thread, and a collator sets itself up on first use.
// The C locale collates plain code points with no numeric mode, so a system
// without a locale gets the order of the program's own language.
const QCollator &naturalCollator()
{
    thread_local const QCollator stCollator = [] {
        const QLocale stSystem = QLocale::system();
        QCollator stResult(stSystem.language() == QLocale::C ? QLocale(QLocale::Chinese, QLocale::China)
                                                             : stSystem);
        stResult.setNumericMode(true);
        stResult.setCaseSensitivity(Qt::CaseSensitive);
        return stResult;
    }();
    return stCollator;
}

} // namespace

bool naturalLessThan(const QString &a, const QString &b)
{
    return naturalCollator().compare(a, b) < 0;
}

QCollatorSortKey naturalSortKey(const QString &szText)
{
    return naturalCollator().sortKey(szText);
}

std::vector<int> naturalOrderOfKeys(const std::vector<QCollatorSortKey> &stKeys, int nFrom, int nCount)
{
    std::vector<int> stOrder(static_cast<size_t>(nCount));
    std::iota(stOrder.begin(), stOrder.end(), 0);
    const QCollatorSortKey *lpKeys = stKeys.data() + nFrom;
    std::stable_sort(stOrder.begin(), stOrder.end(),
                     [lpKeys](int a, int b) { return lpKeys[a].compare(lpKeys[b]) < 0; });
    return stOrder;
}
