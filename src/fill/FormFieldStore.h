#pragma once

#include "FillValue.h"

#include <string>
#include <string_view>
#include <vector>

class QUrl;

namespace quorvel {

class SettingsFile;

// One remembered field: on this page of the website, the field with this key took this value.
struct FieldRecord {
    std::string page;  // scheme, host and path of the page, without query (pageAddressOf)
    std::string field; // the field's key in the page (see FieldScripts)
    std::string label; // what the page calls the field, for the user to read
    FillValue value;

    bool operator==(const FieldRecord &) const = default;
};

// The page part of an address that a form is remembered under: scheme, host, port and path;
// the query, the fragment and any user name are left out.
std::string pageAddressOf(const QUrl &url);

// The remembered fields of the websites, kept as keys of each website's own settings section
// ("FillField" and a hash of page and field), so that they move with the website when the
// list is renumbered, come back with an undone removal and travel with an export. A key holds
// "value<TAB>page<TAB>field<TAB>label". Writes throw StoreError like every store write.
class FormFieldStore {
public:
    explicit FormFieldStore(SettingsFile &settings) : m_settings(settings) {}

    // Every remembered field of the website at this list position, in the order they were
    // first remembered; keys that do not read as a record are passed over.
    std::vector<FieldRecord> records(int website) const;
    std::vector<FieldRecord> recordsForPage(int website, std::string_view page) const;

    // Remembers the field, replacing what was remembered for the same page and field. False
    // (and nothing written) when the record would be longer than a settings value can be read
    // back.
    bool remember(int website, FieldRecord record);
    void forget(int website, const std::vector<FieldRecord> &records);

    static std::string keyFor(std::string_view page, std::string_view field);
    static bool isRecordKey(std::string_view key);

private:
    SettingsFile &m_settings;
};

} // namespace quorvel
