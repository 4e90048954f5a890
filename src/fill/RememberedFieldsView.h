#pragma once

#include "FormFieldStore.h"

#include <QWidget>

#include <vector>

class QPushButton;
class QTreeWidget;

namespace quorvel {

// The remembered fields of one website, one row each (page, field, value), with a button
// (and the Delete key) that forgets the selected rows. It only collects what to forget; the
// caller applies it when the user confirms.
class RememberedFieldsView : public QWidget {
    Q_OBJECT

public:
    explicit RememberedFieldsView(QWidget *parent = nullptr);

    void setRecords(std::vector<FieldRecord> records);
    const std::vector<FieldRecord> &records() const { return m_records; }
    const std::vector<FieldRecord> &forgotten() const { return m_forgotten; }

    void BtnForgetFieldClick();

    QTreeWidget *LvRememberedFields = nullptr;
    QPushButton *BtnForgetField = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showRecords();

    std::vector<FieldRecord> m_records;
    std::vector<FieldRecord> m_forgotten;
};

} // namespace quorvel
