/*
 * Expands comma lists of signal names bit by bit. Each entry is parsed as a signal name: a bus
 * range turns into its bit names from msb towards lsb, and any other entry passes through
 * unchanged.
 */
#include "grid/KXSignalList.h"

#include "kxcommon/KXGenUtils.h"
#include "rmx/schemautil.h"

#include <algorithm>
#include <cstdlib>

std::vector<CString> KXSignalEntryBits(const CString& entry) {
    CString display, base;
    int lsb = -1, msb = -1, step = 1, pinType = -1, scope = 0, stride = 0, expand = 0;
    // An entry that does not parse, has a negative bound, or names a single bit (msb == lsb) is
    // returned as it stands.
    if (!CKXGenUtils::ParseSignalName(entry, display, base, lsb, msb, step, pinType, scope, stride, expand) ||
        msb < 0 || lsb < 0 || msb == lsb)
        return {entry};
    // The step is used by its magnitude, at least 1, and the direction comes from msb against lsb.
    // Example: <12..2> with step 5 gives 12, 7, 2, while <12..3> with step 5 gives 12, 7.
    const int by = std::max(std::abs(step), 1);
    std::vector<CString> bits;
    for (int bit = msb; msb > lsb ? bit >= lsb : bit <= lsb; bit += msb > lsb ? -by : by)
        bits.push_back(CSchemaUtilities::vectorName(base.GetString(), bit));
    return bits;
}

CString KXSignalListBitByBit(const CString& list) {
    CString bits;
    bool first = true;
    int at = 0;
    for (;;) {
        // Only spaces are trimmed from each entry. The last entry is the text after the final
        // comma.
        const int comma = list.Find(',', at);
        CString entry = comma < 0 ? list.Mid(at) : list.Mid(at, comma - at);
        entry.Trim(" ");
        for (const CString& bit : KXSignalEntryBits(entry)) {
            bits += (first ? "" : ",") + bit;
            first = false;
        }
        if (comma < 0) return bits;
        at = comma + 1;
    }
}

// A single name without a comma is not a list.
bool KXIsSignalList(const CString& text) {
    return !text.IsEmpty() && text[0] != '=' && text.Find(',') >= 0;
}
