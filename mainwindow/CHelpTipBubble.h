#pragma once

#include <QImage>
#include <QMargins>
#include <QString>
#include <QWidget>

// The body of a help tip: its bubble picture, arrow at the bottom, stretched
// over the widget, with the text inside. Under its button the bubble shows the
// picture upside down, arrow up, and its text margins turn with it.
class CHelpTipBubble : public QWidget
{
    Q_OBJECT

public:
    // szPicture is a resource path; stMargins hold the text off the arrow-down picture's edges.
    CHelpTipBubble(const QString &szPicture, const QMargins &stMargins, QWidget *parent = nullptr);

    QString picture() const { return m_szPicture; }
    bool pointsUp() const { return m_blUp; }
    void setPointsUp(bool blUp);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_szPicture;
    QImage m_stDown;
    QImage m_stUp;
    QMargins m_stMargins;
    bool m_blUp = false;
};
