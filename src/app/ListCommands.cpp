#include "ListCommands.h"
#include "LocalText.h"

#include "ArticleEditing.h"
#include "FlowRowLayout.h"
#include "FormFieldStore.h"
#include "InterfaceTexts.h"
#include "ObjectName.h"
#include "RememberedFieldsView.h"
#include "StoreError.h"
#include "TFrmMain.h"
#include "TFrmURLEdit.h"
#include "Workspace.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

namespace quorvel {

namespace {

// A row of buttons placed in a layout just after the given widget; where it is narrow the
// buttons wrap onto more lines.
QLayout *rowAfter(QWidget *widget)
{
    auto *layout = qobject_cast<QBoxLayout *>(widget->parentWidget()->layout());
    auto *row = new FlowRowLayout;
    row->setSpacing(2);
    layout->insertLayout(layout->indexOf(widget) + 1, row);
    return row;
}

} // namespace

ListCommands::ListCommands(TFrmMain &window) : QObject(&window), m_window(window)
{
    showMessage = [this](const QString &text) {
        QMessageBox::information(&m_window, m_window.applicationTitle(), text);
    };
    buildButtons();
    buildMenus();

    for (QListView *list : {m_window.LtSubmitUrl, m_window.LbArticleName})
        list->installEventFilter(this);
    connect(m_window.LtSubmitUrl, &QListView::doubleClicked, this,
            &ListCommands::BtnUpdateURLClick);
    connect(m_window.LbArticleName, &QListView::doubleClicked, this,
            &ListCommands::BtnUpdateArticleClick);

    Workspace &workspace = m_window.workspace();
    forgetRemovals(workspace.websites().names(), true);
    forgetRemovals(workspace.articles().names(), false);
}

void ListCommands::buildButtons()
{
    auto button = [this](QLayout *row, const char *caption, const char *name,
                         void (ListCommands::*command)()) {
        auto *b = named(new QPushButton(caption), name);
        connect(b, &QPushButton::clicked, this, command);
        row->addWidget(b);
        return b;
    };
    QLayout *websiteRow = rowAfter(m_window.LtSubmitUrl);
    BtnAddURL = button(websiteRow, texts::addWebsite, "BtnAddURL", &ListCommands::BtnAddURLClick);
    BtnUpdateURL =
        button(websiteRow, texts::updateWebsite, "BtnUpdateURL", &ListCommands::BtnUpdateURLClick);
    BtnDeleteURL =
        button(websiteRow, texts::removeWebsite, "BtnDeleteURL", &ListCommands::BtnDeleteURLClick);

    // The same three beside the login name and password of the selected website.
    QLayout *detailRow = rowAfter(m_window.EdtSiteArtID);
    BtnAddUrlBtn =
        button(detailRow, texts::addWebsite, "BtnAddUrlBtn", &ListCommands::BtnAddURLClick);
    BtnUpdateASite =
        button(detailRow, texts::updateWebsite, "BtnUpdateASite", &ListCommands::BtnUpdateURLClick);
    BtnDeleteASite =
        button(detailRow, texts::removeWebsite, "BtnDeleteASite", &ListCommands::BtnDeleteURLClick);

    QLayout *articleRow = rowAfter(m_window.LbArticleName);
    BtnAddArticle2 =
        button(articleRow, texts::addArticle, "BtnAddArticle2", &ListCommands::BtnAddArticleClick);
    BtnUpdateArticleCont = button(articleRow, texts::updatePost, "BtnUpdateArticleCont",
                                  &ListCommands::BtnUpdateArticleClick);
    BtnDeleteArticleCont = button(articleRow, texts::removeArticle, "BtnDeleteArticleCont",
                                  &ListCommands::BtnDeleteArticleClick);
}

void ListCommands::buildMenus()
{
    QMenu *file = m_window.MnFile;
    QAction *before = file->actions().value(0);
    auto item = [this, file, before](const char *caption, const char *name,
                                     void (ListCommands::*command)()) {
        auto *action = named(new QAction(caption, file), name);
        connect(action, &QAction::triggered, this, command);
        file->insertAction(before, action);
        return action;
    };
    N1 = item(texts::addWebsiteMenu, "N1", &ListCommands::BtnAddURLClick);
    UpdateWebsite1 = item(texts::updateWebsite, "UpdateWebsite1", &ListCommands::BtnUpdateURLClick);
    DeleteWebsite1 = item(texts::removeWebsite, "DeleteWebsite1", &ListCommands::BtnDeleteURLClick);
    file->insertSeparator(before);
    NewPost1 = item(texts::addPost, "NewPost1", &ListCommands::BtnAddArticleClick);
    Update1 = item(texts::updatePost, "Update1", &ListCommands::BtnUpdateArticleClick);
    DeletePost1 = item(texts::removeArticle, "DeletePost1", &ListCommands::BtnDeleteArticleClick);
    file->insertSeparator(before);

    auto undo = [this](QListView *list, const char *name, void (ListCommands::*command)()) {
        auto *action = named(new QAction(texts::undoRemove, list), name);
        // Shown in the menu; the key itself is taken in the list (see eventFilter).
        action->setShortcut(QKeySequence::Undo);
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setEnabled(false);
        connect(action, &QAction::triggered, this, command);
        return action;
    };
    UndoRemoveWebsite =
        undo(m_window.LtSubmitUrl, "UndoRemoveWebsite", &ListCommands::undoWebsiteRemoval);
    UndoRemoveArticle =
        undo(m_window.LbArticleName, "UndoRemoveArticle", &ListCommands::undoArticleRemoval);
    WebsiteListMenu = buildListMenu(m_window.LtSubmitUrl, "WebsiteListMenu", UndoRemoveWebsite,
                                    {N1, UpdateWebsite1, DeleteWebsite1});
    ArticleListMenu = buildListMenu(m_window.LbArticleName, "ArticleListMenu", UndoRemoveArticle,
                                    {NewPost1, Update1, DeletePost1});
}

QMenu *ListCommands::buildListMenu(QListView *list, const char *name, QAction *undo,
                                   std::initializer_list<QAction *> commands)
{
    auto *menu = named(new QMenu(list), name);
    for (QAction *command : commands)
        menu->addAction(command);
    menu->addSeparator();
    menu->addAction(undo);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, menu,
            [list, menu](const QPoint &at) { menu->popup(list->viewport()->mapToGlobal(at)); });
    return menu;
}

void ListCommands::forgetRemovals(QAbstractItemModel *names, bool websites)
{
    // Any change to the list after a removal makes that removal final.
    auto forget = [this, websites] {
        if (websites) {
            m_removedWebsites.clear();
            UndoRemoveWebsite->setEnabled(false);
        } else {
            m_removedArticle.reset();
            UndoRemoveArticle->setEnabled(false);
        }
    };
    connect(names, &QAbstractItemModel::rowsInserted, this, forget);
    connect(names, &QAbstractItemModel::rowsRemoved, this, forget);
    connect(names, &QAbstractItemModel::modelReset, this, forget);
    connect(names, &QAbstractItemModel::dataChanged, this, forget);
}

TFrmURLEdit *ListCommands::websiteEditor()
{
    if (!m_websiteEditor) {
        m_websiteEditor =
            new TFrmURLEdit(m_window.workspace().websites().currentWebsite(), &m_window);
        m_websiteEditor->showMessage = [this](const QString &text) { showMessage(text); };
    }
    return m_websiteEditor;
}

void ListCommands::guarded(const std::function<void()> &command)
{
    // What the user typed belongs to the website and article shown now, before any command
    // changes, moves or copies entries.
    m_window.saveEditorNow();
    try {
        command();
    } catch (const StoreError &error) {
        m_window.showHint(fromBytes(error.what()));
    } catch (...) {
        // The command ends; what it did before stands.
    }
}

void ListCommands::showLists()
{
    // The check box's own handler shows the lists.
    if (!m_window.CbWebsites->isChecked())
        m_window.CbWebsites->setChecked(true);
}

// ---------------------------------------------------------------------------------------------
// Websites

void ListCommands::BtnAddURLClick()
{
    guarded([this] {
        showLists();
        if (!websiteEditor()->OpenWebsiteEditor(TFrmURLEdit::Mode::Add))
            return;
        m_window.workspace().websites().CommitWebsite(false);
        m_window.LtSubmitUrl->setFocus();
        m_window.BtnRunClick();
    });
}

void ListCommands::BtnUpdateURLClick()
{
    guarded([this] {
        WebsiteStore &websites = m_window.workspace().websites();
        int index = websites.currentIndex();
        if (index < 0 || index >= websites.count())
            return;
        showLists();
        websites.currentWebsite().siteName = websites.names()->name(index);
        FormFieldStore fields(m_window.workspace().settings());
        RememberedFieldsView *remembered = websiteEditor()->PnlRememberedFields;
        remembered->setRecords(fields.records(index));
        if (!websiteEditor()->OpenWebsiteEditor(TFrmURLEdit::Mode::Edit))
            return;
        websites.CommitWebsite(true);
        fields.forget(index, remembered->forgotten());
        m_window.LtSubmitUrl->setFocus();
    });
}

void ListCommands::BtnDeleteURLClick()
{
    guarded([this] {
        WebsiteStore &websites = m_window.workspace().websites();
        std::vector<StoredWebsite> removed = websites.storedSelectedWebsites();
        if (removed.empty())
            return;
        websites.RemoveSelectedWebsites();
        m_removedWebsites = std::move(removed);
        UndoRemoveWebsite->setEnabled(true);
    });
}

void ListCommands::undoWebsiteRemoval()
{
    std::vector<StoredWebsite> removed = std::move(m_removedWebsites);
    m_removedWebsites.clear();
    UndoRemoveWebsite->setEnabled(false);
    guarded([this, &removed] { m_window.workspace().websites().restoreWebsites(removed); });
}

void ListCommands::BtnSaveAsNewWebsiteClick()
{
    guarded([this] {
        QLineEdit *address = m_window.EditCurURL;
        if (address->text().trimmed().isEmpty()) {
            showMessage(texts::pleaseEnterUrlDot);
            address->setFocus();
            return;
        }
        showLists();
        if (!websiteEditor()->OpenWebsiteEditor(TFrmURLEdit::Mode::Add, address->text()))
            return;
        m_window.workspace().websites().CommitWebsite(false);
        m_window.LtSubmitUrl->setFocus();
        m_window.BtnRunClick();
    });
}

// ---------------------------------------------------------------------------------------------
// Articles

void ListCommands::BtnAddArticleClick()
{
    guarded([this] {
        ArticleStore &articles = m_window.workspace().articles();
        showLists();
        articles.currentArticle().name.clear();
        ArticleEditing &editing = m_window.articleEditing();
        if (!editing.openArticleEditor(false, true))
            return;
        editing.applyEditedTitleAndContent();
        articles.CommitArticle(false);
        m_window.LbArticleName->setFocus();
    });
}

void ListCommands::BtnUpdateArticleClick()
{
    guarded([this] {
        ArticleStore &articles = m_window.workspace().articles();
        int index = articles.currentIndex();
        if (index < 0 || index >= articles.count())
            return;
        showLists();
        articles.currentArticle().name = articles.names()->name(index);
        ArticleEditing &editing = m_window.articleEditing();
        if (!editing.openArticleEditor(true, true))
            return;
        editing.applyEditedTitleAndContent();
        articles.CommitArticle(true);
        m_window.LbArticleName->setFocus();
    });
}

void ListCommands::BtnDeleteArticleClick()
{
    guarded([this] {
        ArticleStore &articles = m_window.workspace().articles();
        std::optional<StoredArticle> removed = articles.storedSelectedArticle();
        if (!removed)
            return;
        articles.RemoveSelectedArticles();
        m_removedArticle = std::move(removed);
        UndoRemoveArticle->setEnabled(true);
    });
}

void ListCommands::undoArticleRemoval()
{
    std::optional<StoredArticle> removed = std::move(m_removedArticle);
    m_removedArticle.reset();
    UndoRemoveArticle->setEnabled(false);
    if (removed)
        guarded([this, &removed] { m_window.workspace().articles().restoreArticle(*removed); });
}

bool ListCommands::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    bool websites = watched == m_window.LtSubmitUrl;
    if (key->key() == Qt::Key_Delete) {
        websites ? BtnDeleteURLClick() : BtnDeleteArticleClick();
        return true;
    }
    if (key->matches(QKeySequence::Undo)) {
        QAction *undo = websites ? UndoRemoveWebsite : UndoRemoveArticle;
        if (undo->isEnabled())
            undo->trigger();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quorvel
