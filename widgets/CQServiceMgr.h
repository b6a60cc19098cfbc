#pragma once

#include "SingletonCls.h"

#include <QObject>

#include <memory>

class ITarvLYExport;

// Bridge to the maker's components. For now it holds the rating component's
// stand-in; the service component joins it with the application shell.
class CQServiceMgr : public QObject, public ShareCode::SingletonCls<CQServiceMgr>
{
    Q_OBJECT

public:
    explicit CQServiceMgr(QObject *parent = nullptr);
    ~CQServiceMgr() override;

    ITarvLYExport *ratingExport() const;

private:
    std::unique_ptr<ITarvLYExport> m_lpRating;
};
