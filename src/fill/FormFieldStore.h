#pragma once

#include "FillValue.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QUrl;

namespace quorvel {

class SettingsFile;

// A choice the user made in a page: an option of a list, a button of a radio group, the state
// of a check box, or the file given to a file field.
struct FieldChoice {
    enum class Kind { Option, Radio, Checkbox, File };

    Kind kind = Kind::Option;
    std::string text;  // the option's or the button's visible text; the file's name
    std::string value; // the option's or the button's value; "on" or "off"; the file's path
    // The article's clause whose text the picked option or button showed: the choice then
    // follows that clause from article to article.
    std::optional<FillValue> clause = std::nullopt;

    bool operator==(const FieldChoice &) const = default;

    // How a record names the kind: "option", "radio", "checkbox", "file".
    std::string storedName() const;
    static std::optional<Kind> kindFromStoredName(std::string_view name);
    // What the user reads: "List: Business", "Radio: Staff writer", "Checked", "File: me.jpg";
    // a choice that follows a clause names it: "List: Short clause 3 (Ctrl+3)".
    QString caption() const;
};

// One remembered field: on this page of the website, the field with this key took this value,
// or this choice.
struct FieldRecord {
    std::string page;  // scheme, host and path of the page, without query (pageAddressOf)
    std::string field; // the field's key in the page (see FieldScripts)
    std::string label; // what the page calls the field, for the user to read
    FillValue value;   // unless it is a choice
    std::optional<FieldChoice> choice = std::nullopt;

    bool operator==(const FieldRecord &) const = default;

    QString caption() const { return choice ? choice->caption() : value.caption(); }
};

// The page part of an address that a form is remembered under: scheme, host, port and path;
// the query, the fragment and any user name are left out.
std::string pageAddressOf(const QUrl &url);

// The remembered fields of the websites, kept as keys of each website's own settings section
// ("FillField" and a hash of page and field), so that they move with the website when the
// list is renumbered, come back with an undone removal and travel with an export. A key holds
// "value<TAB>page<TAB>field<TAB>label", and a choice "kind<TAB>page<TAB>field<TAB>label<TAB>
// text<TAB>value" (which earlier versions pass over). Writes throw StoreError like every store
// write.
class FormFieldStore {
public:
    explicit FormFieldStore(SettingsFile &settings) : m_settings(settings) {}

    // Every remembered field of the website at this list position, in the order they were
    // first remembered; keys that do not read as a record are passed over.
    std::vector<FieldRecord> records(int website) const;
    std::vector<FieldRecord> recordsForPage(int website, std::string_view page) const;

    // Remembers the field, replacing what was remembered for the same page and field. False
    // (and nothing written) when the record would be longer than a settings value can be read
    // back, or when a file's path holds a tab or a line break.
    bool remember(int website, FieldRecord record);
    void forget(int website, const std::vector<FieldRecord> &records);

    static std::string keyFor(std::string_view page, std::string_view field);
    static bool isRecordKey(std::string_view key);

private:
    SettingsFile &m_settings;
};

} // namespace quorvel
