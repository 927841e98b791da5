/*
 * Prepares data folders with one deliberate fault for the Brightfold program and judges what the
 * program then prints on stderr. A row of the fault table goes to FillWith, which first copies the
 * good files and then removes, replaces or rewrites the one named; ProgramForFault picks the
 * executable to run, and ReportsFault checks the captured text against the same row. Missing
 * OpenGL extensions take a parallel path, with an environment setting in place of a folder. Both
 * checks rely on FailureLines to pick out the start-up failure line, and both demand exactly one.
 */
#include "tests/support/BrightfoldFaults.h"

#include "testkit/Files.h"
#include "assets/ShaderText.h"
#include "tests/support/SystemFiles.h"
#include "tests/support/XSession.h"
#include "tools/assetgen/TgaWriter.h"

#include <filesystem>
#include <sstream>
#include <system_error>

namespace {

// A well-formed uncompressed TGA of one grey, bottom row first.
std::string TgaFile(int width, int height, int bitsPerPixel)
{
    // The cast comes first so that the whole product is computed in std::size_t. For 512 x 512 at
    // 24 bits it is 512 * 512 * 3 = 786432 bytes.
    const Bytes pixels(static_cast<std::size_t>(width) * height * (bitsPerPixel / 8), 0x7f);
    const Bytes file = EncodeTga(width, height, pixels, TgaLayout{false, false, bitsPerPixel});
    return std::string(file.begin(), file.end());
}

// 18 bytes are the TGA header, so 4000 bytes of image data remain. The total, 4018, is the figure
// expected in the table's message.
std::string Truncated(const std::string& original) { return original.substr(0, 18 + 4000); }
std::string HeaderOnly(const std::string& original) { return original.substr(0, 18); }
// Byte 1 of a TGA header is the colour-map type, and 0xA5 is 165, the type the message must
// report.
std::string Garbage(const std::string&) { return std::string(300, '\xA5'); }
// Bytes 1 and 2 are the colour-map type and the image type; 1 and 1 describe a colour-mapped
// image. The rest of the file is left as it was, so the original must have at least three bytes.
std::string ColourMapped(const std::string& original)
{
    std::string bytes = original;
    bytes[1] = 1;
    bytes[2] = 1;
    return bytes;
}
std::string Small(const std::string&) { return TgaFile(64, 64, 32); }
std::string TwentyFourBits(const std::string&) { return TgaFile(512, 512, 24); }
std::string NotGlsl(const std::string&) { return "this is not a shader {\n"; }
std::string Empty(const std::string&) { return std::string(); }
// Longer than a header, so it is not refused as truncated; the zero in byte 2 is read as image
// type 0.
std::string AllZero(const std::string&) { return std::string(4096, '\0'); }
// A header that claims 65535 x 65535 pixels of 32 bits, and a little data.
std::string ClaimsMaximalSize(const std::string&)
{
    // 65535 * 65535 * 4 is 17179344900, more than 32 bits can hold, so a size computed in 32 bits
    // would wrap to a smaller number and miss the limit.
    Bytes bytes = TgaHeader(2, 0xFFFF, 0xFFFF, 32);
    bytes.resize(bytes.size() + 1024, 0x7f);
    return std::string(bytes.begin(), bytes.end());
}
std::string UndeclaredName(const std::string& original)
{
    // Valid up to the last closing brace, then a statement using a name
    // that does not exist.
    const std::size_t brace = original.rfind('}');
    // Whatever followed the last brace is dropped and the brace is put back after the new
    // statement. The source therefore still parses, and only the unknown name is wrong.
    return original.substr(0, brace) + "  undeclaredValue = 1.0;\n}\n";
}

// A TGA header and pixels of a given type and depth, 512 x 512.
std::string TgaOfType(int imageType, int bitsPerPixel)
{
    Bytes bytes = TgaHeader(static_cast<std::uint8_t>(imageType), 512, 512, static_cast<std::uint8_t>(bitsPerPixel));
    // The pixel data matches the claimed depth, 512 * 512 * 5 = 1310720 bytes at 40 bits, so the
    // file is not short and only its type or depth can be the cause of refusal.
    bytes.resize(bytes.size() + std::size_t{512} * 512 * static_cast<std::size_t>(bitsPerPixel / 8), 0x7f);
    return std::string(bytes.begin(), bytes.end());
}
std::string FortyBits(const std::string&) { return TgaOfType(2, 40); }
std::string GreyscaleOf32Bits(const std::string&) { return TgaOfType(3, 32); }

// Just past the largest source accepted, in real GLSL padded with a comment.
std::string OverOneMebibyte(const std::string& original)
{
    std::string source = original + "//";
    // Fills up to 1048577 bytes, one more than 1 MiB. The original plus "//" must not be longer
    // than that, or the unsigned subtraction would wrap.
    source.append(1024 * 1024 + 1 - source.size(), 'x');
    return source;
}
std::string NulInside(const std::string& original)
{
    std::string source = original;
    // Goes in at the start of the second line, leaving the first line whole. With no newline, npos
    // + 1 is 0 and the byte lands at the very front.
    source.insert(source.find('\n') + 1, 1, '\0');
    return source;
}

bool MakeDirectory(const std::string& path)
{
    std::error_code error;
    // Returns false when the path already exists, so the ordinary file has to be removed first, as
    // FillWith does.
    return std::filesystem::create_directory(path, error);
}
// 1 GiB of NUL bytes, sparse: nothing of it is written to the disk.
bool MakeGibibyteOfNuls(const std::string& path)
{
    std::error_code error;
    // The empty file is written first because resize_file needs an existing one. The comma makes
    // the result depend on the error set by the resize. The length, 1 << 30, is the 1073741824
    // named in the table.
    return WriteBytes(path, Bytes()) && (std::filesystem::resize_file(path, std::uintmax_t{1} << 30, error), !error);
}

// The fields run: test name, file, remove, contents, logAllowed, replace, says, saysOnWindows.
// Each row uses one of remove, contents or replace; a row with none would make FillWith call a
// null function. Where says is left out, only the file's name is looked for. The 10240 bytes below
// come from 262144 pixels in packets of at most 128 pixels: 2048 packets of 5 bytes each.
const std::vector<DataFault> kFaults = {
    {"MissingColourTexture", "parallax_color_texture.tga", true, nullptr, false},
    {"MissingNormBumpTexture", "parallax_normbump_texture.tga", true, nullptr, false},
    {"MissingVertexShader", "parallax_vert_shad.txt", true, nullptr, false},
    {"MissingFragmentShader", "parallax_frag_shad.txt", true, nullptr, false},
    // Damaged images, each refused with its cause: the colour texture is
    // run-length encoded (512 x 512 x 4 bytes take at least 10240 bytes of
    // packets), the other uncompressed (1048594 bytes with its header).
    {"TruncatedColourTexture", "parallax_color_texture.tga", false, Truncated, false, nullptr,
     "is truncated at 4018 of at least 10258 bytes"},
    {"HeaderOnlyNormBumpTexture", "parallax_normbump_texture.tga", false, HeaderOnly, false, nullptr,
     "is truncated at 18 of 1048594 bytes"},
    {"EmptyColourTexture", "parallax_color_texture.tga", false, Empty, false, nullptr, "is empty"},
    {"AllZeroNormBumpTexture", "parallax_normbump_texture.tga", false, AllZero, false, nullptr,
     "is of TGA image type 0, which the reader does not read"},
    {"MaximalSizeColourTexture", "parallax_color_texture.tga", false, ClaimsMaximalSize, false, nullptr,
     "is 65535 x 65535 at 32 bits per pixel, 17179344900 bytes of pixels, beyond the reader's limit"},
    {"GarbageColourTexture", "parallax_color_texture.tga", false, Garbage, false, nullptr, "has colour-map type 165"},
    {"ColourMappedNormBumpTexture", "parallax_normbump_texture.tga", false, ColourMapped, false, nullptr,
     "has colour-map type 1"},
    {"SmallColourTexture", "parallax_color_texture.tga", false, Small, false},
    {"TwentyFourBitNormBumpTexture", "parallax_normbump_texture.tga", false, TwentyFourBits, false},
    {"VertexShaderNotGlsl", "parallax_vert_shad.txt", false, NotGlsl, true},
    {"FragmentShaderUndeclaredName", "parallax_frag_shad.txt", false, UndeclaredName, true},
    {"EmptyVertexShader", "parallax_vert_shad.txt", false, Empty, false},
    // Not plain files: refused at once, where opening them the ordinary
    // way would wait for ever (a FIFO) or read without end (a device).
    {"FifoColourTexture", "parallax_color_texture.tga", false, nullptr, false, MakeFifo, "is a FIFO", "is a pipe"},
    {"FifoNormBumpTexture", "parallax_normbump_texture.tga", false, nullptr, false, MakeFifo, "is a FIFO", "is a pipe"},
    {"FifoVertexShader", "parallax_vert_shad.txt", false, nullptr, false, MakeFifo, "is a FIFO", "is a pipe"},
    {"FifoFragmentShader", "parallax_frag_shad.txt", false, nullptr, false, MakeFifo, "is a FIFO", "is a pipe"},
    {"DirectoryColourTexture", "parallax_color_texture.tga", false, nullptr, false, MakeDirectory, "is a directory"},
    {"DeviceNormBumpTexture", "parallax_normbump_texture.tga", false, nullptr, false, LinkToDevZero, "is a device"},
    {"DeviceFragmentShader", "parallax_frag_shad.txt", false, nullptr, false, LinkToDevZero, "is a device"},
    {"SocketVertexShader", "parallax_vert_shad.txt", false, nullptr, false, MakeSocket, "is a socket", "cannot be opened"},
    // Shader sources no compiler should be handed.
    {"GibibyteOfNulsAsFragmentShader", "parallax_frag_shad.txt", false, nullptr, false, MakeGibibyteOfNuls,
     "1073741824 bytes"},
    {"VertexShaderOverOneMebibyte", "parallax_vert_shad.txt", false, OverOneMebibyte, false, nullptr, "1 MiB"},
    {"NulInFragmentShader", "parallax_frag_shad.txt", false, NulInside, false, nullptr, "NUL byte"},
    // Images described as they are, not as the reader labels them.
    {"FortyBitColourTexture", "parallax_color_texture.tga", false, FortyBits, false, nullptr, "40 bits"},
    {"GreyscaleNormBumpTexture", "parallax_normbump_texture.tga", false, GreyscaleOf32Bits, false, nullptr,
     "greyscale image at 32 bits"},
};

}  // namespace

const std::vector<DataFault>& BrightfoldDataFaults()
{
    return kFaults;
}

::testing::AssertionResult ReportsFault(const DataFault& fault, const std::string& stderrText, bool windowsProgram)
{
    const std::vector<std::string> failures = FailureLines("Brightfold", stderrText);
    // This also makes failures[0] and lines.back() below valid, since one line is now known to
    // exist.
    if (failures.size() != 1) {
        return ::testing::AssertionFailure() << failures.size() << " failure lines; stderr:\n" << stderrText;
    }
    const std::string& line = failures[0];
    // The Windows program may describe the same object in other words; without a separate text it
    // is held to the common one.
    const char* says = windowsProgram && fault.saysOnWindows != nullptr ? fault.saysOnWindows : fault.says;
    if (line.find(fault.file) == std::string::npos || (says != nullptr && line.find(says) == std::string::npos)) {
        return ::testing::AssertionFailure() << "the line does not name " << fault.file
                                             << (says != nullptr ? std::string(" and say \"") + says + "\"" : "")
                                             << ": " << line;
    }
    const std::vector<std::string> lines = SplitLines(stderrText);
    // With logAllowed, other output such as a compiler's log may come before the failure line, but
    // nothing after it. Otherwise that line must be all there is.
    if (fault.logAllowed ? lines.back() != line : lines.size() != 1) {
        return ::testing::AssertionFailure() << (fault.logAllowed ? "the failure line is not last" : "more than the line")
                                             << "; stderr:\n" << stderrText;
    }
    return ::testing::AssertionSuccess();
}

const std::vector<MissingExtension>& BrightfoldMissingExtensions()
{
    // The second field is the extension to take away and the third is the text that the failure
    // line must contain.
    static const std::vector<MissingExtension> missing = {
        {"ShaderObjects", "GL_ARB_shader_objects", "GL_ARB_shader_objects"},
        {"VertexShader", "GL_ARB_vertex_shader", "GL_ARB_vertex_shader"},
        {"FragmentShader", "GL_ARB_fragment_shader", "GL_ARB_fragment_shader"},
        // Mesa cannot take this one away alone: its always-offered
        // extensions go together, GL_ARB_shader_objects first.
        {"ShadingLanguage", "GL_ARB_shading_language_100", "GL_ARB_"},
    };
    return missing;
}

std::string WithoutExtension(const MissingExtension& missing)
{
    // Has the form NAME=value for the environment; the minus sign tells Mesa to withdraw the
    // extension instead of adding it.
    return std::string("MESA_EXTENSION_OVERRIDE=-") + missing.removed;
}

::testing::AssertionResult ReportsMissingExtension(const MissingExtension& missing, const std::string& stderrText)
{
    const std::vector<std::string> failures = FailureLines("Brightfold", stderrText);
    if (failures.size() != 1) {
        return ::testing::AssertionFailure() << failures.size() << " failure lines; stderr:\n" << stderrText;
    }
    if (failures[0].find(std::string("the OpenGL context does not offer ") + missing.named) == std::string::npos) {
        return ::testing::AssertionFailure() << "the line does not name " << missing.named << ": " << failures[0];
    }
    // Mesa may warn about the override itself; nothing else is printed.
    for (const std::string& line : SplitLines(stderrText)) {
        // rfind with position 0 tests only the start of the line, so a warning prefix further
        // along does not excuse it.
        if (line != failures[0] && line.rfind("Warning: extension", 0) != 0) {
            return ::testing::AssertionFailure() << "more than the line: " << line;
        }
    }
    return ::testing::AssertionSuccess();
}

std::vector<std::string> DataFiles(const ProgramInfo& program)
{
    std::vector<std::string> files;
    std::istringstream names(program.dataFiles);
    // Names are separated by white space, so a file name cannot contain a space, and a blank list
    // gives no files.
    for (std::string name; names >> name;) {
        files.push_back(name);
    }
    return files;
}

bool BrightfoldDataFolder::Fill() const
{
    const ProgramInfo* brightfold = FindProgram("Brightfold");
    return brightfold != nullptr && Fill(*brightfold);
}

bool BrightfoldDataFolder::Fill(const ProgramInfo& program) const
{
    if (Path().empty()) {
        return false;
    }
    for (const std::string& file : DataFiles(program)) {
        const std::string bytes = ReadText(ProgramPath(file));
        // An empty read counts as a failure, so an original that could not be read does not turn
        // into an empty file in the folder. Files copied before the failure stay there.
        if (bytes.empty() || !Write(file, bytes)) {
            return false;
        }
    }
    return true;
}

bool BrightfoldDataFolder::FillWith(const DataFault& fault) const
{
    if (!Fill()) {
        return false;
    }
    if (fault.remove) {
        return Remove(fault.file);
    }
    if (fault.replace != nullptr) {
        // The good copy must go first, because a FIFO, directory, socket or link can only be
        // created under a free name.
        return Remove(fault.file) && fault.replace(File(fault.file));
    }
    // The damage is worked out from the copy that Fill has just written, so the original data file
    // is only read.
    return Write(fault.file, fault.contents(ReadText(File(fault.file))));
}

std::string BrightfoldDataFolder::CopyOfProgram(const std::string& executable) const
{
    std::error_code error;
    const std::string copy = File(executable);
    // overwrite_existing lets the same folder receive the program again. Errors come back in the
    // code instead of as an exception, and the caller sees them as an empty path.
    std::filesystem::copy_file(ProgramPath(executable), copy, std::filesystem::copy_options::overwrite_existing, error);
    return error ? std::string() : copy;
}

std::string ProgramForFault(const DataFault& fault, const BrightfoldDataFolder& folder, const std::string& executable)
{
    // For a removed file the program runs from a copy inside the folder, and for other faults from
    // its usual place. The result is empty if the copy failed.
    return fault.remove ? folder.CopyOfProgram(executable) : ProgramPath(executable);
}

std::vector<std::string> FailureLines(const std::string& program, const std::string& stderrText)
{
    std::vector<std::string> found;
    for (const std::string& line : SplitLines(stderrText)) {
        // The prefix must stand at the very start of the line, so the same words quoted inside a
        // log do not count.
        if (line.rfind(program + ": start-up failed: ", 0) == 0) {
            found.push_back(line);
        }
    }
    return found;
}

std::string WithWarning(const std::string& source)
{
    // GLSL wants #version ahead of other directives, so the line goes in after it. The behaviour
    // "warn" makes an unsupported extension a warning, where "require" would make it an error.
    return WithLineAfterVersion(source, std::string("#extension ") + kWarningExtension + " : warn");
}
