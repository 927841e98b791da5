// The programs' input tables against the shell that delivers their keys:
// every key a table lists reaches the scene's KeyDown (Escape, the shell's
// own, excepted), every label is what the key types, and every program
// lists Escape and H. A row the shell would never deliver fails here.
#include "demos/Programs.h"
#include "shell/Shell.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ProgramInputTable : public testing::TestWithParam<ProgramInfo> {};

TEST_P(ProgramInputTable, EveryKeyReachesTheSceneAndIsLabelledAsItTypes)
{
    const ProgramInfo& program = GetParam();
    ASSERT_GT(program.input.keys.count, 0);
    ASSERT_GT(program.input.mouse.count, 0);
    for (const KeyInfo& key : program.input.keys) {
        SCOPED_TRACE(key.label);
        for (const int code : {key.code, key.alsoCode}) {
            if (code == 0) {
                continue;
            }
            if (code == VK_ESCAPE) {
                EXPECT_FALSE(IsSceneKey(static_cast<WPARAM>(code))) << "Escape is the shell's";
            } else {
                EXPECT_TRUE(IsSceneKey(static_cast<WPARAM>(code))) << "the shell never delivers " << code;
            }
        }
        if ((key.code >= '0' && key.code <= '9') || (key.code >= 'A' && key.code <= 'Z')) {
            EXPECT_EQ(std::string(key.label), std::string(1, static_cast<char>(key.code)));
        }
        EXPECT_EQ(FindKey(program.input.keys, key.code), &key);
    }
    for (const KeyInfo& shared : {kQuitKey, kHideKey}) {
        const KeyInfo* found = FindKey(program.input.keys, shared.code);
        ASSERT_NE(found, nullptr) << shared.label;
        EXPECT_STREQ(found->name, shared.name);
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramInputTable, testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<ProgramInfo>& param) { return std::string(param.param.name); });

// Brightfold's technique keys are the technique table's: its keys and names.
TEST(BrightfoldInputTable, TheTechniqueKeysAreTheTechniqueTables)
{
    for (const TechniqueInfo& technique : kTechniqueTable) {
        const KeyInfo* key = FindKey(kBrightfoldInput.keys, technique.key);
        ASSERT_NE(key, nullptr) << technique.name;
        EXPECT_STREQ(key->name, technique.name);
        EXPECT_STREQ(key->group, "technique");
    }
}

}  // namespace
