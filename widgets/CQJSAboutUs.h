#pragma once

#include "CQJSBase.h"

// Bridge of the about page.
class CQJSAboutUs : public CQJSBase
{
    Q_OBJECT

public:
    explicit CQJSAboutUs(QObject *parent = nullptr);

    // The service's about page for the current theme.
    QString url() override;
    QString title() override;
};
