/*
 * Keeps a table of the tests linked into one program and runs the one the command line names.
 * Registration happens during static initialization, before main reads the table.
 */
#include "test_registry.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace dorvexa::testing {
namespace {

std::map<std::string, TestRun> &tests()
{
    // A function-local static exists by the first registration, whatever order the test files
    // initialize in.
    static std::map<std::string, TestRun> all;
    return all;
}

std::string &running()
{
    static std::string name;
    return name;
}

} // namespace

bool registerTest(const char *file, TestRun run)
{
    std::string name(file);
    if (const auto slash = name.find_last_of("/\\"); slash != std::string::npos)
        name.erase(0, slash + 1);
    if (const auto dot = name.rfind('.'); dot != std::string::npos)
        name.erase(dot);
    // emplace keeps the first test under a name; a duplicate is reported and not stored.
    const bool fresh = tests().emplace(name, run).second;
    if (!fresh)
        std::fprintf(stderr, "two tests named %s in one program\n", name.c_str());
    return fresh;
}

QString runningTest()
{
    return QString::fromStdString(running());
}

} // namespace dorvexa::testing

// `program <test> [QtTest arguments]`; a program of one test also runs it
// without the name.
int main(int argc, char *argv[])
{
    const auto &all = dorvexa::testing::tests();
    if (argc > 1) {
        if (const auto it = all.find(argv[1]); it != all.end()) {
            dorvexa::testing::running() = it->first;
            // The program's name replaces the test's, so `prog test_x -v2` reaches QtTest as `prog
            // -v2`.
            argv[1] = argv[0];
            return it->second(argc - 1, argv + 1);
        }
    }
    if (all.size() == 1) {
        dorvexa::testing::running() = all.begin()->first;
        return all.begin()->second(argc, argv);
    }
    std::fprintf(stderr, "usage: %s <test> [QtTest arguments]\ntests:", argv[0]);
    for (const auto &[name, run] : all)
        std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
}
