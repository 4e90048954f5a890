#pragma once

#include "ArticleSurface.h"

#include <string>

// The title field and content editor of a window, as plain strings.
class StubSurface : public quorvel::ArticleSurface {
public:
    std::string title;
    std::string source;
    std::string articleTitle() const override { return title; }
    void setArticleTitle(const std::string &t) override { title = t; }
    std::string sourceText() const override { return source; }
    std::string contentForSaving() override { return source; }
    void loadContent(const std::string &html) override { source = html; }
};
