#pragma once

#include "CQWorkerObject.h"
#include "FileInfo.h"

#include <QList>
#include <QStringList>
#include <QString>
#include <QUrl>

// Gathers files and folders into a file table, on its own thread.
class FileInfoParser : public CQWorkerObject
{
    Q_OBJECT

public:
    FileInfoParser();
    ~FileInfoParser() override;

    int parsedCount() const { return counter(m_parsedCount); }
    int skippedCount() const { return counter(m_skippedCount); }
    int repeatedCount() const { return counter(m_repeatedCount); }
    int totalCount() const { return counter(m_totalCount); }

    // Filters of the next gathering: parse() takes them with its request.
    bool skipDirs() const { return m_skipDirs.load(std::memory_order_relaxed); }
    void setSkipDirs(bool blSkip) { m_skipDirs.store(blSkip, std::memory_order_relaxed); }
    bool skipFiles() const { return m_skipFiles.load(std::memory_order_relaxed); }
    void setSkipFiles(bool blSkip) { m_skipFiles.store(blSkip, std::memory_order_relaxed); }
    bool recursive() const { return m_recursive.load(std::memory_order_relaxed); }
    void setRecursive(bool blRecursive) { m_recursive.store(blRecursive, std::memory_order_relaxed); }
    bool expandDirs() const { return m_expandDirs.load(std::memory_order_relaxed); }
    void setExpandDirs(bool blExpand) { m_expandDirs.store(blExpand, std::memory_order_relaxed); }

signals:
    void sig_setParseList(QList<QUrl> stUrls);
    void sig_setParseList(QList<QString> stPaths);
    void sig_setParseDir(QList<QString> szDirs);
    void sig_parse();
    void finished(QList<FileInfo> stResults);

private slots:
    void setParseListImpl(QList<QUrl> stUrls);
    void setParseListImpl(QList<QString> stPaths);
    void setParseDirImpl(QList<QString> szDirs);
    void parseImpl();

public slots:
    // Gathers into stTable, with the filters set now.
    void parse(CFileTable &stTable);
    void setParseList(QList<QUrl> stUrls);
    void setParseList(QList<QString> stPaths);
    void setParseDir(QList<QString> szDirs);
    void disableParse();
    void enableParse();

private:
    struct Gathering; // one parseImpl run: its job, first row and batcher

    QStringList inputPaths() const;
    void takeInputs(Gathering &stRun);
    void listDirs(Gathering &stRun);
    void expandInputs(Gathering &stRun);
    // The filter for an input taken as given: it must still exist and be of a
    // kind not left out; false (and counted as skipped) when dropped.
    bool acceptInput(const CWorkerJob::GatherFilters &stFilters, bool blExists, bool blDir);
    // Takes entries in order: filtered as inputs (blFilter) or only checked
    // to still exist, then built and added at their position.
    void walkEntries(Gathering &stRun, const QStringList &stEntries, bool blFilter);
    void addEntry(Gathering &stRun, FileInfo stInfo, int nPosition);

    // Touched by the worker's thread only.
    QList<QUrl> m_urls;
    QList<QString> m_paths;
    QList<FileInfo> m_results;
    QList<QString> m_dirs;

    std::atomic<int> m_parsedCount{0};
    std::atomic<int> m_skippedCount{0};
    std::atomic<int> m_repeatedCount{0};
    std::atomic<int> m_totalCount{0};
    std::atomic<bool> m_skipDirs{false};
    std::atomic<bool> m_skipFiles{false};
    std::atomic<bool> m_recursive{true};
    std::atomic<bool> m_expandDirs{false};
};
