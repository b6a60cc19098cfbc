#pragma once

#include <QComboBox>

// Combo box whose popup is a styled list (CQComboBoxListView); style sheets choose
// the side and gap of the popup through qproperty- declarations.
class CQComboBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(bool effectEnabled READ effectEnabled WRITE setEffectEnabled)
    Q_PROPERTY(int spacingBetweenBoxAndListView READ spacingBetweenBoxAndListView WRITE setSpacingBetweenBoxAndListView)
    Q_PROPERTY(PopUpDirection popUpDirection READ popUpDirection WRITE setPopUpDirection)

public:
    enum PopUpDirection {
        PopUpDirection_Down = 0,
        PopUpDirection_Left = 1,
        PopUpDirection_Up = 2,
        PopUpDirection_Right = 3,
    };
    Q_FLAG(PopUpDirection)

    explicit CQComboBox(QWidget *parent = nullptr);

    bool effectEnabled() const { return m_blEffectEnabled; }
    void setEffectEnabled(bool blEnabled) { m_blEffectEnabled = blEnabled; }
    int spacingBetweenBoxAndListView() const { return m_nSpacing; }
    void setSpacingBetweenBoxAndListView(int nSpacing) { m_nSpacing = nSpacing; }
    PopUpDirection popUpDirection() const { return m_emDirection; }
    // Takes an int: the meta-object hands flag-type values over as QFlag.
    void setPopUpDirection(int emDirection) { m_emDirection = PopUpDirection(emDirection); }

    // Where the popup goes when Qt has put it at stPopup, for a box nBoxHeight high
    // and a gap of nGap.
    static QPoint popupPosition(int emDirection, const QRect &stPopup, int nBoxHeight, int nGap);

    void showPopup() override;

private:
    bool m_blEffectEnabled = false;
    int m_nSpacing = 0;
    PopUpDirection m_emDirection = PopUpDirection_Down;
};
