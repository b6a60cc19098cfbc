#pragma once

#include "ITarvLYExport.h"

#include <QList>

// Our own stand-in of the rating component: it records what it is given.
class CTarvLYStandIn : public ITarvLYExport, public ITarvLYChannel
{
public:
    ITarvLYChannel *channel() override { return this; }
    void submitRating(int nStars) override { m_stRatings.append(nStars); }

    // Every rating submitted, oldest first.
    QList<int> ratings() const { return m_stRatings; }

private:
    QList<int> m_stRatings;
};
