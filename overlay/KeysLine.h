// The overlay's line of keys, from the program's key table: each key with
// its short name, a run of keys of one group as a range ("1-4 copy path"),
// in the table's order as far as the line holds them; the help key, which
// lists them all, is always there. Escape, the same everywhere, is left to
// the help page.
#pragma once

#include "shell/InputTable.h"

#include <string>

std::string KeysLine(Rows<KeyInfo> keys, int maxChars);
