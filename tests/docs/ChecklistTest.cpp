// The checklists in docs/ held to the tree: every row of their tables names
// a file that is there and holds what the row says, for every program of
// the program table (docs/adding-a-program.md) and every technique of
// Brightfold's table (docs/adding-a-technique.md). A program or a technique
// that misses a step, or a checklist that the tree has left behind, fails
// here. And a program the first-frame table lacks fails the tests that ask
// for its first frame, naming what is missing.
#include "demos/Programs.h"
#include "demos/parallax/Techniques.h"
#include "testkit/Files.h"
#include "tests/support/FirstFrames.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

// A row of a checklist's table: | step | `file` | `text` `text` ... |
struct Row {
    int line = 0;
    std::string file;
    std::vector<std::string> holds;
};

// The parts of a cell in backticks.
std::vector<std::string> Quoted(const std::string& cell)
{
    std::vector<std::string> parts;
    for (std::size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', open)) {
        const std::size_t close = cell.find('`', open + 1);
        if (close == std::string::npos) {
            break;
        }
        parts.push_back(cell.substr(open + 1, close - open - 1));
        open = close + 1;
    }
    return parts;
}

// The rows of the document's three-column tables whose second cell is a
// path in backticks.
std::vector<Row> ChecklistRows(const std::string& document)
{
    std::vector<Row> rows;
    int number = 0;
    std::size_t start = 0;
    while (start < document.size()) {
        std::size_t end = document.find('\n', start);
        if (end == std::string::npos) {
            end = document.size();
        }
        const std::string line = document.substr(start, end - start);
        start = end + 1;
        ++number;
        if (line.empty() || line[0] != '|') {
            continue;
        }
        std::vector<std::string> cells;
        for (std::size_t at = 1; at < line.size();) {
            const std::size_t bar = line.find('|', at);
            if (bar == std::string::npos) {
                break;
            }
            cells.push_back(line.substr(at, bar - at));
            at = bar + 1;
        }
        const std::vector<std::string> file = cells.size() == 3 ? Quoted(cells[1]) : std::vector<std::string>();
        if (file.size() == 1) {
            rows.push_back({number, file[0], Quoted(cells[2])});
        }
    }
    return rows;
}

using Names = std::vector<std::pair<std::string, std::string>>;  // placeholder, value

std::string Expand(std::string text, const Names& names)
{
    for (const auto& [placeholder, value] : names) {
        for (std::size_t at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, at + value.size())) {
            text.replace(at, placeholder.size(), value);
        }
    }
    return text;
}

// Every row holds for these names: its file is in the tree and holds each
// of its texts.
void ExpectRowsHold(const std::string& checklist, const std::vector<Row>& rows, const Names& names)
{
    for (const Row& row : rows) {
        const std::string file = Expand(row.file, names);
        const std::string where = checklist + ":" + std::to_string(row.line) + ": " + file;
        if (!std::filesystem::exists(SourcePath(file))) {
            ADD_FAILURE() << where << " is not in the tree";
            continue;
        }
        if (row.holds.empty()) {
            continue;
        }
        const std::string text = ReadText(SourcePath(file));
        for (const std::string& holds : row.holds) {
            EXPECT_NE(text.find(Expand(holds, names)), std::string::npos)
                << where << " does not hold " << Expand(holds, names);
        }
    }
}

std::vector<Row> RowsOf(const std::string& checklist)
{
    const std::string document = ReadText(SourcePath(checklist));
    EXPECT_FALSE(document.empty()) << checklist << " cannot be read";
    return ChecklistRows(document);
}

bool NamesFile(const std::vector<Row>& rows, const std::string& file)
{
    for (const Row& row : rows) {
        if (row.file == file) {
            return true;
        }
    }
    return false;
}

// The folder under demos/ whose CMakeLists.txt makes the program, or empty.
std::string DemoFolderOf(const std::string& program)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(SourcePath("demos"), error)) {
        const std::string text = ReadText(entry.path().string() + "/CMakeLists.txt");
        if (text.find("velkor_program(" + program + " ") != std::string::npos) {
            return entry.path().filename().string();
        }
    }
    return std::string();
}

std::string Lower(std::string text)
{
    for (char& c : text) {
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return text;
}

TEST(Checklists, EveryProgramHasEveryStepOfAddingAProgram)
{
    const std::string checklist = "docs/adding-a-program.md";
    const std::vector<Row> rows = RowsOf(checklist);
    // The two tables that must list every program are among its steps.
    EXPECT_TRUE(NamesFile(rows, "demos/Programs.h")) << checklist;
    EXPECT_TRUE(NamesFile(rows, "tests/support/FirstFrames.h")) << checklist;
    for (const ProgramInfo& program : kPrograms) {
        SCOPED_TRACE(program.name);
        const std::string folder = DemoFolderOf(program.name);
        ASSERT_FALSE(folder.empty()) << "no folder under demos/ makes " << program.name;
        ExpectRowsHold(checklist, rows,
                       {{"<Name>", program.name}, {"<name>", Lower(program.name)}, {"<folder>", folder}});
    }
}

TEST(Checklists, EveryTechniqueHasEveryStepOfAddingATechnique)
{
    const std::string checklist = "docs/adding-a-technique.md";
    const std::vector<Row> rows = RowsOf(checklist);
    EXPECT_TRUE(NamesFile(rows, "demos/parallax/Techniques.h")) << checklist;
    char first = kTechniqueTable[0].key;
    char last = first;
    for (const TechniqueInfo& info : kTechniqueTable) {
        first = info.key < first ? info.key : first;
        last = info.key > last ? info.key : last;
    }
    for (const TechniqueInfo& info : kTechniqueTable) {
        SCOPED_TRACE(info.name);
        ExpectRowsHold(checklist, rows,
                       {{"<technique>", info.name},
                        {"<key>", std::string(1, info.key)},
                        {"<LOOKUP>", LookupMacro(info.lookup)},
                        {"<first>", std::string(1, first)},
                        {"<last>", std::string(1, last)}});
    }
}

// A program with no line in the first-frame table (here one of the test's
// own) is not judged as another: the test that asks fails, saying which
// table lacks it, and its frame is never taken for the program's.
TEST(FirstFrames, AProgramWithoutALineFailsSayingSo)
{
    static const ProgramInfo stranger{"Fourthwall", "VELKOR - Fourthwall", 64, 48, "", ""};
    static const RgbImage frame(64, 48, std::vector<std::uint8_t>(64 * 48 * 3, 255));
    EXPECT_NONFATAL_FAILURE(FirstFrameOf(stranger), "Fourthwall has no line in kFirstFrames");
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(ShowsFirstFrameOf(stranger, frame)), "Fourthwall has no line");
}

}  // namespace
