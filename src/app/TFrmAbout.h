#pragma once

#include <QDialog>

namespace quorvel {

// The about box: logo, name, maker, version and the maker's web address.
class TFrmAbout : public QDialog {
    Q_OBJECT

public:
    explicit TFrmAbout(QWidget *parent = nullptr);
};

} // namespace quorvel
