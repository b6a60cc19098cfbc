#pragma once

#include <QList>
#include <QSize>
#include <QWidget>

// Row of rating stars: hovering lights the stars up to the one under the pointer,
// a left press emits clicked(). The widget that places it installs a horizontal
// box layout on it before setSpacing or setCount is called.
class CQStarsRatin : public QWidget
{
    Q_OBJECT

public:
    explicit CQStarsRatin(QWidget *parent = nullptr);
    ~CQStarsRatin() override;

    void setStarSize(const QSize &stSize) { m_stStarSize = stSize; }
    QSize starSize() const { return m_stStarSize; }
    void setSpacing(int nSpacing);
    int spacing() const { return m_nSpacing; }
    void setNormalImage(const QString &szPath) { m_szNormalImage = szPath; }
    void setCheckedImage(const QString &szPath) { m_szCheckedImage = szPath; }
    void setCount(int nCount);
    int count() const { return m_nCount; }
    void setValue(int nValue);
    int value() const { return m_nValue; }

    // Stars lit by a pointer at x in the control's coordinates.
    int hoverValue(int x) const;

signals:
    void clicked();

protected:
    bool event(QEvent *e) override;

private:
    QList<QWidget *> m_stars;
    QSize m_stStarSize;
    int m_nSpacing = 0;
    int m_nCount = 0;
    int m_nValue = 0;
    QString m_szNormalImage;
    QString m_szCheckedImage;
};
