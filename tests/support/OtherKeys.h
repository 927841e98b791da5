// The keys a program does not take: every key the shell delivers to a
// scene (Shell.h's IsSceneKey) that the program's input table does not
// list, for the tests that press them all and expect nothing.
#pragma once

#include "shell/InputTable.h"
#include "shell/Shell.h"

#include <vector>

inline std::vector<int> KeysNotTaken(Rows<KeyInfo> keys)
{
    std::vector<int> others;
    for (int key = 1; key < 256; ++key) {
        if (IsSceneKey(static_cast<WPARAM>(key)) && FindKey(keys, key) == nullptr) {
            others.push_back(key);
        }
    }
    return others;
}
