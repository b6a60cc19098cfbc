#include "FileInfoParser.h"

FileInfoParser::FileInfoParser()
{
    connect(this, qOverload<QList<QUrl>>(&FileInfoParser::sig_setParseList),
            this, qOverload<QList<QUrl>>(&FileInfoParser::setParseListImpl));
    connect(this, qOverload<QList<QString>>(&FileInfoParser::sig_setParseList),
            this, qOverload<QList<QString>>(&FileInfoParser::setParseListImpl));
    connect(this, &FileInfoParser::sig_setParseDir, this, &FileInfoParser::setParseDirImpl);
    connect(this, &FileInfoParser::sig_parse, this, &FileInfoParser::parseImpl);
    startThread();
}

FileInfoParser::~FileInfoParser()
{
    quit();
}

void FileInfoParser::setParseListImpl(QList<QUrl> stUrls)
{
    m_urls = std::move(stUrls);
    m_paths.clear();
    m_dirs.clear();
    setCounter(m_totalCount, m_urls.size());
}

void FileInfoParser::setParseListImpl(QList<QString> stPaths)
{
    m_paths = std::move(stPaths);
    m_urls.clear();
    m_dirs.clear();
    setCounter(m_totalCount, m_paths.size());
}

void FileInfoParser::setParseDirImpl(QList<QString> szDirs)
{
    m_dirs = std::move(szDirs);
    m_paths.clear();
    m_urls.clear();
    setCounter(m_totalCount, 0);
}

void FileInfoParser::parseImpl()
{
    setCounter(m_parsedCount, 0);
    setCounter(m_skippedCount, 0);
    setCounter(m_repeatedCount, 0);
    const CWorkerJob job = beginJob();
    m_results.clear();
    Q_UNUSED(job);
    emit finished(m_results);
    endJob();
}

void FileInfoParser::parse()
{
    if (pushJob(CWorkerJob::capture()))
        emit sig_parse();
}

void FileInfoParser::setParseList(QList<QUrl> stUrls)
{
    emit sig_setParseList(stUrls);
}

void FileInfoParser::setParseList(QList<QString> stPaths)
{
    emit sig_setParseList(stPaths);
}

void FileInfoParser::setParseDir(QList<QString> szDirs)
{
    emit sig_setParseDir(szDirs);
}

void FileInfoParser::disableParse()
{
    disableJobs();
}

void FileInfoParser::enableParse()
{
    enableJobs();
}
