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

    // The source text as it stands.
    virtual std::string sourceText() const = 0;
    // The content to store: while the design page is shown, the source text is first
    // replaced with the design surface's HTML.
    virtual std::string contentForSaving() = 0;
    // Shows the content in the source text and the design surface.
    virtual void loadContent(const std::string &html) = 0;
};

} // namespace quorvel
