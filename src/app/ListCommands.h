#pragma once

#include "ArticleStore.h"
#include "WebsiteStore.h"

#include <QObject>

#include <functional>
#include <optional>
#include <vector>

class QAction;
class QListView;
class QMenu;
class QPushButton;

namespace quorvel {

class TFrmMain;
class TFrmURLEdit;

// The commands of the Website List and the Article List: add, update and remove entries,
// with their buttons, File menu items, double clicks and keys, "Add to Website list" for the
// page shown, and the undo of the latest removal in each list (Ctrl+Z in the list, or
// "Undo remove" in its menu) until that list changes again.
class ListCommands : public QObject {
    Q_OBJECT

public:
    explicit ListCommands(TFrmMain &window);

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

    QPushButton *BtnAddURL = nullptr;
    QPushButton *BtnUpdateURL = nullptr;
    QPushButton *BtnDeleteURL = nullptr;
    QPushButton *BtnAddUrlBtn = nullptr;
    QPushButton *BtnUpdateASite = nullptr;
    QPushButton *BtnDeleteASite = nullptr;
    QPushButton *BtnAddArticle2 = nullptr;
    QPushButton *BtnUpdateArticleCont = nullptr;
    QPushButton *BtnDeleteArticleCont = nullptr;
    QAction *N1 = nullptr;
    QAction *UpdateWebsite1 = nullptr;
    QAction *DeleteWebsite1 = nullptr;
    QAction *NewPost1 = nullptr;
    QAction *Update1 = nullptr;
    QAction *DeletePost1 = nullptr;
    QAction *UndoRemoveWebsite = nullptr;
    QAction *UndoRemoveArticle = nullptr;
    QMenu *WebsiteListMenu = nullptr;
    QMenu *ArticleListMenu = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildButtons();
    void buildMenus();
    QMenu *buildListMenu(QListView *list, const char *name, QAction *undo,
                         std::initializer_list<QAction *> commands);
    void forgetRemovals(QAbstractItemModel *names, bool websites);
    void showLists();
    // Runs a command; a failed write is shown in the hint strip, anything else ends it.
    void guarded(const std::function<void()> &command);

    TFrmMain &m_window;
    TFrmURLEdit *m_websiteEditor = nullptr;
    std::vector<StoredWebsite> m_removedWebsites;
    std::optional<StoredArticle> m_removedArticle;
};

} // namespace quorvel
