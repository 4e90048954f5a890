#pragma once

#include <string>
#include <string_view>

namespace quorvel {

class SettingsFile;

// The last entries of the link and image dialogs, offered again the next time.
struct DialogMemory {
    std::string linkUrl;
    std::string linkText;
    std::string imageSource;
    std::string imageAlt;
};

// What the main window keeps from one run to the next. The settings file's section and key
// names of each member are the store's own business (WindowSettings.cpp).
struct WindowSettings {
    int websiteRow = 0;
    int articleRow = 0;
    int articlePage = 0;       // the window's article editor: 0 Design, 1 Source
    int articleDialogPage = 0; // the same for the article editor window
    bool addressRowShown = false;
    bool simpleArticleMode = true;
    bool advancedMode = false;
    bool websiteListShown = false;
    bool passwordHidden = false;
    bool websiteDetailsShown = true;
    bool scriptErrorsShown = true;
    int listPanelWidth = 350;
    int articlePanelHeight = 210;
    std::string address; // the page shown last
    std::string projectName;
    DialogMemory dialogs;
};

// A missing key keeps the member's default; a missing address is the start address.
WindowSettings readWindowSettings(const SettingsFile &settings, std::string_view startAddress);
// Writes what the window stores when it closes. The panel toggles and the spelling language
// are stored as they change, by the functions below.
void writeWindowSettings(SettingsFile &settings, const WindowSettings &window);

void storeWebsiteListShown(SettingsFile &settings, bool shown);
void storePasswordHidden(SettingsFile &settings, bool hidden);

// The data folder's option to keep the websites' passwords in the desktop keyring.
bool readPasswordsInKeyring(const SettingsFile &settings);
void storePasswordsInKeyring(SettingsFile &settings, bool inKeyring);

// The spelling dictionary's language ("en-US"), empty when none was chosen.
std::string readSpellingLanguage(const SettingsFile &settings);
void storeSpellingLanguage(SettingsFile &settings, std::string_view language);

} // namespace quorvel
