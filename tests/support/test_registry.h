#pragma once

// The tests of one folder share one program. QTEST_MAIN, unchanged in each
// test file, registers the test under its file name instead of defining
// main(); the program's main (test_main.cpp) runs the test its first argument
// names. Included after QtTest, by the tests' precompiled header or -include.

#include <QtTest/qtest.h>

namespace dorvexa::testing {

using TestRun = int (*)(int argc, char *argv[]);

// Registers `run` under the base name of `file`, without its extension.
bool registerTest(const char *file, TestRun run);

// The name the running test is registered under: a test that starts its own
// program again names itself first.
QString runningTest();

} // namespace dorvexa::testing

#ifndef QTEST_MAIN_WRAPPER
#error "QtTest no longer builds QTEST_MAIN on QTEST_MAIN_WRAPPER: update test_registry.h"
#endif
#undef QTEST_MAIN_WRAPPER
#define QTEST_MAIN_WRAPPER(TestObject, ...)                                                                  \
    namespace {                                                                                              \
    int dorvexaRun##TestObject(int argc, char *argv[])                                                       \
    {                                                                                                        \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                                   \
        __VA_ARGS__                                                                                          \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }                                                                                                        \
    [[maybe_unused]] const bool dorvexaRegistered##TestObject =                                              \
        dorvexa::testing::registerTest(__FILE__, &dorvexaRun##TestObject);                                   \
    }
