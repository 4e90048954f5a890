#pragma once

#include "ArticleStore.h"
#include "WebsiteStore.h"

#include <QObject>

#include <functional>
#include <optional>
#include <vector>

class QAction;
class QListView;

namespace quorvel {

class ArticleEditing;
class CommandHost;
class TFrmURLEdit;
class Workspace;

// The commands of the Website List and the Article List: add, update and remove entries,
// offered as actions for the window's buttons and menus, and run on double clicks and keys, "Add to
// Website list" for the page shown, and the undo of the latest removal in each list (Ctrl+Z in the
// list, or "Undo remove" in its menu) until that list changes again.
class ListCommands : public QObject {
    Q_OBJECT

public:
    ListCommands(Workspace &workspace, ArticleEditing &articleEditing, CommandHost &host,
                 QObject *parent);

    // The lists whose double clicks, Delete and Ctrl+Z run the commands.
    void watchLists(QListView *websites, QListView *articles);

    // Shows a message; a modal message box unless replaced (tests answer it).
    std::function<void(const QString &text)> showMessage;

    // The website editor, made at its first use and kept.
    TFrmURLEdit *websiteEditor();

    void BtnAddURLClick();
    void BtnUpdateURLClick();
    void BtnDeleteURLClick();
    void BtnAddArticleClick();
    void BtnUpdateArticleClick();
    void BtnDeleteArticleClick();
    void BtnSaveAsNewWebsiteClick();
    void undoWebsiteRemoval();
    void undoArticleRemoval();
    // The latest website removal can no longer be undone (the list changed): the removed
    // websites' passwords leave the desktop keyring.
    void makeWebsiteRemovalFinal();

    // The commands as the window places them in its File menu, its button rows and the
    // lists' own menus.
    struct Actions {
        QAction *addWebsite = nullptr;
        QAction *updateWebsite = nullptr;
        QAction *removeWebsite = nullptr;
        QAction *addArticle = nullptr;
        QAction *updateArticle = nullptr;
        QAction *removeArticle = nullptr;
        QAction *undoWebsiteRemoval = nullptr;
        QAction *undoArticleRemoval = nullptr;
    };
    const Actions &actions() const { return m_actions; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildActions();
    void forgetRemovals(QAbstractItemModel *names, bool websites);
    // Runs a command; a failed write is shown in the hint strip, anything else ends it.
    void guarded(const std::function<void()> &command);

    Workspace &m_workspace;
    ArticleEditing &m_articleEditing;
    CommandHost &m_host;
    QListView *m_websiteList = nullptr;
    QListView *m_articleList = nullptr;
    Actions m_actions;
    TFrmURLEdit *m_websiteEditor = nullptr;
    std::vector<StoredWebsite> m_removedWebsites;
    std::optional<StoredArticle> m_removedArticle;
};

} // namespace quorvel
