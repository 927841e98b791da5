// The desktop GLSL sources as the web backend hands them to WebGL: only a
// leading #version 110 or 120 gives way, on its own line, to the default
// precision; everything else arrives as it was.
#include "platform/web/gl/ShaderSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

struct Case {
    const char* name;
    std::string source;
    std::string expected;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class WebShaderSource : public ::testing::TestWithParam<Case> {};

TEST_P(WebShaderSource, RewritesOnlyADesktopVersionLine)
{
    EXPECT_EQ(WebGlslSource(GetParam().source), GetParam().expected);
}

const std::string kBody = "uniform vec3 v;\nvoid main() { gl_FragColor = vec4(v, 1.0); }\n";

INSTANTIATE_TEST_SUITE_P(
    Sources, WebShaderSource,
    ::testing::Values(
        Case{"version120", "#version 120\n" + kBody, "precision highp float;\n" + kBody},
        Case{"version110", "#version 110\n" + kBody, "precision highp float;\n" + kBody},
        Case{"crlf", "#version 120\r\n" + kBody, "precision highp float;\r\n" + kBody},
        Case{"trailingComment", "#version 120 // desktop\n" + kBody, "precision highp float;\n" + kBody},
        Case{"leadingBlankLines", "\n\n  #version 120\n" + kBody, "\n\n  precision highp float;\n" + kBody},
        Case{"onlyTheDirective", "#version 120", "precision highp float;"},
        Case{"noVersion", kBody, kBody},
        Case{"esVersionKept", "#version 100\n" + kBody, "#version 100\n" + kBody},
        Case{"newerVersionKept", "#version 330 core\n" + kBody, "#version 330 core\n" + kBody},
        Case{"versionWithProfileKept", "#version 120 compatibility\n" + kBody, "#version 120 compatibility\n" + kBody},
        Case{"notFirstKept", "// a comment\n#version 120\n" + kBody, "// a comment\n#version 120\n" + kBody},
        Case{"lookalikeKept", "#version120\n" + kBody, "#version120\n" + kBody},
        Case{"empty", "", ""}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The line count, and so every line number a compiler log names, is the file's.
TEST(WebShaderSourceLines, KeepsEveryLineWhereItWas)
{
    const std::string source = "#version 120\n// two\n// three\nvoid main() { undefined; }\n";
    const std::string web = WebGlslSource(source);
    EXPECT_EQ(std::count(web.begin(), web.end(), '\n'), std::count(source.begin(), source.end(), '\n'));
    EXPECT_EQ(web.substr(web.find("void")), source.substr(source.find("void")));
}

}  // namespace
