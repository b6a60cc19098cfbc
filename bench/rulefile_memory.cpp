// Peak memory of importing crafted rule files: small .xlsx packages (at most a
// few tens of megabytes on disk) whose parts inflate to hundreds of megabytes
// of whitespace, one huge text, huge shared-string tables, millions of tiny
// cells or deep nesting; and, for comparison, a real two-column workbook of a
// million rows. Each file is read by a child process of this program (opened
// as a rule file, its first sheet read and every row's two texts taken), which
// reports its peak resident memory; the real workbook is also imported whole
// (the by-match import of the rule-file dialog, which adds its own tables).
// Usage: bench_rulefile_memory [case ...]            (default: every case)
//        bench_rulefile_memory --read|--import file  (the child)
//        bench_rulefile_memory --write case file     (keeps one crafted file, for a closer look)
#include "engine/OperParamStore.h"
#include "engine/RuleFile.h"
#include "platform/documents/IExcelBook.h"
#include "platform/documents/XlsxLimits.h"
#include "support/PeakMemory.h"
#include "support/SheetFixtures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <zip.h>

namespace {

constexpr qint64 kMiB = 1 << 20;

// Generated XML: head, then the unit repeated, then tail. In the body a blank
// becomes a line break and an 'a' a 'b' at random with the given odds, so the
// part packs at a ratio a real file could have (the reader refuses entries
// packed far tighter) while it stays valid XML.
struct Generated
{
    QByteArray head;
    QByteArray unit;
    qint64 units = 0;
    QByteArray tail;
    double noise = 0.01;
};

class GeneratedSource
{
public:
    explicit GeneratedSource(Generated stSpec) : m_spec(std::move(stSpec)) {}

    qint64 size() const { return m_spec.head.size() + m_spec.units * m_spec.unit.size() + m_spec.tail.size(); }

    static zip_int64_t callback(void *lpUser, void *lpData, zip_uint64_t nLength, zip_source_cmd_t emCmd)
    {
        auto *lpSelf = static_cast<GeneratedSource *>(lpUser);
        switch (emCmd) {
        case ZIP_SOURCE_OPEN:
            lpSelf->m_nPos = 0;
            lpSelf->m_nRandom = 0x2545F4914F6CDD1Dull;
            return 0;
        case ZIP_SOURCE_READ:
            return lpSelf->read(static_cast<char *>(lpData), qint64(nLength));
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT: {
            auto *lpStat = static_cast<zip_stat_t *>(lpData);
            zip_stat_init(lpStat);
            lpStat->size = zip_uint64_t(lpSelf->size());
            lpStat->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return 2 * sizeof(int);
        case ZIP_SOURCE_FREE:
            delete lpSelf;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                  ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            return -1;
        }
    }

private:
    bool chance()
    {
        m_nRandom ^= m_nRandom << 13;
        m_nRandom ^= m_nRandom >> 7;
        m_nRandom ^= m_nRandom << 17;
        return double(m_nRandom % 1000000) < m_spec.noise * 1000000;
    }

    qint64 read(char *lpOut, qint64 nMax)
    {
        const qint64 nHead = m_spec.head.size();
        const qint64 nBodyEnd = nHead + m_spec.units * m_spec.unit.size();
        qint64 n = 0;
        for (; n < nMax && m_nPos < size(); ++n, ++m_nPos) {
            if (m_nPos < nHead) {
                lpOut[n] = m_spec.head.at(int(m_nPos));
            } else if (m_nPos < nBodyEnd) {
                char ch = m_spec.unit.at(int((m_nPos - nHead) % m_spec.unit.size()));
                if ((ch == ' ' || ch == 'a') && chance())
                    ch = ch == ' ' ? '\n' : 'b';
                lpOut[n] = ch;
            } else {
                lpOut[n] = m_spec.tail.at(int(m_nPos - nBodyEnd));
            }
        }
        return n;
    }

    Generated m_spec;
    qint64 m_nPos = 0;
    quint64 m_nRandom = 0;
};

const QByteArray kSheetHead = "<?xml version=\"1.0\"?><worksheet xmlns="
                              "\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
const QByteArray kSheetTail = "</sheetData></worksheet>";
const QByteArray kSstHead = "<?xml version=\"1.0\"?><sst xmlns="
                            "\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";

// A row of two inline texts, the shape of a rule row.
QByteArray ruleRow(int nRow)
{
    const QByteArray r = QByteArray::number(nRow);
    return "<row r=\"" + r + "\"><c r=\"A" + r + "\" t=\"inlineStr\"><is><t>old" + r + "</t></is></c><c r=\"B" + r
           + "\" t=\"inlineStr\"><is><t>new" + r + "</t></is></c></row>";
}

struct Case
{
    const char *name;
    const char *what;
    Generated sheet;
    Generated sst; // units == 0 and no head: no shared strings part
};

QList<Case> cases()
{
    const qint64 nBig = 500 * kMiB;
    QList<Case> stCases;
    stCases.append({"blank_between_rows", "500 MB of blanks between two rows",
                    {kSheetHead + ruleRow(1), " ", nBig, ruleRow(2) + kSheetTail, 0.01},
                    {}});
    stCases.append({"blank_inside_tag", "500 MB of blanks inside a row's start tag",
                    {kSheetHead + ruleRow(1) + "<row r=\"2\"", " ", nBig,
                     "><c r=\"A2\" t=\"inlineStr\"><is><t>old2</t></is></c><c r=\"B2\" t=\"inlineStr\"><is><t>new2"
                     "</t></is></c></row>" + kSheetTail, 0.01},
                    {}});
    stCases.append({"comment", "a comment of 500 MB between two rows",
                    {kSheetHead + ruleRow(1) + "<!--", " ", nBig, "-->" + ruleRow(2) + kSheetTail, 0.01},
                    {}});
    stCases.append({"huge_text_cell", "one inline text of 500 MB",
                    {kSheetHead + ruleRow(1) + "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>", "a", nBig,
                     "</t></is></c></row>" + kSheetTail, 0.01},
                    {}});
    stCases.append({"many_rich_runs", "one rich text of 500 MB in runs of 10 KB",
                    {kSheetHead + ruleRow(1) + "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is>",
                     "<r><t>" + QByteArray(10000, 'a') + "</t></r>", nBig / 10013, "</is></c></row>" + kSheetTail,
                     0.01},
                    {}});
    stCases.append({"sst_many_strings", "a shared-string table of 500 MB of one-letter strings",
                    {kSheetHead + "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c></row>"
                         + kSheetTail,
                     "", 0, "", 0},
                    {kSstHead, "<si><t>a</t></si> ", nBig / 18, "</sst>", 0.3}});
    stCases.append({"sst_long_strings", "a shared-string table of 500 MB of 30000-letter strings",
                    {kSheetHead + "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c></row>"
                         + kSheetTail,
                     "", 0, "", 0},
                    {kSstHead, "<si><t>" + QByteArray(30000, 'a') + "</t></si>", nBig / 30016, "</sst>", 0.01}});
    stCases.append({"tiny_cells", "rows of 16000 one-digit number cells, 500 MB",
                    {kSheetHead, "<row>" + QByteArray("<c><v>1</v></c> ").repeated(16000) + "</row>",
                     nBig / (16 * 16000 + 11), kSheetTail, 0.3},
                    {}});
    stCases.append({"rows_reversed", "tiny cells in rows from the last to the first, 500 MB",
                    {kSheetHead + "<row r=\"1000000\">" + QByteArray("<c><v>1</v></c> ").repeated(16000) + "</row>",
                     "<row r=\"1\">" + QByteArray("<c><v>1</v></c> ").repeated(16000) + "</row>",
                     nBig / (16 * 16000 + 17), kSheetTail, 0.3},
                    {}});
    // Few line breaks: a few megabytes on disk, yet packed looser than the
    // reader's ratio bound, so that only the nesting bound can stop it.
    stCases.append({"deep_nesting", "elements nested 100 million deep",
                    {kSheetHead + ruleRow(1), "<x> ", nBig / 4, "", 0.02},
                    {}});
    return stCases;
}

bool writeCase(const QString &szPath, const Case &stCase)
{
    // The small parts of a one-sheet package come from the test fixtures.
    const QMap<QString, QByteArray> stParts =
        SheetFixtures::package("x", stCase.sst.head.isEmpty() ? QByteArray() : QByteArray("x"));
    int nError = 0;
    zip_t *lpZip = zip_open(QFile::encodeName(szPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &nError);
    if (!lpZip)
        return false;
    for (auto it = stParts.cbegin(); it != stParts.cend(); ++it) {
        zip_source_t *lpSource = nullptr;
        if (it.key() == QLatin1String("xl/worksheets/sheet1.xml"))
            lpSource = zip_source_function(lpZip, &GeneratedSource::callback, new GeneratedSource(stCase.sheet));
        else if (it.key() == QLatin1String("xl/sharedStrings.xml"))
            lpSource = zip_source_function(lpZip, &GeneratedSource::callback, new GeneratedSource(stCase.sst));
        else
            lpSource = zip_source_buffer(lpZip, it.value().constData(), zip_uint64_t(it.value().size()), 0);
        if (!lpSource || zip_file_add(lpZip, it.key().toUtf8().constData(), lpSource, ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(lpSource);
            zip_discard(lpZip);
            return false;
        }
    }
    return zip_close(lpZip) == 0;
}

int readChild(const QString &szPath)
{
    EmExcelLibType nType = EmExcelLibType::None;
    void *lpHandle = openRuleWorkbook(szPath, nType);
    auto *lpBook = nType == EmExcelLibType::Book ? static_cast<IExcelBook *>(lpHandle) : nullptr;
    IExcelSheet *lpSheet = lpBook ? lpBook->getSheet(0) : nullptr;
    int nRows = 0;
    for (int r = 0; lpSheet && r < lpSheet->lastRow(); ++r) {
        if (!lpSheet->readStr(r, 0).isEmpty() || !lpSheet->readStr(r, 1).isEmpty())
            ++nRows;
    }
    const int nError = lpBook && !lpSheet ? int(lpBook->lastError()) : 0;
    std::printf("opened=%d sheet_read=%d rows=%d error=%d peak_mb=%.0f\n", lpHandle ? 1 : 0, lpSheet ? 1 : 0, nRows,
                nError, peakMb());
    releaseExcelBook(lpHandle, nType);
    return 0;
}

int importChild(const QString &szPath)
{
    OperParam record;
    QStandardItemModel errors;
    const bool blOk = parseRuleFileSync(szPath, QString(), EmRuleType::ByMatch, &errors, &record);
    const int nRows = record.ruleFileRows.value(EmRuleType::ByMatch).size();
    const QString szError = errors.rowCount() > 0 ? errors.item(0)->text() : QString();
    std::printf("imported=%d rows=%d peak_mb=%.0f first_error=%s\n", blOk ? 1 : 0, nRows, peakMb(),
                szError.toUtf8().constData());
    releaseExcelBook(record.ruleFileBooks.value(EmRuleType::ByMatch), record.ruleFileLibTypes.value(EmRuleType::ByMatch));
    return 0;
}

// Runs a child ("--read" or "--import"); its report line.
QByteArray runChild(const QString &szMode, const QString &szPath, double &dSeconds)
{
    QElapsedTimer timer;
    timer.start();
    QProcess proc;
    proc.start(QCoreApplication::applicationFilePath(), {szMode, szPath});
    const bool blDone = proc.waitForFinished(-1) && proc.exitStatus() == QProcess::NormalExit;
    dSeconds = timer.elapsed() / 1000.0;
    return blDone ? proc.readAllStandardOutput().trimmed() : QByteArray("child crashed");
}

double fieldOf(const QByteArray &szReport, const QByteArray &szKey)
{
    for (const QByteArray &part : szReport.split(' ')) {
        if (part.startsWith(szKey + '='))
            return part.mid(szKey.size() + 1).toDouble();
    }
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList stArgs = app.arguments().mid(1);
    if (stArgs.size() == 2 && stArgs.at(0) == QLatin1String("--read"))
        return readChild(stArgs.at(1));
    if (stArgs.size() == 2 && stArgs.at(0) == QLatin1String("--import"))
        return importChild(stArgs.at(1));
    if (stArgs.size() == 3 && stArgs.at(0) == QLatin1String("--write")) {
        if (stArgs.at(1) == QLatin1String("real_million_rows"))
            return SheetFixtures::writeNamePairsXlsx(stArgs.at(2), 1000000) ? 0 : 1;
        for (const Case &stCase : cases()) {
            if (stArgs.at(1) == QLatin1String(stCase.name))
                return writeCase(stArgs.at(2), stCase) ? 0 : 1;
        }
        return 1;
    }

    QTemporaryDir dir;
    const QString szPath = dir.filePath(QStringLiteral("rules.xlsx"));
    double dWorst = 0;
    auto fnRun = [&](const char *szName, const char *szWhat, const QString &szMode) {
        double dSeconds = 0;
        const QByteArray report = runChild(szMode, szPath, dSeconds);
        if (szMode == QLatin1String("--read"))
            dWorst = qMax(dWorst, fieldOf(report, "peak_mb"));
        std::printf("case=%s%s file_mb=%.1f s=%.1f %s  (%s)\n", szName, szMode == QLatin1String("--read") ? "" : "_import",
                    QFile(szPath).size() / double(kMiB), dSeconds, report.constData(), szWhat);
        std::fflush(stdout);
    };
    const bool blAll = stArgs.isEmpty();
    if (blAll || stArgs.contains(QLatin1String("real_million_rows"))) {
        if (!SheetFixtures::writeNamePairsXlsx(szPath, 1000000))
            return 1;
        fnRun("real_million_rows", "a real workbook of a million rows of two names", QStringLiteral("--read"));
        fnRun("real_million_rows", "the same, imported by match", QStringLiteral("--import"));
    }
    for (const Case &stCase : cases()) {
        if (!blAll && !stArgs.contains(QLatin1String(stCase.name)))
            continue;
        if (!writeCase(szPath, stCase)) {
            std::fprintf(stderr, "could not write %s\n", stCase.name);
            return 1;
        }
        // Packed tighter than the reader accepts, a case would only show that refusal.
        const qint64 nInflated = GeneratedSource(stCase.sheet).size() + GeneratedSource(stCase.sst).size();
        if (nInflated > XlsxLimits::kMaxInflateRatio * QFile(szPath).size())
            std::printf("case=%s packed past the reader's ratio bound\n", stCase.name);
        fnRun(stCase.name, stCase.what, QStringLiteral("--read"));
    }
    std::printf("worst_read_peak_mb=%.0f\n", dWorst);
    return 0;
}
