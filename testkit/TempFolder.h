// A fresh folder of a test's own under the system's temporary directory,
// removed with everything in it when the object goes, also when a test
// fails part-way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TempFolder {
public:
    // The folder's name starts with the prefix, so a left-over one says
    // whose it was; it is made in base, by default the temporary directory.
    explicit TempFolder(const std::string& prefix = "velkor", const std::string& base = std::string());
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Empty when no folder could be made.
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

    // Writes (or replaces) a file in the folder; false on any error.
    bool Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
    bool Write(const std::string& name, const std::string& text) const;
    // Removes one file; false when it was not there.
    bool Remove(const std::string& name) const;

private:
    std::string path_;
};
