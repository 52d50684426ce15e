/*
 * Table-driven checks of ChooserStartFolder: the folder a file dialog opens in, given a field's
 * text and the working-folder field. Each case builds a fresh temporary tree with "my data/sub"
 * and "program", and points the process-wide ProgramFolder at program/. In the field, folder and
 * expected texts, "{tmp}" is replaced by the temporary path before the call, and ProgramFolder is
 * put back afterwards. The cases show the order of fallbacks: the folder of the field's first name
 * if it exists, then the working folder, then the program folder, and finally an empty result.
 */
#include "ChooserFolder.h"
#include "ProgramFolder.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

namespace {

struct FolderCase {
    const char* name;
    std::string field;    // "{tmp}" stands for the temporary folder
    std::string folder;   // the working-folder field
    std::string expected; // "" when the dialog keeps its own choice
};

class ChooserStartFolderTest : public ::testing::TestWithParam<FolderCase> {};

std::string Filled(std::string text, const std::string& tmp) {
    for (std::size_t at = text.find("{tmp}"); at != std::string::npos; at = text.find("{tmp}"))
        text.replace(at, 5, tmp);
    return text;
}

TEST_P(ChooserStartFolderTest, OpensBesideTheFieldsName) {
    const FolderCase& c = GetParam();
    TemporaryFolder tmp;
    std::filesystem::create_directories(tmp / "my data/sub");
    std::filesystem::create_directories(tmp / "program");
    const std::string savedProgram = ProgramFolder;
    // The trailing slash matters: relative names such as "../my data/x" are taken against this
    // folder.
    ProgramFolder = tmp / "program/";
    EXPECT_EQ(ChooserStartFolder(Filled(c.field, tmp.Path()), Filled(c.folder, tmp.Path())),
              Filled(c.expected, tmp.Path()));
    // EXPECT_EQ does not return on failure, so the restore always runs and later tests see the
    // original ProgramFolder.
    ProgramFolder = savedProgram;
}

const FolderCase kFolderCases[] = {
    {"full name", "{tmp}/my data/sub/run", "", "{tmp}/my data/sub"},
    {"quoted full name with blanks", "\"{tmp}/my data/in.txt\"", "", "{tmp}/my data"},
    {"relative name against the folder field", "sub/in.txt", "{tmp}/my data", "{tmp}/my data/sub"},
    {"relative name against the program folder", "../my data/x", "", "{tmp}/my data"},
    {"first of several input names", "\"{tmp}/my data/a b.txt\" c.txt ", "", "{tmp}/my data"},
    {"bare name: the working folder", "in.txt", "{tmp}/my data", "{tmp}/my data"},
    {"missing folder: the working folder", "{tmp}/gone/in.txt", "{tmp}/my data", "{tmp}/my data"},
    {"empty field: the working folder", "", "{tmp}/my data/sub", "{tmp}/my data/sub"},
    {"empty field, no folder field: the program folder", "  ", "", "{tmp}/program"},
    {"file at the root", "/in.txt", "", "/"},
    {"nothing exists: the dialog's own choice", "{tmp}/gone/x", "{tmp}/gone", ""},
};

INSTANTIATE_TEST_SUITE_P(Fields, ChooserStartFolderTest, ::testing::ValuesIn(kFolderCases),
                         [](const ::testing::TestParamInfo<FolderCase>& row) {
                             std::string name = row.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

} // namespace
