#pragma once

#include "SubmissionLog.h"

#include <QDialog>

class QComboBox;
class QDateTimeEdit;
class QLineEdit;

namespace quorvel {

// Edits one submission record: its state, date, page address, published address and reason.
// The published address is asked for with "published", the reason with "rejected".
class SubmissionRecordDialog : public QDialog {
    Q_OBJECT

public:
    SubmissionRecordDialog(const QString &caption, const Submission &record,
                           QWidget *parent = nullptr);

    Submission record() const;

    QComboBox *CbState = nullptr;
    QDateTimeEdit *EdtDate = nullptr;
    QLineEdit *EdtPageAddress = nullptr;
    QLineEdit *EdtSentAddress = nullptr;
    QLineEdit *EdtPublishedAddress = nullptr;
    QLineEdit *EdtReason = nullptr;

private:
    void followState();
};

} // namespace quorvel
