// Small text helpers the host's command files share.
#pragma once

#include <tcl.h>

#include "kxerrorhandler/KXErrorHandler.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace kxhost {
// A command's refusal: the error is its result text, and it answers false.
inline bool Fail(std::string& result, const std::string& error) {
    result = error;
    return false;
}
} // namespace kxhost

// A name the user gave, as a host's text quotes it: between double quotes, a control character in it
// written as the journal writes a string (as the messages quote their names), so that a name holding a
// line break stays on the line of the text that names it.
inline std::string KXHostQuoted(const std::string& name) {
    return CKXErrorHandler::Substitute("\"%s\"", {name}).str();
}

// A name in a line that shows it bare (`kxhost: NAME not opened: ...`): as it is, or quoted as above when it
// holds a control character (its quoted form is then longer than the name between two quotes).
inline std::string KXHostBareName(const std::string& name) {
    std::string quoted = KXHostQuoted(name);
    return quoted.size() == name.size() + 2 ? name : quoted;
}

inline std::string KXHostLower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

inline std::string KXHostJoin(const std::vector<std::string>& v, const char* sep) {
    std::string s;
    for (const auto& x : v) {
        if (!s.empty()) s += sep;
        s += x;
    }
    return s;
}

// A property value with a NUL character: Tcl hands NUL over as the two bytes C0 80, and the design keeps
// values as C texts, which cannot hold one. Such a value is refused with this cause (empty when none).
inline std::string KXHostNulValueFault(const std::string& name, const std::string& value) {
    static const std::string kTclNul("\xC0\x80");
    if (value.find(kTclNul) == std::string::npos && value.find('\0') == std::string::npos) return std::string();
    return "the value of " + KXHostQuoted(name) +
           " holds a NUL character, which a property value cannot carry";
}

// The Tcl list of the texts (each quoted as Tcl needs).
inline std::string KXHostTclList(const std::vector<std::string>& v) {
    Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
    Tcl_IncrRefCount(list);
    for (const auto& x : v)
        Tcl_ListObjAppendElement(nullptr, list, Tcl_NewStringObj(x.c_str(), -1));
    std::string s = Tcl_GetString(list);
    Tcl_DecrRefCount(list);
    return s;
}
