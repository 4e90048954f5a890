#pragma once

#include <QLayout>
#include <QList>

namespace quorvel {

// Lays its items out left to right at their preferred widths and starts a new line where
// the next one would not fit: a row of buttons that wraps rather than cutting captions.
class FlowRowLayout : public QLayout {
public:
    explicit FlowRowLayout(QWidget *parent = nullptr);
    ~FlowRowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override { return static_cast<int>(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    // Places the items in `rect` (only measures unless `apply`); returns the height used.
    int arrange(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> m_items;
};

} // namespace quorvel
