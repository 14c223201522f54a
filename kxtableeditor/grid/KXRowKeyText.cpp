/*
 * Joins row-key fields with ":" and splits them back. KXJoinRowKey quotes a field only when it
 * holds the separator or starts with a quote, doubling any quote inside. KXSplitRowKey undoes this
 * field by field, so the split of a joined non-empty list gives back its fields. An empty list
 * joins to an empty key, which splits back into one empty field.
 */
#include "grid/KXRowKeyText.h"

#include <string>

namespace {
constexpr char kFieldSeparator = ':';
constexpr char kQuote = '"';

// A field that starts with a quote is quoted too, or the splitter would read it as a quoted field:
// a:b is written "a:b" and "x is written """x".
bool MustQuote(const std::string& field) {
    return field.find(kFieldSeparator) != std::string::npos || (!field.empty() && field.front() == kQuote);
}
} // namespace

CString KXJoinRowKey(const std::vector<CString>& fields) {
    std::string key;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) key += kFieldSeparator;
        const std::string field = fields[i].str();
        if (!MustQuote(field)) {
            key += field;
            continue;
        }
        key += kQuote;
        for (char ch : field) {
            if (ch == kQuote) key += kQuote;
            key += ch;
        }
        key += kQuote;
    }
    return CString(std::move(key));
}

std::vector<CString> KXSplitRowKey(const CString& keyText) {
    const std::string key = keyText.str();
    std::vector<CString> fields;
    std::string field;
    std::size_t i = 0;
    // Example: P:"a:b":1 splits into P, a:b and 1. The colon inside the quotes is read as text,
    // and the colons outside end the fields.
    while (true) {
        field.clear();
        if (i < key.size() && key[i] == kQuote) {
            // A quoted field runs to the quote that is not doubled; what follows it up to the separator
            // is kept (a key written by hand).
            for (++i; i < key.size(); ++i) {
                if (key[i] != kQuote) {
                    field += key[i];
                } else if (i + 1 < key.size() && key[i + 1] == kQuote) {
                    field += kQuote;
                    ++i;
                } else {
                    ++i;
                    break;
                }
            }
        }
        // After a quoted field, i is just past its closing quote. Any text up to the next
        // separator is added to the field. An unclosed quote reads to the end of the key. A
        // trailing colon gives a final empty field.
        const std::size_t end = key.find(kFieldSeparator, i);
        field += key.substr(i, end == std::string::npos ? std::string::npos : end - i);
        fields.emplace_back(field);
        if (end == std::string::npos) break;
        i = end + 1;
    }
    return fields;
}
