/*
 * Shows remembered field records in a three-column list and lets the user move the selected ones
 * into a forgotten list. setRecords stores the records and empties the forgotten list. showRecords
 * rebuilds every row from m_records in order. The forget button, or the Delete key caught by the
 * event filter, moves the selected records out. Row i of the list always stands for m_records[i],
 * and that is how a selected row is turned back into a record index.
 */
#include "RememberedFieldsView.h"

#include "LocalText.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel {

namespace {

// The page as the user knows it: host and path, without the scheme.
QString shortPage(const std::string &page)
{
    QUrl url(fromBytes(page));
    QString shown = url.host() + url.path();
    return shown.isEmpty() ? fromBytes(page) : shown;
}

} // namespace

RememberedFieldsView::RememberedFieldsView(QWidget *parent) : QWidget(parent)
{
    setObjectName("RememberedFieldsView");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *caption = new QLabel(tr("Remembered form fields (F4 fills them)"));
    layout->addWidget(caption);

    LvRememberedFields = new QTreeWidget;
    LvRememberedFields->setObjectName("LvRememberedFields");
    LvRememberedFields->setAccessibleName(tr("Remembered form fields"));
    LvRememberedFields->setHeaderLabels({tr("Page"), tr("Field"), tr("Value")});
    LvRememberedFields->setRootIsDecorated(false);
    // Several rows can be selected, so one click forgets them all.
    LvRememberedFields->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Long page addresses are shortened in the middle rather than widening the dialog.
    LvRememberedFields->setTextElideMode(Qt::ElideMiddle);
    LvRememberedFields->header()->setStretchLastSection(true);
    LvRememberedFields->setColumnWidth(0, 180);
    LvRememberedFields->setColumnWidth(1, 110);
    LvRememberedFields->setMinimumHeight(90);
    // The filter lets the Delete key forget the selected rows, as the button does.
    LvRememberedFields->installEventFilter(this);
    caption->setBuddy(LvRememberedFields);
    layout->addWidget(LvRememberedFields);

    auto *row = new QHBoxLayout;
    BtnForgetField = new QPushButton(tr("Forget field"));
    BtnForgetField->setObjectName("BtnForgetField");
    // Keeps Enter in an enclosing dialog from forgetting rows.
    BtnForgetField->setAutoDefault(false);
    BtnForgetField->setEnabled(false);
    row->addWidget(BtnForgetField);
    row->addStretch();
    layout->addLayout(row);

    connect(BtnForgetField, &QPushButton::clicked, this,
            &RememberedFieldsView::BtnForgetFieldClick);
    connect(LvRememberedFields, &QTreeWidget::itemSelectionChanged, this,
            [this] { BtnForgetField->setEnabled(!LvRememberedFields->selectedItems().isEmpty()); });
}

void RememberedFieldsView::setRecords(std::vector<FieldRecord> records)
{
    m_records = std::move(records);
    // The forgotten list only covers what was forgotten since the last set of records.
    m_forgotten.clear();
    showRecords();
}

void RememberedFieldsView::showRecords()
{
    // Rebuilding keeps row positions equal to record indexes; clearing also drops the selection,
    // so the button is disabled again below.
    LvRememberedFields->clear();
    for (const FieldRecord &record : m_records) {
        auto *item = new QTreeWidgetItem(
            {shortPage(record.page), fromBytes(record.label), record.caption()});
        item->setToolTip(0, fromBytes(record.page));
        item->setToolTip(1, fromBytes(record.field));
        LvRememberedFields->addTopLevelItem(item);
    }
    BtnForgetField->setEnabled(false);
}

void RememberedFieldsView::BtnForgetFieldClick()
{
    std::vector<int> rows;
    for (QTreeWidgetItem *item : LvRememberedFields->selectedItems())
        rows.push_back(LvRememberedFields->indexOfTopLevelItem(item));
    // Erasing from the highest row down keeps lower indexes valid: with rows 1 and 3 selected, 3
    // goes first, whereas erasing 1 first would move the old row 3 to 2.
    std::sort(rows.rbegin(), rows.rend());
    for (int row : rows) {
        // An item not found in the list gives -1 and is skipped.
        if (row < 0 || row >= static_cast<int>(m_records.size()))
            continue;
        m_forgotten.push_back(m_records[static_cast<size_t>(row)]);
        m_records.erase(m_records.begin() + row);
    }
    showRecords();
}

bool RememberedFieldsView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == LvRememberedFields && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        BtnForgetFieldClick();
        // The key press is consumed so the list does not handle it as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quorvel
