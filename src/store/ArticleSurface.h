#pragma once

#include <string>

namespace quorvel {

// What the article store needs of the window that shows the selected article's title and
// content: the title field and the content editor with its design and source pages.
class ArticleSurface {
public:
    virtual ~ArticleSurface() = default;

    virtual std::string articleTitle() const = 0;
    virtual void setArticleTitle(const std::string &title) = 0;

    // The content as it stands: the design surface's HTML while the design page is shown,
    // else the source text.
    virtual std::string sourceText() const = 0;
    // The content to store.
    virtual std::string contentForSaving() = 0;
    // Shows the content in the source text and the design surface.
    virtual void loadContent(const std::string &html) = 0;

    // Whether the user changed the title or content since they were loaded or last saved.
    // A surface that does not keep track is stored only when asked to.
    virtual bool hasUnsavedChanges() const { return false; }
    virtual void markSaved() {}
};

} // namespace quorvel
