#pragma once

#include "ITarvLYExport.h"

#include <QList>
#include <QStringList>

// Our own rating component: it keeps the channel it is given and the ratings
// submitted, in memory only; nothing leaves the machine.
class CTarvLYStandIn : public ITarvLYExport, public ITarvLYAccount, public ITarvLYChannel
{
public:
    // ITarvLYExport
    void setConfigFile(const QString &) override {}
    void init(const QString &, const QString &, const QString &, const QString &, const QString &) override {}
    void setCredentials(const QString &, const QString &, const QString &) override {}
    void setClientType(const QString &) override {}
    ITarvLYAccount *account() override { return this; }
    ITarvLYChannel *channel() override { return this; }

    // ITarvLYAccount
    void setParentWindow(quintptr) override {}
    void release() override {}

    // ITarvLYChannel
    void setChannel(const QString &strProductId, const QString &strDeveloperId,
                    const QString &strChannelCode, const QString &strStoreCode) override
    {
        m_stChannel = QStringList{strProductId, strDeveloperId, strChannelCode, strStoreCode};
    }
    void submitRating(int nStars) override { m_stRatings.append(nStars); }

    // Every rating submitted, oldest first.
    QList<int> ratings() const { return m_stRatings; }
    // Product id, developer id, channel code and store code last given.
    QStringList channelValues() const { return m_stChannel; }

private:
    QList<int> m_stRatings;
    QStringList m_stChannel;
};
