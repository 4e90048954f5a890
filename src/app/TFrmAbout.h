#pragma once

#include <QDialog>

class QLabel;

namespace quorvel {

// The about box: logo, name, maker, version, the maker's web address and the data folder in use.
class TFrmAbout : public QDialog {
    Q_OBJECT

public:
    explicit TFrmAbout(QWidget *parent = nullptr);

    // Shows where the program keeps its data (beside it, or in the user's data location).
    void setDataFolder(const QString &folder);

private:
    QLabel *m_dataFolder = nullptr;
};

} // namespace quorvel
