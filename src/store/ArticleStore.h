#pragma once

#include "CurrentArticle.h"
#include "FileSystem.h"
#include "ListSelection.h"
#include "NameListModel.h"

#include <QObject>

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvel {

class ArticleSurface;
class SettingsFile;

// One article as the data folder holds it, at the list position it had: its name, the lines
// of its clause section and the stored form of its title key exactly as stored, and the bytes
// of its files (missing ones as nothing).
struct StoredArticle {
    int position = -1;
    std::string name;
    std::vector<std::string> clauseSection;
    std::optional<std::string> title;
    std::optional<std::string> content;
    std::array<std::optional<std::string>, detailClauseCount> details;
    // Its submission records as stored, by website position.
    std::vector<std::pair<int, std::string>> submissions;
};

// The Article List: the names in "articles.txt"; per list position N the title under key
// "ArticleTitleN.txt" of section "defualt", the clauses in section "softwareN", the content
// in "htmlN.txt" and the detail clause texts in "ContentN_1.txt" .. "ContentN_3.txt".
// While the list is empty, the title field and content editor hold the scratch article,
// stored under the word "default" in place of N.
//
// Every operation changes its files all or nothing (FileTransaction); one that fails throws
// StoreError and leaves the files as they were.
class ArticleStore : public QObject {
    Q_OBJECT

public:
    ArticleStore(SettingsFile &settings, std::string dataFolder, QObject *parent = nullptr);

    void setSurface(ArticleSurface *surface) { m_surface = surface; }

    NameListModel *names() { return &m_names; }
    ListSelection *selection() { return &m_selection; }
    int count() const { return m_names.count(); }
    int currentIndex() const { return m_selection.currentRow(); }
    std::string namesFilePath() const { return m_dataFolder + "articles.txt"; }

    // The one copy of the selected article's name and clauses that every view reads.
    CurrentArticle &currentArticle() { return m_current; }
    const CurrentArticle &currentArticle() const { return m_current; }

    void loadNames();
    // Selects the article and loads it, unless it is the one shown already.
    void SelectArticle(int index);
    // Title, content and clauses of the selection.
    void loadSelectedArticle();
    // Loads the selected article without storing what the surface holds (after the files
    // were replaced from outside, as by an import).
    void reloadSelectedArticle();
    void LoadTitleAndContent();
    void LoadArticleClauses();
    // Writes the surface's title and content for the article it shows (see shownKey), which
    // is the selected one but while the selection is moving.
    void SaveTitleAndContent();
    // SaveTitleAndContent when the user changed the title or content since they were loaded
    // or last saved: the save of commands, selection changes and shutdown, which leaves
    // untouched articles as they are stored.
    void saveTitleAndContentIfChanged();
    void SaveCurrentArticle();
    void CommitArticle(bool update);
    void RemoveSelectedArticles();

    // The selected article exactly as stored (nothing when none is selected): taken before a
    // removal so that restoreArticle can undo it.
    std::optional<StoredArticle> storedSelectedArticle() const;
    // Puts a removed article back at its old position, moving the later ones up, and
    // selects it. A position that no longer fits the list is refused.
    void restoreArticle(const StoredArticle &article);

    // Takes the names and the selected article as they are on disk now, after another program
    // changed them: the selected article stays selected (found by its name); its title and
    // content are loaded again unless the user changed them and they are not stored yet.
    void reloadFromDisk();
    // True when the names file no longer holds the names the list shows, or the shown
    // article's content or detail clause files are not the ones loaded or stored here.
    bool changedOnDisk() const;
    // A name of the names file on disk that has no clause section in the settings given: the
    // sign of a change still arriving (names the list already showed are not checked).
    std::optional<std::string> nameWithoutSection(const SettingsFile &onDisk) const;

    // Where the stored parts of the article with the key (a position or "default") live.
    std::string titleKey(const std::string &key) const;
    std::string clauseSection(const std::string &key) const;
    std::string contentFilePath(const std::string &key) const;
    std::string detailFilePath(const std::string &key, int number) const;

signals:
    // Following the list's current row failed to store or load; the message says what.
    void followFailed(const std::string &message);
    // CurrentArticle's clauses were loaded or replaced.
    void clausesChanged();
    // The shown article's title or content changed both here and by another program: the
    // version of the other program was kept as a new article of this name.
    void keptOtherVersion(const std::string &name);

private:
    bool namesChangedOnDisk() const;
    // Throws ChangedElsewhere when the names file is not the one the list shows.
    void requireNamesAsShown() const;
    // The shown article as the disk holds it, when another program changed its title or content
    // since they were loaded or stored here.
    std::optional<StoredArticle> versionChangedElsewhere() const;
    // Adds the other program's version of an article to the end of the list, named as changed
    // elsewhere.
    void keepBeside(StoredArticle other);
    // The shown article's title and content are stored as given: what later save points
    // compare with, and the surface has nothing unsaved.
    void noteShownArticleStored(std::string title, std::string content);
    // Writes an article's stored parts at the key (inside the caller's transaction).
    void writeStoredArticle(const std::string &key, const StoredArticle &article);
    // The key of the selected article, "default" while the list is empty, or nothing when
    // the list has entries but none is selected.
    std::optional<std::string> currentKey() const;
    void moveArticle(int from, int to);
    // Drops everything stored at the position: the last article's data once it is removed.
    void removeArticleData(int position);
    // The websites' submission records of the article move with it.
    void moveSubmissions(int from, int to);
    int websiteCount() const;
    // The current row moved (by a click, a key, a drag or an operation): the article shown
    // follows it, after the one shown so far was stored.
    void followCurrentRow();
    // Stores what the surface holds for the article shown when the user changed it, then
    // loads the selected article.
    void saveShownAndLoadSelected();
    const std::string &loadedContent() const;
    // True when the shown content's file is, by its stamp, the one loaded or stored here.
    bool contentFileAsLoaded() const;

    SettingsFile &m_settings;
    std::string m_dataFolder;
    ArticleSurface *m_surface = nullptr;
    NameListModel m_names;
    ListSelection m_selection{&m_names};
    CurrentArticle m_current;
    // The key of the article whose title and content the surface holds; nothing while it
    // holds no stored article's.
    std::optional<std::string> m_shownKey;
    // The shown article's title and content as loaded or stored here; the content's lines
    // joined by LF (loadedContent()), kept as stored until a comparison needs them joined.
    std::string m_loadedTitle;
    mutable std::string m_loadedContent;
    mutable bool m_loadedContentAsStored = false;
    // The content file's stamp while it holds the loaded content: a save point then reads
    // no file to know that nobody else changed it.
    std::optional<FileStamp> m_contentStamp;
    // Set while an operation of the store rearranges the list; it loads what it selects.
    bool m_changingList = false;
};

} // namespace quorvel
