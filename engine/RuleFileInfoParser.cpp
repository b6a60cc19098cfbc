#include "RuleFileInfoParser.h"

RuleFileInfoParser::RuleFileInfoParser()
{
    connect(this, qOverload<QUrl>(&RuleFileInfoParser::sig_setParseFile),
            this, qOverload<QUrl>(&RuleFileInfoParser::setParseFileImpl));
    connect(this, qOverload<QString>(&RuleFileInfoParser::sig_setParseFile),
            this, qOverload<QString>(&RuleFileInfoParser::setParseFileImpl));
    connect(this, &RuleFileInfoParser::sig_preParse, this, &RuleFileInfoParser::preParseImpl);
    connect(this, &RuleFileInfoParser::sig_parse, this, &RuleFileInfoParser::parseImpl);
    startThread();
}

RuleFileInfoParser::~RuleFileInfoParser()
{
    quit();
}

void RuleFileInfoParser::setParseFileImpl(QUrl stUrl)
{
    m_url = std::move(stUrl);
    m_path = m_url.toLocalFile();
}

void RuleFileInfoParser::setParseFileImpl(QString stPath)
{
    m_path = std::move(stPath);
    m_url = QUrl::fromLocalFile(m_path);
}

void RuleFileInfoParser::preParseImpl()
{
    emit preParseFinished(nullptr, 0, QStringList());
}

void RuleFileInfoParser::parseImpl(void *lpBook, int emExcelLibType, QString szSheetName, int emRuleType)
{
    Q_UNUSED(lpBook);
    Q_UNUSED(emExcelLibType);
    Q_UNUSED(szSheetName);
    Q_UNUSED(emRuleType);
    setCounter(m_validRowCount, 0);
    setCounter(m_invalidRowCount, 0);
    setCounter(m_totalRowCount, 0);
    const CWorkerJob job = beginJob();
    Q_UNUSED(job);
    emit finished();
    endJob();
}

void RuleFileInfoParser::preParse()
{
    emit sig_preParse();
}

void RuleFileInfoParser::parse(void *lpBook, int emExcelLibType, QString szSheetName, int emRuleType)
{
    if (pushJob(CWorkerJob::capture()))
        emit sig_parse(lpBook, emExcelLibType, szSheetName, emRuleType);
}

void RuleFileInfoParser::setParseFile(QUrl stUrl)
{
    emit sig_setParseFile(stUrl);
}

void RuleFileInfoParser::setParseFile(QString stPath)
{
    emit sig_setParseFile(stPath);
}

void RuleFileInfoParser::disableParse()
{
    disableJobs();
}

void RuleFileInfoParser::enableParse()
{
    enableJobs();
}
