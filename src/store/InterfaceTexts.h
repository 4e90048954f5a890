/*
 * The program's English interface texts as named compile-time constants, grouped by the window or
 * feature that shows them. Some take printf-style %d and %s placeholders, others Qt-style %1, %2
 * and %3. A caller must fill each with the kind of formatting its placeholders match. Texts that
 * begin with "; " are fragments meant to be appended to a sentence such as filledRemembered or
 * filledAsOn.
 */
#pragma once

// The program's English interface texts, in one place. Every window takes its captions,
// hints and messages from here.
namespace quorvel::texts {

inline constexpr const char *applicationTitle = "Quorvel";
// Held as a number rather than text, so how it reads on screen depends on how the caller formats
// it.
inline constexpr double version = 2.1;

// Browser tabs
inline constexpr const char *closeCurrentPage = "Close the current page";
inline constexpr const char *closeAllPages = "Close all pages";
inline constexpr const char *addToWebsiteList = "Add to Website list";
inline constexpr const char *pleaseEnterUrlDot = "Please enter a URL.";

// Hints
inline constexpr const char *websiteListHint = "Right to have more features";
inline constexpr const char *goHint = "open the address bar of web pages";
inline constexpr const char *refreshHint = "refresh the page";
inline constexpr const char *fullScreenHint = "full screen F11";
inline constexpr const char *backHint = "Back to the previous page";
inline constexpr const char *forwardHint = "Next";

// Login panel
inline constexpr const char *loginNameLabel = "Login Name(Ctrl+U)";
inline constexpr const char *passwordLabel = "Password(Ctrl+W)";
inline constexpr const char *siteArticleIdLabel = "Site Article ID(Ctrl+O)";

// Content editor
inline constexpr const char *postTitle = "Post Title";
inline constexpr const char *designPage = "Design";
inline constexpr const char *sourcePage = "Source";
inline constexpr const char *shortCut = "ShortCut";

// Clause default names
inline constexpr const char *phrases = "Phrases";
inline constexpr const char *paragraph = "Paragraph";

// Article editor
inline constexpr const char *seqName = "Seq Name";
inline constexpr const char *phraseNames = "phrase names";
inline constexpr const char *shortcuts = "shortcuts";
inline constexpr const char *phraseContent = "phrase content";
// The %d placeholders here and below take an integer in the printf form. For example, phrase 3
// reads "phrase 3".
inline constexpr const char *phraseNumbered = "phrase %d";
inline constexpr const char *paragraphNameNumbered = "paragraph name %d";
// Starts with "( " and carries its own parentheses, so it reads as a suffix after a name.
inline constexpr const char *shortcutCtrlNumbered = "( Shortcut Ctrl+%d)";
inline constexpr const char *baseContent = "Base Cntent";
inline constexpr const char *pleaseFillInArticleName = "Please fill in an article name";

// Website editor
inline constexpr const char *websiteEditor = "Web site editor";
inline constexpr const char *addUrl = "Add URL";
inline constexpr const char *editWebsite = "Edit website";
inline constexpr const char *siteName = "Site Name";
inline constexpr const char *websiteUrl = "Website URL";
inline constexpr const char *canBeEmpty = "can be empty";
inline constexpr const char *pleaseEnterSiteName = "Please enter a site name";
inline constexpr const char *pleaseEnterUrl = "Please enter a URL";

// List commands
inline constexpr const char *addWebsite = "Add Website";
// The ampersand marks the following letter as the menu's keyboard mnemonic, as Qt menus read it;
// addWebsite is the same caption without one.
inline constexpr const char *addWebsiteMenu = "&Add Website";
inline constexpr const char *updateWebsite = "Update Website";
inline constexpr const char *removeWebsite = "Remove Website";
inline constexpr const char *addArticle = "Add Article";
inline constexpr const char *addPost = "Add Post";
inline constexpr const char *updatePost = "Update Post";
inline constexpr const char *removeArticle = "Remove Article";
inline constexpr const char *undoRemove = "Undo remove";

// Full screen
inline constexpr const char *fullScreen = "full screen";
inline constexpr const char *exitFullScreen = "exit full screen";

// Export and import
inline constexpr const char *exportFolderName = "vadazud udizovuda export file";
inline constexpr const char *exporting = "are exporting the document ...";
// Takes a C string through %s, unlike the %1 texts further down.
inline constexpr const char *exportedTo = "successfully exported file to: %s";
inline constexpr const char *importing = "are importing documents ...";
inline constexpr const char *importedFrom = "success into the document: %s";

// Fill form
inline constexpr const char *fillForm = "Fill form";
// The F4 named here and in firstFill and nothingToFill must match the key the fill command uses;
// these strings do not bind it.
inline constexpr const char *fillFormHint =
    "Fill every field of this page that you once pasted into (F4)";
// %1 is the number filled and %2 the number remembered. For example, 3 of 5 reads "Filled 3 of 5
// remembered fields", and notFound or the other "; " fragments may follow it.
inline constexpr const char *filledRemembered = "Filled %1 of %2 remembered fields";
inline constexpr const char *notFound = "; not found: %1";
inline constexpr const char *firstFill =
    "No field of this page is remembered yet; filled %1 by their names (%2). Paste into a field "
    "with a shortcut once, and F4 fills it from then on.";
inline constexpr const char *nothingToFill =
    "No field of this page is remembered yet, and none could be told by its name. Paste into a "
    "field with a shortcut once, and F4 fills it from then on.";
inline constexpr const char *noPageToFill = "There is no page to fill.";
// Three placeholders, filled in order by %1, %2 and %3.
inline constexpr const char *filledAsOn = "Filled %1 of %2 as on %3";
inline constexpr const char *fileGiven = "; gave %1 to %2";
// The file name sits between escaped quotes, so it shows quoted even when it holds spaces.
inline constexpr const char *fileUnreadable =
    "; the file \"%1\" for %2 is gone or cannot be read: the field is left for you";
inline constexpr const char *noSuchOption = "; %1 has no option \"%2\"";
inline constexpr const char *pageUndid = "; the page did not take: %1";

} // namespace quorvel::texts
