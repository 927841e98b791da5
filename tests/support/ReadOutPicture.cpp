/*
 * Reads a picture file line by line into the caller's struct, and joins rows back into text for
 * messages. Each row is checked as it arrives; the presence of all parts and the prefix's width
 * are checked after the last line.
 */
#include "tests/support/ReadOutPicture.h"

#include "testkit/Files.h"

#include <cstdlib>
#include <sstream>

bool LoadReadOutPicture(const std::string& path, ReadOutPicture& picture, std::string& failure)
{
    const std::string text = ReadText(path);
    if (text.empty()) {
        failure = "cannot read " + path;
        return false;
    }
    // Cleared only once the file has been read: an unreadable file leaves the caller's picture as
    // it was, a malformed one leaves it partly filled.
    picture = ReadOutPicture();
    std::istringstream lines(text);
    std::string line;
    bool prefix = false;
    while (std::getline(lines, line)) {
        if (line.rfind("text: ", 0) == 0) {
            picture.text = line.substr(6);
        } else if (line.rfind("prefix: ", 0) == 0) {
            // Text that is no number gives 0 here, which the check after the loop refuses.
            picture.prefixColumns = std::atoi(line.c_str() + 8);
            prefix = true;
        } else if (!line.empty()) {
            if (line.find_first_not_of("X.") != std::string::npos ||
                (!picture.rows.empty() && line.size() != picture.rows[0].size())) {
                failure = path + ": a row of another length, or not of 'X' and '.': " + line;
                return false;
            }
            picture.rows.push_back(line);
        }
    }
    if (picture.text.empty() || !prefix || picture.rows.empty() || picture.prefixColumns <= 0 ||
        picture.prefixColumns > picture.Width()) {
        failure = path + ": no text, prefix or rows, or a prefix wider than the rows";
        return false;
    }
    return true;
}

std::string PictureText(const std::vector<std::string>& rows)
{
    std::string text;
    for (const std::string& row : rows) {
        text += row + "\n";
    }
    return text;
}
