// The text key a script word and a journal line name a pin row by: fields joined by ":"
// ("PIN", "PIN:NUMBER", "INSTANCE:PIN:NUMBER"). A field that holds ":" (a name a pin file gives) or
// begins with a double quote is written between double quotes, a quote inside doubled, so that the key
// reads back field by field whatever the names hold; any other field is written as it stands, so the
// keys of plain names read as they always did.
#pragma once

#include "afx/afxstr.h"

#include <vector>

// The key of the fields, each quoted only when it must be.
CString KXJoinRowKey(const std::vector<CString>& fields);

// The fields of a key: split at the colons outside quotes, a quoted field read back whole.
std::vector<CString> KXSplitRowKey(const CString& key);
