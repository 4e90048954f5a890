// A form taught on one website found again on another by its fields' keys and kinds.
#include "SameForm.h"
#include "SettingsFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

using namespace quorvel;
using Kind = FillValue::Kind;

TEST(SameFormTest, TheBestMatchingFormOfAnotherWebsiteIsFound)
{
    TempFolder folder;
    SettingsFile settings(folder.file("defualt.ini"));
    FormFieldStore store(settings);
    auto remember = [&](int website, const std::string &page, const std::string &field,
                        std::optional<FieldChoice> choice = std::nullopt) {
        store.remember(website, {page, field, field, FillValue{Kind::Title}, choice});
    };
    remember(0, "http://one/submit", "#title");
    remember(0, "http://one/submit", "#summary");
    remember(0, "http://one/submit", "#category", FieldChoice{FieldChoice::Kind::Option, "A", "1"});
    remember(0, "http://one/login", "#log");
    remember(2, "http://three/submit", "#title");
    remember(2, "http://three/submit", "#other");
    remember(2, "http://three/submit", "#more");
    remember(2, "http://three/submit", "#most");
    remember(2, "http://three/submit", "#last");

    std::vector<FieldCandidate> page = {{"#title", "", "", "input"},
                                        {"#summary", "", "", "textarea"},
                                        {"#category", "", "", "select"},
                                        {"#search", "", "", "search"}};
    std::optional<SameForm> same = findSameForm(store, 3, 1, page);
    ASSERT_TRUE(same);
    EXPECT_EQ(same->website, 0);
    EXPECT_EQ(same->matching, 3);
    EXPECT_EQ(same->records.size(), 3u);
    // The website's own forms are not borrowed.
    EXPECT_FALSE(findSameForm(store, 3, 0, page));

    // A field of another kind under the same name is no match: a list is not a text field.
    page[2].kind = "input";
    page[1].kind = "checkbox";
    EXPECT_FALSE(findSameForm(store, 3, 1, page));
}
