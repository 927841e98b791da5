// A program's input table: the mouse input it takes and every key, each key
// with its code, the label a user presses, a short name and one line of what
// it does. Each program's table (demos/*/<Program>Input.h) is the one list of
// its keys: its KeyDown takes the keys the table lists, and --help, the
// overlay's help page and line of keys, the browser page's buttons (through
// the build's keys.json) and the docs' key tables are all read from it.
//
// Plain data, no platform header: the program table includes it, and so do
// the tools that write it out.
#pragma once

// Virtual-key codes, the values Windows gives them (and our platform layer
// on every system: platform/Win32.h, which the shell checks against these).
// Letters and digits are their upper-case ASCII codes.
namespace keycode {
constexpr int kEscape = 0x1B;
constexpr int kHome = 0x24;
constexpr int kF1 = 0x70;
constexpr int kEquals = 0xBB;  // VK_OEM_PLUS: = and + on a US layout
constexpr int kMinus = 0xBD;   // VK_OEM_MINUS: - and _
constexpr int kSlash = 0xBF;   // VK_OEM_2: / and ?, with or without shift
constexpr int kOpenBracket = 0xDB;   // VK_OEM_4: [ and {
constexpr int kCloseBracket = 0xDD;  // VK_OEM_6: ] and }
}  // namespace keycode

// The label of a digit or letter key ("0" to "9", "A" to "Z"), for a table
// whose keys come from another table's characters; "" for any other key.
inline constexpr char kCharacterLabels[36][2] = {
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F", "G", "H",
    "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
constexpr const char* CharacterLabel(int key)
{
    return key >= '0' && key <= '9'   ? kCharacterLabels[key - '0']
           : key >= 'A' && key <= 'Z' ? kCharacterLabels[10 + key - 'A']
                                      : "";
}

// One mouse input: "left-button drag", "turns the teapot".
struct MouseInfo {
    const char* input;
    const char* does;
};

// One key, or one action with a second key that does the same (F1 and ?).
struct KeyInfo {
    int code = 0;                  // the virtual-key code KeyDown gets
    const char* label = "";        // the key as a user presses it: "1", "[", "F1", "Home"
    const char* name = "";         // short: "Texture only", "reference", "help"
    const char* does = "";         // one line of what it does
    const char* group = nullptr;   // keys of one group in a row read as a range ("1-7 technique")
    int alsoCode = 0;              // a second key doing the same, or 0
    const char* alsoLabel = nullptr;

    constexpr bool Takes(int key) const { return key == code || (alsoCode != 0 && key == alsoCode); }
};

// A run of rows of one of the tables, for range-for.
template <class Row>
struct Rows {
    const Row* first = nullptr;
    int count = 0;

    constexpr const Row* begin() const { return first; }
    constexpr const Row* end() const { return first + count; }
    constexpr const Row& operator[](int n) const { return first[n]; }
};

template <class Row, int N>
constexpr Rows<Row> TableRows(const Row (&rows)[N])
{
    return Rows<Row>{rows, N};
}

struct InputTable {
    Rows<MouseInfo> mouse;
    Rows<KeyInfo> keys;
};

// The row that takes the key, or null: a key no row takes does nothing.
constexpr const KeyInfo* FindKey(Rows<KeyInfo> keys, int key)
{
    for (const KeyInfo& info : keys) {
        if (info.Takes(key)) {
            return &info;
        }
    }
    return nullptr;
}

// The keys every program takes, in every program's table. H and F1 belong
// to the overlay; Escape is the shell's own, which no scene sees.
inline constexpr KeyInfo kHelpKey{keycode::kF1, "F1", "help",
                                  "lists every key in the overlay; again hides the list",
                                  nullptr, keycode::kSlash, "?"};
inline constexpr KeyInfo kHideKey{'H', "H", "hide", "hides the overlay and shows it again"};
inline constexpr KeyInfo kQuitKey{keycode::kEscape, "Escape", "quit", "ends the program, as closing the window does"};

// Every code in one row only, and every row with a code, a label and a name.
constexpr bool KeysAreWhole(Rows<KeyInfo> keys)
{
    for (int a = 0; a < keys.count; ++a) {
        const KeyInfo& row = keys[a];
        if (row.code == 0 || row.label[0] == '\0' || row.name[0] == '\0' || row.does[0] == '\0' ||
            (row.alsoCode != 0 && row.alsoLabel == nullptr)) {
            return false;
        }
        for (int b = a + 1; b < keys.count; ++b) {
            if (keys[b].Takes(row.code) || (row.alsoCode != 0 && keys[b].Takes(row.alsoCode))) {
                return false;
            }
        }
    }
    return true;
}
