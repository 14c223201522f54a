// What changed in the physical view of a design since a reader last looked (see packaging.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "rmx/context.h"

// Where a reader of a design's physical nets left off: the view it read and how far into the view's
// changes.
struct CPhysViewMark {
    std::uint64_t view = 0;
    std::size_t seen = 0;
};
// The names of the physical nets that came, went or changed their logical net since `mark`, each once
// (a net of such a name may be gone now); mark moves to now. False when the view was made afresh since
// or the mark is new: the reader reads the nets whole (getPhysNetNames) and keeps the mark for next time.
bool getPhysNetChanges(const CDesignContext* design, CPhysViewMark& mark, std::vector<CString>& names);

// Whether a commit to `changed` may reach the physical view of the design: the design itself, or a block
// placed below it when the view was last made (a view not made yet may hold any design).
bool physViewMayHold(const CDesignContext* design, const IDesign* changed);
// Whether the physical view is made from the property: the properties that group instances into parts
// and give their packages (isPhysicalPartProperty), pin numbers and physical net names. A change of any
// other property leaves the view as it is.
bool isPhysicalViewProperty(const char* name);
bool isPhysicalPartProperty(const char* name);
