/*
 * Checks how wxFindAppPath settles on a program's folder from an environment variable, argv[0], a
 * working directory and PATH. The fixture builds a small tree of empty files in a temporary
 * folder, and the tests point the inputs into it and compare the folder returned. Environment
 * variables and the current directory belong to the whole process, so the fixture saves both and
 * puts them back after each test. Windows has its own test; elsewhere a table of cases runs
 * through one loop.
 */
#include "apppath.h"
#include "../tempdir.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

namespace {

// Saves an environment variable and puts it back as it was.
class EnvGuard
{
public:
    // The flag keeps a variable that was unset apart from one that was set but empty, which the
    // value alone could not tell.
    explicit EnvGuard(const char* name) : mName(name) { mWasSet = wxGetEnv(mName, &mValue); }
    ~EnvGuard()
    {
        if (mWasSet)
            wxSetEnv(mName, mValue);
        else
            wxUnsetEnv(mName);
    }
    void Set(const wxString& value) { wxSetEnv(mName, value); }
    void Unset() { wxUnsetEnv(mName); }

private:
    wxString mName, mValue;
    bool mWasSet;
};

class FindAppPath : public testing::Test
{
protected:
    void SetUp() override
    {
        root = wxString::FromUTF8(tmp.path.u8string());
        // Read before the first ASSERT: when SetUp fails, the test body is skipped but TearDown
        // still runs and needs this path.
        oldCwd = wxGetCwd();
        for (const char* dir : {"work/bin", "tools", "tools2", "first", "rel/bin"})
            ASSERT_TRUE(wxFileName::Mkdir(root + "/" + dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        // The files are empty and get no execute permission, so a match rests on existence alone.
        // "tool" lies in two folders to let the order of PATH decide.
        for (const char* file : {"work/app", "work/bin/app2", "tools/tool", "tools2/tool",
                                 "rel/bin/reltool"})
            ASSERT_TRUE(wxFile().Create(root + "/" + file));
    }
    // Left before the folder goes.
    void TearDown() override { wxSetWorkingDirectory(oldCwd); }

    // "@" stands for the test's own folder.
    wxString At(const char* s) const
    {
        wxString r(s);
        // Replaces every "@", so a PATH list such as "@/first:@/tools" is expanded in each entry.
        r.Replace("@", root);
        return r;
    }

    // Declared first and so destroyed last, after the guards have restored the environment.
    TempDir tmp;
    wxString root, oldCwd;
    EnvGuard myAppDir{"MYAPPDIR"}, path{"PATH"};
};

struct Row
{
    const char* what;
    const char* myAppDir; // nullptr: unset
    const char* variable;
    const char* argv0;
    const char* cwd;
    const char* path;
    // Empty when the program is not found.
    const char* expected;
};

} // namespace

#ifdef _WIN32
// Whatever argv[0] says ("tarsenio", found along PATH or typed without
// ".exe"), the program's folder is the one its .exe lies in.
TEST_F(FindAppPath, OnWindowsTheFolderOfTheExe)
{
    myAppDir.Unset();
    for (const char* argv0 : {"core_tests", "C:\\altrove\\tarsenio.exe", ""})
    {
        SCOPED_TRACE(argv0);
        const wxString dir = wxFindAppPath(argv0, At("@\\work"), "MYAPPDIR");
        EXPECT_TRUE(wxFileExists(dir + "\\core_tests.exe")) << dir;
    }
    myAppDir.Set("C:\\Tarsenio");
    EXPECT_EQ(wxFindAppPath("core_tests", "", "MYAPPDIR"), "C:\\Tarsenio");
}
#else
TEST_F(FindAppPath, StepsInTheirOrder)
{
    const Row rows[] = {
        {"variable as stored", "/opt/nowhere/", "MYAPPDIR", "app", "@/work", "@/tools", "/opt/nowhere/"},
        {"variable wins over an absolute argv0", "@/missing", "MYAPPDIR", "/usr/bin/prog", "@/work",
         "@/tools", "@/missing"},
        {"empty variable is skipped", "", "MYAPPDIR", "app", "@/work", "@/tools", "@/work"},
        {"no variable name skips the step", "@/missing", "", "/usr/bin/prog", "", "", "/usr/bin"},
        {"absolute argv0, not checked", nullptr, "MYAPPDIR", "/opt/prog/bin/tarsenio", "@/work", "",
         "/opt/prog/bin"},
        {"absolute argv0 at the root", nullptr, "MYAPPDIR", "/tarsenio", "@/work", "", "/"},
        {"under cwd", nullptr, "MYAPPDIR", "app", "@/work", "@/tools", "@/work"},
        {"under cwd ending in a separator", nullptr, "MYAPPDIR", "app", "@/work/", "", "@/work"},
        {"under cwd, in a subfolder", nullptr, "MYAPPDIR", "bin/app2", "@/work", "", "@/work/bin"},
        {"empty cwd joins at the root", nullptr, "MYAPPDIR", "@/work/app", "", "", "@/work"},
        {"second PATH entry, first hit wins", nullptr, "MYAPPDIR", "tool", "@/work",
         "@/first:@/tools:@/tools2", "@/tools"},
        {"relative PATH entry made absolute", nullptr, "MYAPPDIR", "reltool", "@/work", "rel/bin",
         "@/rel/bin"},
        {"nowhere", nullptr, "MYAPPDIR", "ghost", "@/work", "@/first:@/tools", ""},
        {"a directory is not the program", nullptr, "MYAPPDIR", "work", "@", "@", ""},
        {"directory-like argv0", nullptr, "MYAPPDIR", "bin/", "@/work", "@/work", ""},
        {"empty argv0", nullptr, "MYAPPDIR", "", "@/work", "@/tools", ""},
    };
    // Relative PATH entries are taken against the process's directory.
    ASSERT_TRUE(wxSetWorkingDirectory(root));
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // A null must not reach At(), which builds a string from it. Unsetting also clears what an
        // earlier row left behind.
        if (row.myAppDir)
            myAppDir.Set(At(row.myAppDir));
        else
            myAppDir.Unset();
        path.Set(At(row.path));
        // An absolute argv0 written with "@" starts with "/", so drop it to
        // make the empty-cwd row relative.
        wxString argv0 = At(row.argv0);
        // With root "/tmp/x", "/tmp/x/work/app" becomes "tmp/x/work/app", and joining it to the
        // empty cwd gives the full path again. "/usr/bin/prog", also run with an empty cwd, lies
        // outside root and stays absolute.
        if (row.cwd[0] == '\0' && argv0.StartsWith(root))
            argv0.Remove(0, 1);
        EXPECT_EQ(wxFindAppPath(argv0, At(row.cwd), row.variable).utf8_string(),
                  At(row.expected).utf8_string());
    }
}
#endif
