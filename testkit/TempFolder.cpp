/*
 * Creates a randomly named folder and deletes it with its contents at the end. The path is stored
 * only after this object created the folder itself, and while it is empty, writing, removing and
 * the final cleanup do nothing.
 */
#include "testkit/TempFolder.h"

#include "tools/assetgen/TgaWriter.h"

#include <filesystem>
#include <random>

namespace fs = std::filesystem;

TempFolder::TempFolder(const std::string& prefix, const std::string& base)
{
    std::error_code error;
    const fs::path parent = base.empty() ? fs::temp_directory_path(error) : fs::path(base);
    if (error) {
        return;
    }
    // create_directory refuses a name that exists, so two tests never share one.
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = parent / (prefix + "-" + std::to_string(random() % 1000000000u));
        if (fs::create_directory(candidate, error)) {
            path_ = candidate.string();
            return;
        }
        // False without an error means the folder already existed, so another name is tried; a
        // real error ends the search with the path empty.
        if (error) {
            return;
        }
    }
}

TempFolder::~TempFolder()
{
    if (!path_.empty()) {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
}

bool TempFolder::Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const
{
    return !path_.empty() && WriteBytes(File(name), bytes);
}

bool TempFolder::Write(const std::string& name, const std::string& text) const
{
    return Write(name, std::vector<std::uint8_t>(text.begin(), text.end()));
}

bool TempFolder::Remove(const std::string& name) const
{
    std::error_code error;
    return !path_.empty() && fs::remove(File(name), error);
}
