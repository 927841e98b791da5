// Brightfold's keys besides the techniques' own (Techniques.h), by the
// virtual-key code the shell passes to KeyDown (Win32's VK_ values for the
// keys that are not a letter or a digit), with the label a user presses and
// a short name: the one list of them, read by the keys and the overlay's
// line of keys.
#pragma once

#include <iterator>

struct BrightfoldKey {
    int code;
    const char* label;
    const char* name;
};

constexpr int kReferenceKey = 'R';
constexpr int kMeasureKey = 'Q';
constexpr int kDifferenceKey = 'D';
constexpr int kHideKey = 'H';
constexpr int kStartViewKey = '0';
constexpr int kStartViewHomeKey = 0x24;  // VK_HOME
constexpr int kShallowerKey = 0xDB;      // VK_OEM_4, [
constexpr int kDeeperKey = 0xDD;         // VK_OEM_6, ]
constexpr int kFewerStepsKey = 0xBD;     // VK_OEM_MINUS, -
constexpr int kMoreStepsKey = 0xBB;      // VK_OEM_PLUS, =

inline constexpr BrightfoldKey kBrightfoldKeys[] = {
    {kReferenceKey, "R", "reference"},
    {kMeasureKey, "Q", "measure"},
    {kDifferenceKey, "D", "difference image"},
    {kHideKey, "H", "hide"},
    {kStartViewKey, "0", "start view"},
    {kStartViewHomeKey, "Home", "start view"},
    {kShallowerKey, "[", "shallower"},
    {kDeeperKey, "]", "deeper"},
    {kFewerStepsKey, "-", "half the steps"},
    {kMoreStepsKey, "=", "twice the steps"},
};

constexpr bool IsBrightfoldKey(int code)
{
    for (const BrightfoldKey& key : kBrightfoldKeys) {
        if (key.code == code) {
            return true;
        }
    }
    return false;
}
