/*
 * Checks that a Ctrl shortcut is chosen by the key's place on the keyboard whenever the character
 * a layout reports would mislead, using US, French and Russian cases and cases with no scan code.
 * Each KeyCase gives what Qt reports, a Linux evdev code that nativeScanCodeOfEvdev turns into a
 * scan code, the modifiers, and the expected command and number; shortcutKey followed by
 * shortcutForKey must produce them. Further tests pin down that function keys keep their codes and
 * which navigations and requests ArticleContentPolicy lets through.
 */
#include "ArticleContentPolicy.h"
#include "KeyRouter.h"
#include "ShortcutKeys.h"

#include <gtest/gtest.h>

#include <QUrl>

using namespace quorvel;
using Command = Shortcut::Command;

namespace {

// Linux input codes of the main keyboard's keys, as the layouts below produce them.
enum Evdev : quint32 {
    // Only the keys that the cases use are listed.
    Digit1 = 2,
    Digit7 = 8,
    Digit8 = 9,
    Digit0 = 11,
    KeyQ = 16,
    KeyW = 17,
    KeyE = 18,
    KeyU = 22,
    KeyA = 30,
    KeyZ = 44,
    KeyN = 49,
};

struct KeyCase {
    const char *name;
    int key; // what Qt reports on that layout
    // 0 stands for no scan code; those cases then depend on the reported key and the modifiers
    // alone.
    quint32 evdev;
    Qt::KeyboardModifiers modifiers;
    Command command;
    // The clause number the command should carry; 0 for commands that have none.
    int number;
};

// googletest uses this to print a parameter in its messages; printing just the case name keeps
// failures readable.
void PrintTo(const KeyCase &c, std::ostream *os)
{
    *os << c.name;
}

class ShortcutByPlaceTest : public testing::TestWithParam<KeyCase> {};

TEST_P(ShortcutByPlaceTest, TheKeysPlaceDecides)
{
    const KeyCase &c = GetParam();
    // The same modifiers go to both calls: shortcutKey resolves the key, and shortcutForKey maps
    // the key and modifiers to a command.
    const Shortcut shortcut = shortcutForKey(
        shortcutKey(c.key, nativeScanCodeOfEvdev(c.evdev), c.modifiers), c.modifiers);
    // Cast to int so googletest can print both values if they differ.
    EXPECT_EQ(int(shortcut.command), int(c.command));
    EXPECT_EQ(shortcut.number, c.number);
}

constexpr Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
constexpr int cyrillicGhe = 0x0413; // Г, on the U key of the Russian layout
constexpr int cyrillicTse = 0x0426; // Ц, on the W key
constexpr int cyrillicU = 0x0423;   // У, on the E key
constexpr int cyrillicTe = 0x0422;  // Т, on the N key

// By place, digits 1 to 7 give short clauses 1 to 7 and keys 8, 9 and 0 give detail clauses 1 to
// 3, whatever character the layout shows, as with è on the French 7. On French keys the letter
// printed on the key decides, so Z on the W place gives nothing. On Russian keys the Latin place
// decides: the E place gives short clause 5, and N with Shift gives 15.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ShortcutByPlaceTest,
    testing::Values(
        KeyCase{"US Ctrl+1", Qt::Key_1, Digit1, ctrl, Command::ShortClause, 1},
        KeyCase{"US Ctrl+Shift+1 reports !", Qt::Key_Exclam, Digit1, ctrlShift,
                Command::ShortClause, 1},
        KeyCase{"French 1 key reports &", Qt::Key_Ampersand, Digit1, ctrl, Command::ShortClause, 1},
        KeyCase{"French 7 key reports è", Qt::Key_Egrave, Digit7, ctrl, Command::ShortClause, 7},
        KeyCase{"French 8 key reports _", Qt::Key_Underscore, Digit8, ctrl, Command::DetailClause,
                1},
        KeyCase{"French 0 key reports à", Qt::Key_Agrave, Digit0, ctrl, Command::DetailClause, 3},
        KeyCase{"French U", Qt::Key_U, KeyU, ctrl, Command::LoginName, 0},
        // AZERTY: W sits where QWERTY has Z; the letter on the key is what the writer reads.
        KeyCase{"French W on the Z place", Qt::Key_W, KeyZ, ctrl, Command::Password, 0},
        KeyCase{"French Z on the W place", Qt::Key_Z, KeyW, ctrl, Command::None, 0},
        KeyCase{"French A on the Q place", Qt::Key_A, KeyQ, ctrl, Command::None, 0},
        KeyCase{"Russian digit 1", Qt::Key_1, Digit1, ctrl, Command::ShortClause, 1},
        KeyCase{"Russian U key", cyrillicGhe, KeyU, ctrl, Command::LoginName, 0},
        KeyCase{"Russian W key", cyrillicTse, KeyW, ctrl, Command::Password, 0},
        KeyCase{"Russian E key", cyrillicU, KeyE, ctrl, Command::ShortClause, 5},
        KeyCase{"Russian N key with Shift", cyrillicTe, KeyN, ctrlShift, Command::ShortClause, 15},
        KeyCase{"Russian A key has no command", 0x0424, KeyA, ctrl, Command::None, 0},
        KeyCase{"no scan code: Ctrl+Shift+1 reports !", Qt::Key_Exclam, 0, ctrlShift,
                Command::ShortClause, 1},
        KeyCase{"no scan code: Ctrl+& without Shift is no digit", Qt::Key_Ampersand, 0, ctrl,
                Command::None, 0},
        KeyCase{"keypad 7 stays the keypad's", Qt::Key_7, 0, ctrl | Qt::KeypadModifier,
                Command::None, 0}),
    [](const testing::TestParamInfo<KeyCase> &info) {
        // Test names may hold only letters, digits and underscores, so every other byte becomes
        // '_', as "US Ctrl+1" becomes "US_Ctrl_1". The cast keeps isalnum defined for bytes above
        // 127, such as those of è.
        std::string name = info.param.name;
        for (char &c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(ShortcutKeys, FunctionKeysKeepTheirCodes)
{
    // A function key comes back as its own Qt key, even though a scan code is passed along with
    // it.
    EXPECT_EQ(shortcutKey(Qt::Key_F2, 68, ctrl), int(Qt::Key_F2));
    EXPECT_EQ(shortcutKey(Qt::Key_F11, 95, Qt::NoModifier), int(Qt::Key_F11));
}

TEST(ArticleContentPolicy, OnlyTheProgramsOwnLoadsMoveTheMainFrame)
{
    using Nav = QWebEnginePage::NavigationType;
    const QUrl data(QStringLiteral("data:text/html,<p>article</p>"));
    const QUrl blank(QStringLiteral("about:blank"));
    const QUrl remote(QStringLiteral("https://example.com/"));
    // With true as the last argument, only typed loads of data: and about:blank pass; a typed
    // remote URL is refused, and so is every other navigation type, even to a data: URL.
    EXPECT_TRUE(ArticleContentPolicy::allowsNavigation(data, Nav::NavigationTypeTyped, true));
    EXPECT_TRUE(ArticleContentPolicy::allowsNavigation(blank, Nav::NavigationTypeTyped, true));
    EXPECT_FALSE(ArticleContentPolicy::allowsNavigation(remote, Nav::NavigationTypeTyped, true));
    for (Nav type : {Nav::NavigationTypeLinkClicked, Nav::NavigationTypeFormSubmitted,
                     Nav::NavigationTypeRedirect, Nav::NavigationTypeReload,
                     Nav::NavigationTypeOther, Nav::NavigationTypeBackForward}) {
        // Streaming the type adds the enum's value to the failure message, showing which type let
        // the URL through.
        EXPECT_FALSE(ArticleContentPolicy::allowsNavigation(remote, type, true)) << type;
        EXPECT_FALSE(ArticleContentPolicy::allowsNavigation(data, type, true)) << type;
    }
    // With false, about:srcdoc passes, while remote and file: URLs are refused.
    EXPECT_TRUE(ArticleContentPolicy::allowsNavigation(QUrl(QStringLiteral("about:srcdoc")),
                                                       Nav::NavigationTypeOther, false));
    EXPECT_FALSE(ArticleContentPolicy::allowsNavigation(remote, Nav::NavigationTypeOther, false));
    EXPECT_FALSE(ArticleContentPolicy::allowsNavigation(QUrl(QStringLiteral("file:///etc/passwd")),
                                                        Nav::NavigationTypeOther, false));
}

TEST(ArticleContentPolicy, FromTheNetworkOnlyImagesAndStyleSheets)
{
    using Info = QWebEngineUrlRequestInfo;
    const QUrl remote(QStringLiteral("http://127.0.0.1:8080/x"));
    // Network URLs get through only for images and style sheets; every other resource type in the
    // list below is refused.
    EXPECT_TRUE(ArticleContentPolicy::allowsRequest(remote, Info::ResourceTypeImage));
    EXPECT_TRUE(ArticleContentPolicy::allowsRequest(remote, Info::ResourceTypeStylesheet));
    for (Info::ResourceType type :
         {Info::ResourceTypeMainFrame, Info::ResourceTypeSubFrame, Info::ResourceTypeScript,
          Info::ResourceTypeFontResource, Info::ResourceTypeMedia, Info::ResourceTypeObject,
          Info::ResourceTypeXhr, Info::ResourceTypePing, Info::ResourceTypePrefetch,
          Info::ResourceTypeFavicon, Info::ResourceTypeWebSocket, Info::ResourceTypeUnknown})
        EXPECT_FALSE(ArticleContentPolicy::allowsRequest(remote, type)) << type;
    // A data: URL passes even as a sub-resource.
    EXPECT_TRUE(ArticleContentPolicy::allowsRequest(QUrl(QStringLiteral("data:text/css,p{}")),
                                                    Info::ResourceTypeSubResource));
}

} // namespace
