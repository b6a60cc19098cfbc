#pragma once

#include "CQWorkerObject.h"

#include <QString>
#include <QStringList>
#include <QUrl>

// Opens spreadsheet rule files and reads their rows, on its own thread.
class RuleFileInfoParser : public CQWorkerObject
{
    Q_OBJECT

public:
    RuleFileInfoParser();
    ~RuleFileInfoParser() override;

    int validRowCount() const { return counter(m_validRowCount); }
    int invalidRowCount() const { return counter(m_invalidRowCount); }
    int totalRowCount() const { return counter(m_totalRowCount); }

signals:
    void sig_setParseFile(QUrl stUrl);
    void sig_setParseFile(QString stPath);
    void sig_preParse();
    void sig_parse(void *lpBook, int emExcelLibType, QString szSheetName, int emRuleType);
    void preParseFinished(void *lpBook, int emExcelLibType, QStringList stSheets);
    void finished();

private slots:
    void setParseFileImpl(QUrl stUrl);
    void setParseFileImpl(QString stPath);
    void preParseImpl();
    void parseImpl(void *lpBook, int emExcelLibType, QString szSheetName, int emRuleType);

public slots:
    void preParse();
    // Imports into the record and error list of stTable.
    void parse(CFileTable &stTable, void *lpBook, int emExcelLibType, QString szSheetName, int emRuleType);
    void setParseFile(QUrl stUrl);
    void setParseFile(QString stPath);
    void disableParse();
    void enableParse();

private:
    // The rule file as a path: the URL's local file when a URL was set.
    QString ruleFilePath() const;
    // The import into the job's record and error list (the record then owns the book).
    void parseRuleFile(const CWorkerJob &stJob, void *lpBook, EmExcelLibType emExcelLibType,
                       const QString &szSheetName, EmRuleType emRuleType);

    std::atomic<int> m_validRowCount{0};
    std::atomic<int> m_invalidRowCount{0};
    std::atomic<int> m_totalRowCount{0};
    // Touched by the worker's thread only.
    QUrl m_url;
    QString m_path;
};
