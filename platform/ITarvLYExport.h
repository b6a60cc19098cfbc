#pragma once

// The rating component's channel, as the program uses it.
class ITarvLYChannel
{
public:
    virtual ~ITarvLYChannel() = default;
    // Number of stars lit when the user clicked the rating invitation (1..5).
    virtual void submitRating(int nStars) = 0;
};

// The rating component's export.
class ITarvLYExport
{
public:
    virtual ~ITarvLYExport() = default;
    virtual ITarvLYChannel *channel() = 0;
};
