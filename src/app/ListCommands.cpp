/*
 * Runs the list commands for websites and articles, each through guarded, which first asks the
 * host to store pending edits and turns a StoreError into a hint. A removal keeps what it took
 * (every selected website, or one article) so the matching undo action can restore it. Any later
 * change to that list's name model disables the undo, and for websites hands the kept entries to
 * forgetRemovedForGood. The actions are built once in the constructor. watchLists must run before
 * any command that focuses a list, since m_websiteList and m_articleList start null.
 */
#include "ListCommands.h"
#include "LocalText.h"

#include "ArticleEditing.h"
#include "CommandHost.h"
#include "FormFieldStore.h"
#include "InterfaceTexts.h"
#include "ObjectName.h"
#include "RememberedFieldsView.h"
#include "StoreError.h"
#include "TFrmURLEdit.h"
#include "Workspace.h"

#include <QAction>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QListView>
#include <QMessageBox>

namespace quorvel {

ListCommands::ListCommands(Workspace &workspace, ArticleEditing &articleEditing, CommandHost &host,
                           QObject *parent)
    : QObject(parent), m_workspace(workspace), m_articleEditing(articleEditing), m_host(host)
{
    // The lambda looks up showMessage at call time (see websiteEditor), so replacing this member
    // later also reaches an editor that already exists.
    showMessage = [this](const QString &text) {
        QMessageBox::information(m_host.dialogParent(), m_host.applicationTitle(), text);
    };
    // The actions must exist before forgetRemovals, whose handlers disable the undo actions.
    buildActions();
    // The flag picks which list's pending removal a change to that model discards.
    forgetRemovals(workspace.websites().names(), true);
    forgetRemovals(workspace.articles().names(), false);
}

void ListCommands::watchLists(QListView *websites, QListView *articles)
{
    // Kept so add and update can give the list focus again, and so eventFilter can tell which list
    // a key came from.
    m_websiteList = websites;
    m_articleList = articles;
    for (QListView *list : {websites, articles})
        list->installEventFilter(this);
    connect(websites, &QListView::doubleClicked, this, &ListCommands::BtnUpdateURLClick);
    connect(articles, &QListView::doubleClicked, this, &ListCommands::BtnUpdateArticleClick);
}

void ListCommands::buildActions()
{
    // Each action is a child of this object, carries the object name given, and runs its member
    // function when triggered.
    auto command = [this](const char *caption, const char *name, void (ListCommands::*run)()) {
        auto *action = named(new QAction(caption, this), name);
        connect(action, &QAction::triggered, this, run);
        return action;
    };
    m_actions.addWebsite = command(texts::addWebsiteMenu, "N1", &ListCommands::BtnAddURLClick);
    m_actions.updateWebsite =
        command(texts::updateWebsite, "UpdateWebsite1", &ListCommands::BtnUpdateURLClick);
    m_actions.removeWebsite =
        command(texts::removeWebsite, "DeleteWebsite1", &ListCommands::BtnDeleteURLClick);
    m_actions.addArticle = command(texts::addPost, "NewPost1", &ListCommands::BtnAddArticleClick);
    m_actions.updateArticle =
        command(texts::updatePost, "Update1", &ListCommands::BtnUpdateArticleClick);
    m_actions.removeArticle =
        command(texts::removeArticle, "DeletePost1", &ListCommands::BtnDeleteArticleClick);

    // Captures command by reference; it is used only inside buildActions, while command is still
    // alive.
    auto undo = [&](const char *name, void (ListCommands::*run)()) {
        QAction *action = command(texts::undoRemove, name, run);
        // Shown in the menu; the key itself is taken in the list (see eventFilter).
        action->setShortcut(QKeySequence::Undo);
        action->setShortcutContext(Qt::WidgetShortcut);
        // Starts disabled because nothing has been removed yet.
        action->setEnabled(false);
        return action;
    };
    m_actions.undoWebsiteRemoval = undo("UndoRemoveWebsite", &ListCommands::undoWebsiteRemoval);
    m_actions.undoArticleRemoval = undo("UndoRemoveArticle", &ListCommands::undoArticleRemoval);
}

void ListCommands::forgetRemovals(QAbstractItemModel *names, bool websites)
{
    // Any change to the list after a removal makes that removal final.
    auto forget = [this, websites] {
        if (websites) {
            makeWebsiteRemovalFinal();
            m_actions.undoWebsiteRemoval->setEnabled(false);
        } else {
            m_removedArticle.reset();
            m_actions.undoArticleRemoval->setEnabled(false);
        }
    };
    // dataChanged and modelReset count too, so renaming or editing an entry, or reloading the
    // list, also ends the undo.
    connect(names, &QAbstractItemModel::rowsInserted, this, forget);
    connect(names, &QAbstractItemModel::rowsRemoved, this, forget);
    connect(names, &QAbstractItemModel::modelReset, this, forget);
    connect(names, &QAbstractItemModel::dataChanged, this, forget);
}

void ListCommands::makeWebsiteRemovalFinal()
{
    // The entries are moved out and the vector cleared before the keyring call. The pending list
    // is then empty and the undo disabled even if forgetRemovedForGood throws. The clear is needed
    // because a moved-from vector is only left in a valid state, not one that is sure to be empty.
    std::vector<StoredWebsite> removed = std::move(m_removedWebsites);
    m_removedWebsites.clear();
    m_actions.undoWebsiteRemoval->setEnabled(false);
    m_workspace.websites().forgetRemovedForGood(removed);
}

TFrmURLEdit *ListCommands::websiteEditor()
{
    if (!m_websiteEditor) {
        m_websiteEditor =
            new TFrmURLEdit(m_workspace.websites().currentWebsite(), m_host.dialogParent());
        // Forwards through this object rather than copying showMessage, so a replacement set after
        // the editor is made still applies.
        m_websiteEditor->showMessage = [this](const QString &text) { showMessage(text); };
    }
    return m_websiteEditor;
}

void ListCommands::guarded(const std::function<void()> &command)
{
    // What the user typed belongs to the website and article shown now, before any command
    // changes, moves or copies entries.
    m_host.storeEdits();
    try {
        command();
    } catch (const StoreError &error) {
        // The error text arrives as bytes and goes to the hint strip, not to a dialog.
        m_host.showHint(fromBytes(error.what()));
    } catch (...) {
        // The command ends; what it did before stands.
    }
}

// ---------------------------------------------------------------------------------------------
// Websites

void ListCommands::BtnAddURLClick()
{
    guarded([this] {
        m_host.showLists();
        // A cancelled editor returns before CommitWebsite, so the store is unchanged.
        if (!websiteEditor()->OpenWebsiteEditor(TFrmURLEdit::Mode::Add))
            return;
        m_workspace.websites().CommitWebsite(false);
        m_websiteList->setFocus();
        m_host.openCurrentWebsite();
    });
}

void ListCommands::BtnUpdateURLClick()
{
    guarded([this] {
        WebsiteStore &websites = m_workspace.websites();
        int index = websites.currentIndex();
        // With no usable selection (index -1, or past the end), there is nothing to edit.
        if (index < 0 || index >= websites.count())
            return;
        m_host.showLists();
        // The current website takes the selected row's name before the editor opens.
        websites.currentWebsite().siteName = websites.names()->name(index);
        FormFieldStore fields(m_workspace.settings());
        RememberedFieldsView *remembered = websiteEditor()->PnlRememberedFields;
        // The row's remembered form fields load into the editor's panel. Those marked forgotten
        // are dropped from the store only after the edit is confirmed, so Cancel keeps them.
        remembered->setRecords(fields.records(index));
        if (!websiteEditor()->OpenWebsiteEditor(TFrmURLEdit::Mode::Edit))
            return;
        websites.CommitWebsite(true);
        fields.forget(index, remembered->forgotten());
        m_websiteList->setFocus();
    });
}

void ListCommands::BtnDeleteURLClick()
{
    guarded([this] {
        WebsiteStore &websites = m_workspace.websites();
        // Taken before the removal, while the selection still names the entries. An empty
        // selection does nothing and leaves any earlier undo in place.
        std::vector<StoredWebsite> removed = websites.storedSelectedWebsites();
        if (removed.empty())
            return;
        // If this removal fires forgetRemovals, the earlier pending removal is made final. The new
        // entries are stored, and undo enabled, only afterwards.
        websites.RemoveSelectedWebsites();
        m_removedWebsites = std::move(removed);
        m_actions.undoWebsiteRemoval->setEnabled(true);
    });
}

void ListCommands::undoWebsiteRemoval()
{
    // Taken out before the restore. If restoring changes the list and forgetRemovals fires,
    // makeWebsiteRemovalFinal finds nothing instead of the websites being restored.
    std::vector<StoredWebsite> removed = std::move(m_removedWebsites);
    m_removedWebsites.clear();
    m_actions.undoWebsiteRemoval->setEnabled(false);
    guarded([this, &removed] { m_workspace.websites().restoreWebsites(removed); });
}

void ListCommands::BtnSaveAsNewWebsiteClick()
{
    guarded([this] {
        const QString address = m_host.shownAddress();
        // An address of only spaces counts as empty: the user sees a message, focus goes back to
        // the address field, and no editor opens.
        if (address.trimmed().isEmpty()) {
            showMessage(texts::pleaseEnterUrlDot);
            m_host.focusAddress();
            return;
        }
        m_host.showLists();
        // The shown address is passed to the editor along with the Add mode.
        if (!websiteEditor()->OpenWebsiteEditor(TFrmURLEdit::Mode::Add, address))
            return;
        m_workspace.websites().CommitWebsite(false);
        m_websiteList->setFocus();
        m_host.openCurrentWebsite();
    });
}

// ---------------------------------------------------------------------------------------------
// Articles

void ListCommands::BtnAddArticleClick()
{
    guarded([this] {
        ArticleStore &articles = m_workspace.articles();
        m_host.showLists();
        // Only the name of the current article is cleared here.
        articles.currentArticle().name.clear();
        ArticleEditing &editing = m_articleEditing;
        if (!editing.openArticleEditor(false, true))
            return;
        // The edited title and content go into the current article before CommitArticle writes it.
        editing.applyEditedTitleAndContent();
        articles.CommitArticle(false);
        m_articleList->setFocus();
    });
}

void ListCommands::BtnUpdateArticleClick()
{
    guarded([this] {
        ArticleStore &articles = m_workspace.articles();
        int index = articles.currentIndex();
        if (index < 0 || index >= articles.count())
            return;
        m_host.showLists();
        articles.currentArticle().name = articles.names()->name(index);
        ArticleEditing &editing = m_articleEditing;
        if (!editing.openArticleEditor(true, true))
            return;
        editing.applyEditedTitleAndContent();
        articles.CommitArticle(true);
        m_articleList->setFocus();
    });
}

void ListCommands::BtnDeleteArticleClick()
{
    guarded([this] {
        ArticleStore &articles = m_workspace.articles();
        // Only one article is kept for undo, unlike websites, where every selected entry is kept.
        std::optional<StoredArticle> removed = articles.storedSelectedArticle();
        if (!removed)
            return;
        articles.RemoveSelectedArticles();
        // Set after RemoveSelectedArticles, so a forget fired by that removal clears only the
        // earlier article.
        m_removedArticle = std::move(removed);
        m_actions.undoArticleRemoval->setEnabled(true);
    });
}

void ListCommands::undoArticleRemoval()
{
    // Cleared before the restore for the same reason as undoWebsiteRemoval.
    std::optional<StoredArticle> removed = std::move(m_removedArticle);
    m_removedArticle.reset();
    m_actions.undoArticleRemoval->setEnabled(false);
    // Nothing is restored when no removal is pending.
    if (removed)
        guarded([this, &removed] { m_workspace.articles().restoreArticle(*removed); });
}

bool ListCommands::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // Any watched object other than the website list counts as the article list.
    bool websites = watched == m_websiteList;
    // Delete is consumed in both lists even with nothing selected; the delete command then does
    // nothing.
    if (key->key() == Qt::Key_Delete) {
        websites ? BtnDeleteURLClick() : BtnDeleteArticleClick();
        return true;
    }
    // Returning true keeps the undo key from the list view whether or not an undo is pending.
    if (key->matches(QKeySequence::Undo)) {
        QAction *undo = websites ? m_actions.undoWebsiteRemoval : m_actions.undoArticleRemoval;
        if (undo->isEnabled())
            undo->trigger();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quorvel
