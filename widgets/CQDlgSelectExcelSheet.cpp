/*
 * Builds one row per sheet name and keeps the chosen row's index. The radio buttons' ids in the
 * group equal the positions in the name list, and the frame beside each button carries the same
 * number in its object name. A click on a radio button or on its frame therefore ends in the
 * group's idToggled signal, which updates the index that the caller reads after the dialog closes.
 */
#include "CQDlgSelectExcelSheet.h"

#include "CDialogDrag.h"
#include "CQWidgetEx.h"
#include "DialogPlacement.h"
#include "ui_CQDlgSelectExcelSheet.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>

namespace {
// Joined with the row number to name a row's frame; eventFilter reads the number back from it.
const char *const kItemPrefix = "name_item";
const int kRowHeight = 38;
}

QFont CQDlgSelectExcelSheet::nameFont()
{
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(14);
    font.setWeight(QFont::Normal);
    return font;
}

// The cut is measured in nameFont, not in the font of the label that shows the name, so the two
// have to agree for the text to fit.
QString CQDlgSelectExcelSheet::elidedName(const QString &szName)
{
    return QFontMetrics(nameFont()).elidedText(szName, Qt::ElideRight, kNameWidth);
}

CQDlgSelectExcelSheet::CQDlgSelectExcelSheet(const QStringList &sheetNames, QWidget *parent)
    : CQDialogEx(parent, Qt::WindowFlags())
    , m_ui(new Ui_CQDlgSelectExcelSheet)
    , m_sheetNames(sheetNames)
{
    m_ui->setupUi(this);
    CDialogDrag::byArea(this, m_ui->divTitle);
    applyThemeStyleSheet();
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);

    // The group must exist before the first addRow, which takes the new row's number from it.
    m_lpGroup = new QButtonGroup(this);
    m_lpGroup->setExclusive(true);
    for (const QString &szName : m_sheetNames)
        addRow(szName);
    if (!m_sheetNames.isEmpty()) {
        // The stretch below the last row keeps a short list at the top.
        m_ui->verticalLayout_3->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
        // The toggled signal is not connected yet, so the index is set by hand on the next line.
        m_lpGroup->button(0)->setChecked(true);
        m_nSelected = 0;
    } else {
        // With no sheets the dialog can still be accepted, so a caller has to be ready for -1.
        m_nSelected = -1;
    }

    connect(m_lpGroup, &QButtonGroup::idToggled, this, &CQDlgSelectExcelSheet::selectedItemChanged);
    connect(m_ui->btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->btnLeft, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->btnRight, &QPushButton::clicked, this, &QDialog::accept);

    CQWidgetEx::addDropShadow(m_ui->ui_shadow, QPointF(0, 0), QColor(217, 217, 217, 255), 7);
    CQWidgetEx::centerWidget(this);
    DialogPlacement::keepInsideScreen(this);
}

CQDlgSelectExcelSheet::~CQDlgSelectExcelSheet()
{
    delete m_ui;
}

void CQDlgSelectExcelSheet::addRow(const QString &szName)
{
    // The count before adding is the new id: the first row gets 0, the third gets 2, matching the
    // index in m_sheetNames.
    const int n = m_lpGroup->buttons().size();
    auto *lpRow = new QWidget(m_ui->divSheetListContents);
    lpRow->setFixedHeight(kRowHeight);
    auto *lpRowLayout = new QHBoxLayout(lpRow);
    lpRowLayout->setSpacing(0);
    lpRowLayout->setContentsMargins(0, 0, 0, 0);

    auto *lpRadio = new QRadioButton(lpRow);
    lpRadio->setObjectName(QStringLiteral("radio%1").arg(n));
    lpRadio->setFixedSize(18, 18);
    lpRadio->setCursor(Qt::PointingHandCursor);
    m_lpGroup->addButton(lpRadio, n);

    auto *lpItem = new QWidget(lpRow);
    lpItem->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(kItemPrefix)).arg(n));
    // The width is the sum of the parts laid out below: 11 + 18 + 8 + 221 + 20 = 278. A change to
    // kNameWidth has to be made here too.
    lpItem->setFixedSize(278, kRowHeight);
    lpItem->setCursor(Qt::PointingHandCursor);
    // The leading dot limits the rule to plain QWidget objects, so the labels inside the frame get
    // no border of their own.
    lpItem->setStyleSheet(QStringLiteral(".QWidget{\n    background-color: #FFFFFF;\n    border-radius: 4px;\n"
                                         "    border: 1px solid #E7E7E7;\n}"));
    lpItem->installEventFilter(this);

    auto *lpItemLayout = new QHBoxLayout(lpItem);
    lpItemLayout->setSpacing(0);
    lpItemLayout->setContentsMargins(0, 0, 0, 0);
    lpItemLayout->addSpacerItem(new QSpacerItem(11, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
    auto *lpIcon = new QLabel(lpItem);
    lpIcon->setFixedSize(18, 18);
    lpIcon->setStyleSheet(
        QStringLiteral("QLabel{\n    border-image: url(:/theme_default/imgs/index/ic_rule_file.png);\n}"));
    lpItemLayout->addWidget(lpIcon);
    lpItemLayout->addSpacerItem(new QSpacerItem(8, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
    auto *lpName = new QLabel(lpItem);
    lpName->setFixedWidth(kNameWidth);
    lpName->setText(elidedName(szName));
    lpItemLayout->addWidget(lpName);
    lpItemLayout->addSpacerItem(new QSpacerItem(20, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));

    lpRowLayout->addSpacerItem(new QSpacerItem(16, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
    lpRowLayout->addWidget(lpRadio);
    lpRowLayout->addSpacerItem(new QSpacerItem(8, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    lpRowLayout->addWidget(lpItem);
    lpRowLayout->addSpacerItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));

    m_ui->verticalLayout_3->addWidget(lpRow);
}

// Moving from row 0 to row 2 reports both 0 unchecked and 2 checked; only the checked report may
// set the index, whichever comes first.
void CQDlgSelectExcelSheet::selectedItemChanged(int iCheckId, bool bChecked)
{
    if (bChecked)
        m_nSelected = iCheckId;
}

// Makes the whole frame act as its radio button: a left press on "name_item12" yields 12 and
// checks the button with that id. A name without a valid number, or with an unknown id, changes
// nothing. The event is still passed on to the base class.
bool CQDlgSelectExcelSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        const QString szName = watched->objectName();
        const int nPrefix = int(qstrlen(kItemPrefix));
        if (szName.startsWith(QLatin1String(kItemPrefix))) {
            bool blOk = false;
            const int nId = szName.mid(nPrefix).toInt(&blOk, 10);
            if (QAbstractButton *lpButton = blOk ? m_lpGroup->button(nId) : nullptr)
                lpButton->setChecked(true);
        }
    }
    return CQDialogEx::eventFilter(watched, event);
}

void CQDlgSelectExcelSheet::hideEvent(QHideEvent *event)
{
    // Sent whenever the dialog is hidden, accepted or not, so it does not tell whether a choice
    // was made.
    emit sigClosed();
    CQDialogEx::hideEvent(event);
}
