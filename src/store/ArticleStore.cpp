/*
 * Keeps the Article List's names, selection and per-position data in step with the settings file
 * and the data folder. Each change of the list's current row reaches followCurrentRow, which
 * stores the surface's title and content under m_shownKey and then loads the newly selected
 * article; m_changingList keeps the store's own rearrangements out of that path. Operations that
 * change several files open a FileTransaction, group settings writes in a SettingsFile::Batch, and
 * update the list model only once the commit succeeded. Before saving, the loaded title, content
 * and content-file stamp are compared with the disk, and a version another program changed is kept
 * as a new article at the end.
 */
#include "ArticleStore.h"

#include "ArticleSurface.h"
#include "AtomicFile.h"
#include "FileTransaction.h"
#include "SettingsFile.h"
#include "StoreError.h"
#include "SubmissionKeys.h"
#include "TextFile.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <exception>

namespace quorvel {

namespace {

constexpr const char *titleSection = "defualt";
// Key of the scratch article while the list is empty; it is never parsed as a position, so several
// paths below skip it.
constexpr const char *scratchKey = "default";

// Builds numbered setting keys: numbered("ShowClause", 2) gives "ShowClause2". Clause numbers
// start at 1 while the arrays start at 0.
std::string numbered(const char *prefix, int number)
{
    return prefix + std::to_string(number);
}

} // namespace

ArticleStore::ArticleStore(SettingsFile &settings, std::string dataFolder, QObject *parent)
    : QObject(parent), m_settings(settings), m_dataFolder(std::move(dataFolder))
{
    // Every change of the current row arrives here, including those from selectOnly inside the
    // store; m_changingList is what filters out the store's own moves.
    connect(&m_selection, &QItemSelectionModel::currentRowChanged, this,
            &ArticleStore::followCurrentRow);
}

std::string ArticleStore::titleKey(const std::string &key) const
{
    // A key name inside the title section, not a file: key "3" gives "ArticleTitle3.txt".
    return "ArticleTitle" + key + ".txt";
}

std::string ArticleStore::clauseSection(const std::string &key) const
{
    return "software" + key;
}

std::string ArticleStore::contentFilePath(const std::string &key) const
{
    // The folder is joined without a separator, so it must end with one: folder "data/" and key
    // "2" give "data/html2.txt".
    return m_dataFolder + "html" + key + ".txt";
}

std::string ArticleStore::detailFilePath(const std::string &key, int number) const
{
    // Key "2" and number 3 give "<folder>Content2_3.txt".
    return m_dataFolder + "Content" + key + "_" + std::to_string(number) + ".txt";
}

std::optional<std::string> ArticleStore::currentKey() const
{
    // With an empty list the scratch key is returned whatever the selection says.
    if (m_names.count() == 0)
        return scratchKey;
    int index = currentIndex();
    // A current row of -1 (nothing selected) gives nothing, so callers neither load nor store.
    if (index < 0 || index >= m_names.count())
        return std::nullopt;
    return std::to_string(index);
}

void ArticleStore::loadNames()
{
    // Replacing the names moves the current row; without the flag followCurrentRow would save the
    // surface under a key whose position may now hold another article.
    QScopedValueRollback changing(m_changingList, true);
    m_shownKey.reset();
    m_names.setNames(loadLines(namesFilePath()));
}

void ArticleStore::SelectArticle(int index)
{
    if (m_names.count() == 0) {
        // Only the scratch article exists, so it is loaded once and not again over what the user
        // typed.
        if (m_shownKey != scratchKey)
            LoadTitleAndContent();
        return;
    }
    // A position beyond the end (a names file shortened by hand) selects the last article,
    // so the title and content typed next are not stored under a position of no article.
    index = std::clamp(index, 0, m_names.count() - 1);
    // Outside a list change this fires followCurrentRow, which saves and loads; the check below
    // then finds the key shown and loads nothing twice. Inside one (RemoveSelectedArticles) the
    // signal is ignored and the next line does the loading, without saving.
    m_selection.selectOnly(index);
    if (m_shownKey != currentKey())
        loadSelectedArticle();
}

void ArticleStore::followCurrentRow()
{
    const std::optional<std::string> key = currentKey();
    // Skipped while the store rearranges the list, when no row is current, and when the row is the
    // one already shown, as when the same row is selected again.
    if (m_changingList || !key || key == m_shownKey)
        return;
    // Run from the list's own input handling, which an exception must not cross.
    try {
        saveShownAndLoadSelected();
    } catch (const StoreError &error) {
        // Store failures become a signal carrying their message; other exceptions end here without
        // a signal.
        emit followFailed(error.what());
    } catch (...) {
    }
}

void ArticleStore::saveShownAndLoadSelected()
{
    // The next article is shown even when the last one could not be stored; the failure
    // goes to the caller, which tells the user.
    std::exception_ptr failure;
    try {
        saveTitleAndContentIfChanged();
    } catch (const StoreError &) {
        // The failure is held so the load below still runs; the caller gets the exception with the
        // new article already on the surface.
        failure = std::current_exception();
    }
    loadSelectedArticle();
    if (failure)
        std::rethrow_exception(failure);
}

void ArticleStore::reloadSelectedArticle()
{
    m_shownKey.reset();
    // With entries but no selection nothing is loaded and m_shownKey stays empty, so no later save
    // can write under a stale key.
    if (m_names.count() == 0 || currentKey())
        loadSelectedArticle();
}

void ArticleStore::loadSelectedArticle()
{
    LoadTitleAndContent();
    LoadArticleClauses();
}

void ArticleStore::LoadTitleAndContent()
{
    auto key = currentKey();
    // Without a surface nothing is loaded and m_shownKey keeps its old value.
    if (!key || !m_surface)
        return;
    // A missing title key reads as an empty title.
    m_loadedTitle = m_settings.readString(titleSection, titleKey(*key), "");
    const std::string path = contentFilePath(*key);
    // Read between two looks at the stamp: a file replaced meanwhile leaves it unknown.
    std::optional<FileStamp> stamp =
        FileTransaction::covering(path) ? std::nullopt : fileStampOnDisk(path);
    m_loadedContent = joinLines(loadLines(path));
    // The content was joined on loading, so loadedContent need not normalize it.
    m_loadedContentAsStored = false;
    // The stamp is kept only when it is the same before and after the read; if another program
    // rewrote the file meanwhile, m_contentStamp stays empty.
    m_contentStamp = stamp && fileStampOnDisk(path) == stamp ? stamp : std::nullopt;
    m_surface->setArticleTitle(m_loadedTitle);
    m_surface->loadContent(m_loadedContent);
    // Set last, once the surface holds this article, so a save never goes under a key whose text
    // was not loaded.
    m_shownKey = *key;
}

void ArticleStore::LoadArticleClauses()
{
    auto key = currentKey();
    if (!key)
        return;
    std::string section = clauseSection(*key);
    for (int i = 1; i <= shortClauseCount; ++i) {
        ShortClause &clause = m_current.shortClauses[i - 1];
        clause.text = m_settings.readString(section, numbered("ShowClause", i), "");
        // Keys missing from the section fall back to the default display names for that number.
        clause.displayName = m_settings.readString(section, numbered("ShowClauseDisplay", i),
                                                   defaultShortClauseName(i));
    }
    for (int j = 1; j <= detailClauseCount; ++j) {
        DetailClause &clause = m_current.detailClauses[j - 1];
        clause.displayName = m_settings.readString(section, numbered("DetailClauseDisplay", j),
                                                   defaultDetailClauseName(j));
        // Detail clause texts come from their own files, not from the settings section.
        clause.text = joinLines(loadLines(detailFilePath(*key, j)));
    }
    emit clausesChanged();
    // For the scratch article, loading clauses loads the title and content as well; this is why
    // reloadFromDisk does not call it when keeping the user's text.
    if (*key == scratchKey)
        LoadTitleAndContent();
}

void ArticleStore::SaveTitleAndContent()
{
    // The save goes under m_shownKey, not currentKey: while the selection moves, the text still
    // belongs to the article it was loaded for.
    if (!m_shownKey || !m_surface)
        return;
    // The settings file is rewritten whole on every write; a title that did not change
    // leaves it alone.
    const std::string key = titleKey(*m_shownKey);
    const std::string title = m_surface->articleTitle();
    std::string content = m_surface->contentForSaving();
    std::optional<StoredArticle> other = versionChangedElsewhere();
    // An outside change that leaves the title as held in memory and the content line for line as
    // being saved is no conflict and creates no copy.
    if (other && other->title == m_settings.storedValue(titleSection, key) &&
        joinLines(splitLines(other->content.value_or(""))) == joinLines(splitLines(content)))
        other.reset();
    // Destroyed without commit when a write below throws, so the files stay as they were.
    FileTransaction transaction(m_dataFolder);
    // A missing key is written even when the title is empty, so a new article gets its key.
    if (!m_settings.storedValue(titleSection, key) ||
        m_settings.readString(titleSection, key, "") != title)
        m_settings.writeString(titleSection, key, title);
    saveTextToFile(content, contentFilePath(*m_shownKey));
    // keepBeside opens its own transaction inside this one; the kept copy and this save commit
    // together.
    if (other)
        keepBeside(std::move(*other));
    transaction.commit();
    // Only after the commit succeeded does memory treat the text as stored.
    noteShownArticleStored(title, std::move(content));
}

void ArticleStore::noteShownArticleStored(std::string title, std::string content)
{
    m_loadedTitle = std::move(title);
    // Content that isBlankText reports as blank is remembered as empty.
    m_loadedContent = isBlankText(content) ? std::string() : std::move(content);
    // The content is kept as given; loadedContent normalizes it only when a comparison needs it.
    m_loadedContentAsStored = true;
    // Once the outermost transaction has put the file in place, its stamp is the one stored.
    const std::string path = contentFilePath(*m_shownKey);
    m_contentStamp = FileTransaction::covering(path) ? std::nullopt : fileStampOnDisk(path);
    m_surface->markSaved();
}

const std::string &ArticleStore::loadedContent() const
{
    if (m_loadedContentAsStored) {
        // Brings the stored form once into the LF-joined form the loading path produces, so both
        // compare alike.
        m_loadedContent = joinLines(splitLines(m_loadedContent));
        m_loadedContentAsStored = false;
    }
    return m_loadedContent;
}

bool ArticleStore::contentFileAsLoaded() const
{
    // Without a stamp the answer is false, making callers read the file itself.
    if (!m_shownKey || !m_contentStamp)
        return false;
    const std::string path = contentFilePath(*m_shownKey);
    return !FileTransaction::covering(path) && fileStampOnDisk(path) == m_contentStamp;
}

std::optional<StoredArticle> ArticleStore::versionChangedElsewhere() const
{
    // The scratch article is never checked; the std::stoi below needs a numeric key.
    if (!m_shownKey || *m_shownKey == scratchKey)
        return std::nullopt;
    const std::string key = *m_shownKey;
    // Memory holds the file on disk unless another program replaced it since; a save point
    // then costs no parse of the whole file.
    std::optional<SettingsFile> replaced;
    // The settings file is parsed again only when it changed on disk since it was read.
    if (m_settings.changedOnDisk())
        replaced.emplace(m_settings.path());
    const SettingsFile &onDisk = replaced ? *replaced : m_settings;
    const bool titleAsLoaded = onDisk.readString(titleSection, titleKey(key), "") == m_loadedTitle;
    // Fast path: title unchanged and the content file stamp unchanged means no file is read.
    if (titleAsLoaded && contentFileAsLoaded())
        return std::nullopt;
    StoredArticle other;
    other.title = onDisk.storedValue(titleSection, titleKey(key));
    other.content = readWholeFile(contentFilePath(key));
    // A file with a new stamp but the same lines (rewritten without change) is no conflict either.
    if (titleAsLoaded && joinLines(splitLines(other.content.value_or(""))) == loadedContent())
        return std::nullopt;
    const int position = std::stoi(key);
    const Lines names = loadLines(namesFilePath());
    other.position = position;
    // The name comes from the names file on disk when it reaches this position, else from the
    // list.
    other.name = position < static_cast<int>(names.size()) ? names[static_cast<size_t>(position)]
                                                           : m_names.name(position);
    // Clauses and detail files are taken too, so keepBeside writes a complete copy.
    other.clauseSection = onDisk.sectionLines(clauseSection(key));
    for (int j = 1; j <= detailClauseCount; ++j)
        other.details[j - 1] = readWholeFile(detailFilePath(key, j));
    return other;
}

void ArticleStore::keepBeside(StoredArticle other)
{
    Lines names = loadLines(namesFilePath());
    other.name += " (changed elsewhere)";
    // The copy goes after the last name on disk: with 5 names its key is "5".
    const std::string key = std::to_string(names.size());
    names.push_back(other.name);
    FileTransaction transaction(m_dataFolder);
    SettingsFile::Batch batch(m_settings);
    writeStoredArticle(key, other);
    batch.commit();
    SaveListToFile(names, namesFilePath());
    transaction.commit();
    emit keptOtherVersion(other.name);
}

void ArticleStore::writeStoredArticle(const std::string &key, const StoredArticle &article)
{
    // A part missing from the stored article (nothing) removes the file, so it is missing again
    // after the write.
    auto restoreFile = [](const std::optional<std::string> &bytes, const std::string &path) {
        if (bytes)
            writeFileAtomically(path, *bytes);
        else
            removeFile(path);
    };
    // The section's lines are replaced as a whole; removeArticleData passes an empty list to drop
    // it.
    m_settings.setSectionLines(clauseSection(key), article.clauseSection);
    m_settings.restoreStoredValue(titleSection, titleKey(key), article.title);
    restoreFile(article.content, contentFilePath(key));
    for (int j = 1; j <= detailClauseCount; ++j)
        restoreFile(article.details[j - 1], detailFilePath(key, j));
}

bool ArticleStore::namesChangedOnDisk() const
{
    // Compares all names line by line with those the list shows.
    return loadLines(namesFilePath()) != m_names.names();
}

void ArticleStore::requireNamesAsShown() const
{
    if (namesChangedOnDisk())
        throw ChangedElsewhere("\"" + namesFilePath() +
                               "\" was changed by another program, so the Article List is "
                               "loaded again first: try again.");
}

bool ArticleStore::changedOnDisk() const
{
    if (namesChangedOnDisk())
        return true;
    if (!m_shownKey)
        return false;
    // The content counts as changed only when the stamp check fails and the file's lines also
    // differ from the loaded text.
    if (!contentFileAsLoaded() &&
        joinLines(loadLines(contentFilePath(*m_shownKey))) != loadedContent())
        return true;
    // The scratch article has no detail clauses to compare.
    if (*m_shownKey == scratchKey)
        return false;
    for (int j = 1; j <= detailClauseCount; ++j) {
        if (joinLines(loadLines(detailFilePath(*m_shownKey, j))) !=
            m_current.detailClauses[j - 1].text)
            return true;
    }
    return false;
}

std::optional<std::string> ArticleStore::nameWithoutSection(const SettingsFile &onDisk) const
{
    const Lines names = loadLines(namesFilePath());
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        // Positions whose name matches the list are skipped. With the list [A, B] and the disk [A,
        // B, C] and no keys in section "software2", the result is "C".
        if (i < m_names.count() && m_names.name(i) == names[static_cast<size_t>(i)])
            continue;
        if (onDisk.keyNames(clauseSection(std::to_string(i))).empty())
            return names[static_cast<size_t>(i)];
    }
    return std::nullopt;
}

void ArticleStore::reloadFromDisk()
{
    const int selectedBefore = currentIndex();
    const std::string selectedName = selectedBefore >= 0 && selectedBefore < count()
                                         ? m_names.name(selectedBefore)
                                         : std::string();
    // Only a surface with unsaved edits is kept; otherwise the article is loaded afresh below.
    const bool keepSurface = m_surface && m_surface->hasUnsavedChanges();
    const std::optional<std::string> shownBefore = m_shownKey;
    Lines names = loadLines(namesFilePath());
    int index = -1;
    if (!names.empty()) {
        auto found = std::find(names.begin(), names.end(), selectedName);
        // Same position with the same name keeps it; else the name's new position; else the old
        // position clamped. Selected 2 "X" with the disk now [W, X, Y] gives 1; nothing selected
        // (-1) clamps to 0.
        if (selectedBefore >= 0 && selectedBefore < static_cast<int>(names.size()) &&
            names[static_cast<size_t>(selectedBefore)] == selectedName)
            index = selectedBefore;
        else if (selectedBefore >= 0 && found != names.end())
            index = static_cast<int>(found - names.begin());
        else
            index = std::clamp(selectedBefore, 0, static_cast<int>(names.size()) - 1);
    }
    {
        // Keeps followCurrentRow from saving the surface while the names are swapped and the row
        // reselected.
        QScopedValueRollback changing(m_changingList, true);
        m_names.setNames(std::move(names));
        if (index >= 0)
            m_selection.selectOnly(index);
    }
    // The user's text stays only if the selection still has the key it was typed for.
    if (keepSurface && currentKey() == shownBefore) {
        // What the user typed stays; only the clauses are taken from the disk (the scratch
        // article's would load its title and content too).
        if (shownBefore != scratchKey)
            LoadArticleClauses();
        return;
    }
    m_shownKey.reset();
    if (m_names.count() == 0 || currentKey())
        loadSelectedArticle();
}

void ArticleStore::saveTitleAndContentIfChanged()
{
    if (m_surface && m_surface->hasUnsavedChanges())
        SaveTitleAndContent();
}

void ArticleStore::SaveCurrentArticle()
{
    auto key = currentKey();
    // With an empty list nothing is written: the scratch article's clauses are not stored.
    if (!key || m_names.count() == 0)
        return;
    std::string section = clauseSection(*key);
    FileTransaction transaction(m_dataFolder);
    SettingsFile::Batch batch(m_settings);
    for (int i = 1; i <= shortClauseCount; ++i) {
        const ShortClause &clause = m_current.shortClauses[i - 1];
        m_settings.writeString(section, numbered("ShowClause", i), clause.text);
        m_settings.writeString(section, numbered("ShowClauseDisplay", i), clause.displayName);
        // The display name is written under a second key as well.
        m_settings.writeString(section, numbered("ShowrtClauseDisplayDefault", i),
                               clause.displayName);
    }
    for (int j = 1; j <= detailClauseCount; ++j) {
        const DetailClause &clause = m_current.detailClauses[j - 1];
        m_settings.writeString(section, numbered("DetailClauseDisplay", j), clause.displayName);
        SaveListToFile(splitLines(clause.text), detailFilePath(*key, j));
    }
    std::string title, content;
    // Title and content are written without the other-version check that SaveTitleAndContent
    // makes.
    if (m_surface) {
        title = m_surface->articleTitle();
        content = m_surface->sourceText();
        m_settings.writeString(titleSection, titleKey(*key), title);
        saveTextToFile(content, contentFilePath(*key));
    }
    batch.commit();
    transaction.commit();
    if (m_surface) {
        // The surface's text now belongs to the key just written.
        m_shownKey = *key;
        noteShownArticleStored(std::move(title), std::move(content));
    }
}

void ArticleStore::CommitArticle(bool update)
{
    // Throws before anything changes, when the names file differs from the list.
    requireNamesAsShown();
    QScopedValueRollback changing(m_changingList, true);
    int index = currentIndex();
    Lines names = m_names.names();
    std::string oldName;
    if (update) {
        // Updating with no valid selection does nothing.
        if (index < 0 || index >= m_names.count())
            return;
        oldName = names[static_cast<size_t>(index)];
        names[static_cast<size_t>(index)] = m_current.name;
    } else {
        names.push_back(m_current.name);
        // A new article's position is the old count: with 4 names it becomes index 4.
        index = m_names.count();
    }
    // The names file and the article's data change together; the list follows once they have.
    FileTransaction transaction(m_dataFolder);
    SaveListToFile(names, namesFilePath());
    if (update)
        m_names.rename(index, m_current.name);
    else
        m_names.append(m_current.name);
    // The surface holds the committed article's title and content (the caller put them
    // there), so it is the one shown now.
    m_shownKey = std::to_string(index);
    m_selection.selectOnly(index);
    try {
        SaveCurrentArticle();
        transaction.commit();
    } catch (...) {
        // The names file is rolled back by the transaction; the model, already changed, is put
        // back here.
        if (update)
            m_names.rename(index, oldName);
        else
            m_names.removeRowsAt({index});
        throw;
    }
    emit clausesChanged();
}

void ArticleStore::moveArticle(int from, int to)
{
    std::string source = std::to_string(from);
    std::string target = std::to_string(to);
    m_settings.moveSection(clauseSection(source), clauseSection(target));
    // The title is copied, not moved: the source key is overwritten by the next move or replaced
    // by the caller afterwards.
    m_settings.copyKey(titleSection, titleKey(source), titleSection, titleKey(target));
    // The files are renamed rather than copied: the source position is overwritten by the
    // next article anyway, and a rename moves a file of any size atomically.
    moveFileOver(contentFilePath(source), contentFilePath(target));
    for (int j = 1; j <= detailClauseCount; ++j)
        moveFileOver(detailFilePath(source, j), detailFilePath(target, j));
}

int ArticleStore::websiteCount() const
{
    // One line per website; each website's section is named by its position.
    return static_cast<int>(loadLines(m_dataFolder + "SDUrl.txt").size());
}

void ArticleStore::moveSubmissions(int from, int to)
{
    const int websites = websiteCount();
    for (int website = 0; website < websites; ++website) {
        const std::string section = std::to_string(website);
        // Websites with a record at neither position are left untouched.
        if (m_settings.hasKey(section, submissionKey(from)) ||
            m_settings.hasKey(section, submissionKey(to)))
            m_settings.copyKey(section, submissionKey(from), section, submissionKey(to));
    }
}

void ArticleStore::removeArticleData(int position)
{
    std::string key = std::to_string(position);
    const int websites = websiteCount();
    for (int website = 0; website < websites; ++website)
        m_settings.deleteKey(std::to_string(website), submissionKey(position));
    // An empty line list drops the whole clause section.
    m_settings.setSectionLines(clauseSection(key), {});
    m_settings.deleteKey(titleSection, titleKey(key));
    removeFile(contentFilePath(key));
    for (int j = 1; j <= detailClauseCount; ++j)
        removeFile(detailFilePath(key, j));
}

void ArticleStore::RemoveSelectedArticles()
{
    int selected = currentIndex();
    if (selected < 0 || selected >= m_names.count())
        return;
    requireNamesAsShown();
    QScopedValueRollback changing(m_changingList, true);
    // The positions move: the article to show is loaded afresh below.
    m_shownKey.reset();
    FileTransaction transaction(m_dataFolder);
    SettingsFile::Batch batch(m_settings);
    // Later articles shift down one: with 5 articles removing 1 moves 2→1, 3→2, 4→3, then drops
    // the data at 4.
    for (int i = selected + 1; i < m_names.count(); ++i) {
        moveArticle(i, i - 1);
        moveSubmissions(i, i - 1);
    }
    removeArticleData(m_names.count() - 1);
    batch.commit();
    Lines remaining = m_names.names();
    remaining.erase(remaining.begin() + selected);
    SaveListToFile(remaining, namesFilePath());
    transaction.commit();
    // The model changes only after the commit; SelectArticle clamps -1 to the first article and
    // loads the scratch article once the list is empty.
    m_names.removeRowsAt({selected});
    SelectArticle(selected - 1);
}

std::optional<StoredArticle> ArticleStore::storedSelectedArticle() const
{
    int selected = currentIndex();
    if (selected < 0 || selected >= m_names.count())
        return std::nullopt;
    std::string key = std::to_string(selected);
    StoredArticle article;
    article.position = selected;
    article.name = m_names.name(selected);
    // Everything needed to put the article back, submission records included.
    article.clauseSection = m_settings.sectionLines(clauseSection(key));
    article.title = m_settings.storedValue(titleSection, titleKey(key));
    article.content = readWholeFile(contentFilePath(key));
    for (int j = 1; j <= detailClauseCount; ++j)
        article.details[j - 1] = readWholeFile(detailFilePath(key, j));
    const int websites = websiteCount();
    for (int website = 0; website < websites; ++website) {
        if (auto record = m_settings.storedValue(std::to_string(website), submissionKey(selected)))
            article.submissions.emplace_back(website, *record);
    }
    return article;
}

void ArticleStore::restoreArticle(const StoredArticle &article)
{
    // A position equal to the count is allowed: the article goes to the end.
    if (article.position < 0 || article.position > m_names.count())
        return;
    requireNamesAsShown();
    std::string key = std::to_string(article.position);
    QScopedValueRollback changing(m_changingList, true);
    m_shownKey.reset();
    FileTransaction transaction(m_dataFolder);
    SettingsFile::Batch batch(m_settings);
    // Shifting from the end keeps every article from being overwritten before it moved: 3
    // articles, restore at 1, moves 2→3 then 1→2.
    for (int i = m_names.count() - 1; i >= article.position; --i) {
        moveArticle(i, i + 1);
        moveSubmissions(i, i + 1);
    }
    const int websites = websiteCount();
    for (int website = 0; website < websites; ++website)
        m_settings.deleteKey(std::to_string(website), submissionKey(article.position));
    for (const auto &[website, record] : article.submissions)
        m_settings.restoreStoredValue(std::to_string(website), submissionKey(article.position),
                                      record);
    writeStoredArticle(key, article);
    batch.commit();
    Lines names = m_names.names();
    names.insert(names.begin() + article.position, article.name);
    SaveListToFile(names, namesFilePath());
    transaction.commit();
    // The model follows only after the commit; selecting loads the restored article, since
    // m_shownKey was reset.
    m_names.insert(article.position, article.name);
    SelectArticle(article.position);
}

} // namespace quorvel
