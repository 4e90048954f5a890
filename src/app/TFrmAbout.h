#pragma once

#include <QDialog>

class QLabel;

namespace quorvel {

// The about box: logo, name, maker, version, the maker's web address, the licence and the data
// folder in use.
class TFrmAbout : public QDialog {
    Q_OBJECT

public:
    explicit TFrmAbout(QWidget *parent = nullptr);

    // Shows where the program keeps its data (beside it, or in the user's data location).
    // The note, when there is one, says why the data is not where the user may look for it.
    void setDataFolder(const QString &folder, const QString &note = {});
    // Why spelling is not checked, shown once under the data folder; empty hides it.
    void setSpellingNote(const QString &note);

private:
    QLabel *m_dataFolder = nullptr;
    QLabel *m_spellingNote = nullptr;
};

} // namespace quorvel
