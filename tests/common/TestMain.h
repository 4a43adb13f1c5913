#pragma once

// Runs the registered test class named by argv[1] (all of them without an
// argument); the arguments after the class name go to QTest.
namespace pavo::test {

int runRegisteredTests(int argc, char **argv);

} // namespace pavo::test
