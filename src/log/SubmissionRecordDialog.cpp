/*
 * Edits one submission record in a dialog. The constructor fills one field per part of the record.
 * followState moves the focus to the field the chosen state needs. record() builds a new
 * Submission from whatever the fields hold.
 */
#include "SubmissionRecordDialog.h"
#include "LocalText.h"

#include "ObjectName.h"
#include "WindowFit.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace quorvel {

namespace {

// Listed in the enum's order, so a combo index and a state's value are the same number in both
// directions.
constexpr SubmissionState states[] = {SubmissionState::Pasted, SubmissionState::Submitted,
                                      SubmissionState::Published, SubmissionState::Rejected};

} // namespace

SubmissionRecordDialog::SubmissionRecordDialog(const QString &caption, const Submission &record,
                                               QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(caption);
    auto *form = new QFormLayout;
    CbState = named(new QComboBox, "CbState");
    for (SubmissionState state : states)
        CbState->addItem(fromBytes(submissionStateName(state)));
    // This works only because the items were added in the enum's order.
    CbState->setCurrentIndex(static_cast<int>(record.state));
    // The stored time is in UTC; the edit shows it in local time.
    EdtDate = named(new QDateTimeEdit(record.when.toLocalTime()), "EdtDate");
    EdtDate->setCalendarPopup(true);
    EdtPageAddress = named(new QLineEdit(fromBytes(record.pageAddress)), "EdtPageAddress");
    EdtSentAddress = named(new QLineEdit(fromBytes(record.sentAddress)), "EdtSentAddress");
    EdtSentAddress->setPlaceholderText(tr("Where the form with the article went"));
    EdtPublishedAddress =
        named(new QLineEdit(fromBytes(record.publishedAddress)), "EdtPublishedAddress");
    EdtReason = named(new QLineEdit(fromBytes(record.reason)), "EdtReason");
    EdtReason->setPlaceholderText(tr("Why the website turned the article down"));
    form->addRow(tr("&State:"), CbState);
    form->addRow(tr("&Date:"), EdtDate);
    form->addRow(tr("&Page address:"), EdtPageAddress);
    form->addRow(tr("Form sent &to:"), EdtSentAddress);
    form->addRow(tr("P&ublished address:"), EdtPublishedAddress);
    form->addRow(tr("&Reason:"), EdtReason);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(CbState, &QComboBox::currentIndexChanged, this, &SubmissionRecordDialog::followState);
    // Called once here so the focus already follows the record's state when the dialog opens.
    followState();
    // The dialog is 520 wide, with the height the laid-out fields ask for.
    WindowFit::install(this, QSize(520, sizeHint().height()));
}

// The field the chosen state asks for takes the focus.
void SubmissionRecordDialog::followState()
{
    const auto state = states[CbState->currentIndex()];
    if (state == SubmissionState::Published)
        EdtPublishedAddress->setFocus();
    else if (state == SubmissionState::Rejected)
        EdtReason->setFocus();
}

Submission SubmissionRecordDialog::record() const
{
    Submission record;
    record.state = states[CbState->currentIndex()];
    record.when = EdtDate->dateTime();
    // Addresses lose surrounding blanks; the reason is free text and is kept exactly as typed.
    record.pageAddress = toBytes(EdtPageAddress->text().trimmed());
    record.sentAddress = toBytes(EdtSentAddress->text().trimmed());
    record.publishedAddress = toBytes(EdtPublishedAddress->text().trimmed());
    record.reason = toBytes(EdtReason->text());
    return record;
}

} // namespace quorvel
