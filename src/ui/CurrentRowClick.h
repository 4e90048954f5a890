#pragma once

#include <QObject>

class QAbstractItemView;

namespace quorvel {

// Tells when a plain left click lands on the row that was already current. A view reports only
// changes of its current row; a click on the current row changes nothing, yet the user means
// "open this one" as much as with any other row.
class CurrentRowClick : public QObject {
    Q_OBJECT

public:
    explicit CurrentRowClick(QAbstractItemView *view);

signals:
    void clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAbstractItemView *m_view;
    bool m_pressedOnCurrentRow = false;
};

} // namespace quorvel
