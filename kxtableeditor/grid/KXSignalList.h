// A comma list of signal names, as the user gives it to pins (typed, by a word, dropped, by a rename):
// read by bits, the same way on every road. Each entry names the bits it names in turn: a bus range
// (ADDR<12..2>) each of its bits by its step, any other entry (a name, a bit, an empty entry) itself.
#pragma once

#include "afx/afxstr.h"

#include <vector>

// The bit names of one entry of a list, in the order it names them.
std::vector<CString> KXSignalEntryBits(const CString& entry);

// The list with each of its entries written bit by bit, still a comma list (empty entries stay where
// they were); each entry trimmed of blanks.
CString KXSignalListBitByBit(const CString& list);

// Whether the text is a comma list of names (not a naming rule, which starts with '=').
bool KXIsSignalList(const CString& text);
