/*
 * Searches every other website's remembered records, grouped by page, for the page whose fields
 * the current page also has with a fitting kind, and keeps the page with the most such matches.
 */
#include "SameForm.h"

#include "LocalText.h"

#include <QHash>

#include <map>

namespace quorvel {

bool fitsKind(const FieldRecord &record, const QString &kind)
{
    // A record without a choice holds a typed value, which only text fields and editors take.
    if (!record.choice)
        return kind == "input" || kind == "email" || kind == "password" || kind == "search" ||
               kind == "textarea" || kind == "editor";
    switch (record.choice->kind) {
    case FieldChoice::Kind::Option:
        return kind == "select";
    case FieldChoice::Kind::Radio:
        return kind == "radio";
    case FieldChoice::Kind::Checkbox:
        return kind == "checkbox";
    case FieldChoice::Kind::File:
        return kind == "file";
    }
    return false;
}

std::optional<SameForm> findSameForm(const FormFieldStore &store, int websiteCount, int except,
                                     const std::vector<FieldCandidate> &fields)
{
    // When a key appears twice among the page's fields, the later field's kind wins.
    QHash<QString, QString> kindOfField;
    for (const FieldCandidate &field : fields)
        kindOfField.insert(field.field, field.kind);

    std::optional<SameForm> best;
    for (int website = 0; website < websiteCount; ++website) {
        if (website == except)
            continue;
        std::map<std::string, std::vector<FieldRecord>> byPage;
        for (FieldRecord &record : store.records(website))
            byPage[record.page].push_back(std::move(record));
        for (auto &[page, records] : byPage) {
            int matching = 0;
            for (const FieldRecord &record : records) {
                auto kind = kindOfField.constFind(fromBytes(record.field));
                if (kind != kindOfField.constEnd() && fitsKind(record, *kind))
                    ++matching;
            }
            // With 4 records on a page, 2 matches pass (2*2 >= 4); with 5 records, 2 do not (4 <
            // 5). Only a strictly higher count replaces the best, so on a tie the earlier website
            // wins, and within it the page that comes first in key order.
            if (matching >= 2 && matching * 2 >= static_cast<int>(records.size()) &&
                (!best || matching > best->matching))
                best = SameForm{website, std::move(records), matching};
        }
    }
    return best;
}

} // namespace quorvel
