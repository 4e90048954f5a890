#pragma once

#include "CurrentArticle.h"
#include "FieldHighlight.h"

#include <QDialog>

#include <array>
#include <functional>

class QBoxLayout;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QVBoxLayout;

namespace quorvel {

class ArticleStore;
class ArticleSurface;
class ContentEditor;
class DialogEscapeFilter;
class TWebbrowser;

// "Article Editor": the name and the 15 short and 3 detail clauses of an article, with the
// article's title and content carried in a hidden editor (GbBase) so they can be handed back
// to the main window after Confirm.
//
// The rows show the store's CurrentArticle, the one copy of the clauses that the paste
// shortcuts read; they are refilled whenever the store reloads it. What the user types is
// written into CurrentArticle only by Confirm, so Close and Escape leave it as it was.
class TFrmArticleEdit : public QDialog {
    Q_OBJECT
public:
    // `mainEditor` is the main window's title field and content editor, read at an edit
    // opening. Both must outlive the dialog.
    TFrmArticleEdit(ArticleStore &articles, const ArticleSurface &mainEditor,
                    QWidget *parent = nullptr);
    ~TFrmArticleEdit() override;

    // Fills the dialog for the current article (editExisting) or for a new one, and when
    // `show` is set runs it modally. Returns `confirmed`.
    bool OpenArticleEditor(bool editExisting, bool show);

    // The hidden editor's page used at each opening: 0 "Design" (Confirm then passes the
    // content through the engine), 1 "Source" (Confirm keeps it as typed).
    void setContentPage(int page) { m_contentPage = page; }

    // The title and content the dialog hands back after Confirm.
    QString editedTitle() const;
    QString editedSource() const;

    // Shows a message; replaced in tests.
    std::function<void(const QString &text)> showMessage;

    bool confirmed = false;

    void BtnConfirmClick();
    void BtnCloseClick();

    // Controls, named as the program names them (also their objectName).
    QWidget *SbName = nullptr;
    QLabel *LblArticleName = nullptr;
    QLineEdit *EdtArticleName = nullptr;
    QCheckBox *CbAdvance = nullptr;
    // The counts of the article's title and body, as the main window's editor shows them.
    QLabel *LblCounts = nullptr;
    QGroupBox *GbOther = nullptr;
    QScrollArea *SbArticleContent = nullptr;
    QLabel *LblShortClauseName = nullptr;
    QLabel *LblShortcut = nullptr;
    QLabel *LblClauseContent = nullptr;
    QPushButton *BtnConfirm = nullptr;
    QPushButton *BtnClose = nullptr;
    QGroupBox *GbBase = nullptr;
    QLineEdit *EdtArticleTitle = nullptr;
    QTabWidget *PageControlContent = nullptr;
    TWebbrowser *WbContent = nullptr;
    QPlainTextEdit *MmContent = nullptr;

    struct ShortClauseRow {
        QLineEdit *displayName = nullptr;
        QLabel *shortcut = nullptr;
        QLineEdit *text = nullptr;
    };
    struct DetailClauseBlock {
        QLabel *label = nullptr;
        QLineEdit *displayName = nullptr;
        QGroupBox *group = nullptr;
        QPlainTextEdit *text = nullptr;
    };
    std::array<ShortClauseRow, shortClauseCount> shortRows;
    std::array<DetailClauseBlock, detailClauseCount> detailBlocks;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildNameRow();
    void buildClauseRows(QWidget *content);
    void buildButtonPanel();
    void arrangeClauseColumns();
    void showDetailCaption(DetailClauseBlock &block, const QString &caption);
    void buildBaseContent();
    void showCounts();
    // The rows and captions from CurrentArticle.
    void showArticle();
    void showNewArticle();
    void writeArticle();
    void passContentThroughEngine();

    ArticleStore &m_articles;
    const ArticleSurface &m_mainEditor;
    ContentEditor *m_baseEditor = nullptr;
    QBoxLayout *m_clauseColumns = nullptr;
    QGridLayout *m_shortColumn = nullptr;
    QVBoxLayout *m_detailColumn = nullptr;
    DialogEscapeFilter *m_escape = nullptr;
    int m_contentPage = 0;
    FieldHighlight m_nameHighlight;
};

} // namespace quorvel
