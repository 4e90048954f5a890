#pragma once

#include "PasswordVault.h"
#include "PasteSource.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
class QTimer;

#include <functional>
#include <memory>
#include <string>

namespace quorvel {

class Campaign;
class DataExchange;
class EditedFields;
class FolderWatch;
class KeyringPasswords;
class PasteCommands;
class Workspace;
struct WindowSettings;

// The program's data and commands, apart from any window: the data folder with its lists and
// settings, the submission log, export and import, and the paste commands with their secret
// clipboard. Windows
// show what it holds and call its operations; it reports through signals.
class Session : public QObject, private PasteSource {
    Q_OBJECT

public:
    // Opens the data folder, made (readable by its owner only) when missing. A commit that a
    // crash interrupted is carried out before anything is read. Passwords the folder keeps in
    // a keyring are kept in the vault given, by default the desktop keyring.
    explicit Session(const QString &dataFolder, QObject *parent = nullptr,
                     std::unique_ptr<PasswordVault> vault = {});
    ~Session() override;

    // The folder, ending with a separator.
    const QString &dataFolder() const { return m_dataFolder; }
    // False when the folder could neither be made nor used: nothing will be kept.
    bool folderUsable() const { return m_folderUsable; }
    Workspace &workspace() { return *m_workspace; }
    PasteCommands &paste() { return *m_paste; }
    KeyringPasswords &keyring() { return *m_keyring; }
    // The current article taken round the websites: Next site and the submitted forms.
    Campaign &campaign() { return *m_campaign; }

    // Export and import; the window answers their questions and shows their progress.
    DataExchange &exchange() { return *m_exchange; }

    // Export and Import, after what the window's fields hold is stored. An import that
    // completed reloads the folder and emits dataReplaced.
    void exportData();
    void importData();

    // "Keep passwords in the desktop keyring", checked while the data folder does. Checking
    // it moves every password into the keyring, unchecking brings them back into the file;
    // it stays disabled while they move, and shows where they are once the move ended.
    QAction *passwordsInKeyringAction() const { return m_keyringAction; }
    // Starts reading the passwords the keyring holds for the websites (after the lists were
    // loaded); the program goes on meanwhile.
    void readKeyringPasswords();

    // The fields the window holds; until set, they paste nothing.
    void setEditedFields(EditedFields *fields) { m_fields = fields; }
    // Stores what the window holds for the shown website and article: a save point before a
    // command that moves what is stored.
    void storeEditedFields();

    // Runs a store operation. A write that fails is reported through storeFailed; any other
    // failure just ends the operation. True when it ran to its end. A change another program
    // made to the data folder is taken first; while one is still arriving, nothing runs.
    bool run(const std::function<void()> &operation);

    // Another program's change of the data folder (a file synchroniser) is taken as soon as
    // it has settled and reads as a whole: what the user typed and has not stored yet is
    // stored into it first, keeping the other version beside where both changed the same
    // entry; then everything is loaded again and changedElsewhere() tells the views. Returns
    // false while a change is still arriving or the folder cannot be read: the program then
    // writes nothing.
    bool takeChangesFromElsewhere();
    // While the program itself copies into the data folder (an import), its files are not
    // taken as another program's change.
    void holdChangesFromElsewhere(bool hold);
    // How long a change that does not read as a whole is waited for before it is taken as it
    // is (a names file edited by hand may name an entry with no settings).
    static constexpr int arrivalPatienceMilliseconds = 10000;

    // The selected article's body went into a page of the website shown, at the address (the
    // current page of the browser): the submission log notes it as pasted, and a form that page
    // submits as submitted.
    void recordBodyPaste(const std::string &pageAddress);

    // What the program stores when it ends: the window's settings, and the article's title
    // and content, together. Throws StoreError when they cannot be written.
    void saveAtClose(const WindowSettings &window);

    // Reads the data folder again after its files were replaced (an import): the settings and
    // the lists anew, no current website or article.
    void reload();

signals:
    void storeFailed(const QString &message);
    // A line for the hint strip: where the passwords went, why a paste did nothing, which
    // website Next site went to, or that a submitted form was recorded.
    void hint(const QString &message);
    void submissionLogChanged();
    // Another program's change of the data folder was loaded: the lists, the shown website
    // and the selected article hold it now.
    void changedElsewhere();
    // The folder's files were replaced (an import) and read anew, with no current website
    // or article: every view loads what it shows again.
    void dataReplaced();

private:
    QString textOf(const FillValue &value) const override;
    FormattedText body() const override;
    bool pasteReplacesContent(const QWidget *field) const override;
    QString unavailable(const FillValue &value) const override;
    void setPasswordsInKeyring(bool inKeyring);
    void noteKeptVersion(const std::string &name);
    // True when a change of the folder may wait to be taken.
    bool mayBeBehind() const;

    QString m_dataFolder;
    bool m_folderUsable = false;
    std::unique_ptr<Workspace> m_workspace;
    std::unique_ptr<PasteCommands> m_paste;
    std::unique_ptr<KeyringPasswords> m_keyring;
    DataExchange *m_exchange = nullptr;
    // Declared after the keyring passwords: destroyed first, so no answer reaches them late.
    std::unique_ptr<PasswordVault> m_vault;
    Campaign *m_campaign = nullptr;
    QAction *m_keyringAction = nullptr;
    EditedFields *m_fields = nullptr;
    FolderWatch *m_watch = nullptr;
    QTimer *m_arrivalPatience = nullptr;
    bool m_patienceOver = false;
    // A change was seen that could not be taken yet.
    bool m_behind = false;
    bool m_holding = false;
    bool m_takingChanges = false;
    // The entries kept beside the user's while a change is taken.
    QStringList m_keptVersions;
};

} // namespace quorvel
