// The windows the editor has open: each window is a table document of the editor's document template,
// walked in the template's order (the order the tabs are numbered in).
#pragma once

#include "shell/KXTableDoc.h"

#include <type_traits>

// Calls visit(CKXTableDoc&) for each window's document of the template (none without one). A visitor that
// answers bool ends the walk by answering false; the walk then answers false, else true.
template <typename Visit>
bool KXForEachTableDoc(CDocTemplate* tmpl, Visit&& visit) {
    for (POSITION pos = tmpl ? tmpl->GetFirstDocPosition() : nullptr; pos;) {
        auto* doc = dynamic_cast<CKXTableDoc*>(tmpl->GetNextDoc(pos));
        if (!doc) continue;
        if constexpr (std::is_same_v<std::invoke_result_t<Visit&, CKXTableDoc&>, bool>) {
            if (!visit(*doc)) return false;
        } else {
            visit(*doc);
        }
    }
    return true;
}
