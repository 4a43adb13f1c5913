/*
 * Looks the class up in the registry that static registrations filled before main, and hands a
 * fresh instance to QTest.
 */
#include "TestMain.h"

#include "TestRegistry.h"

#include <QTest>

#include <iostream>
#include <vector>

namespace pavo::test {

int runRegisteredTests(int argc, char **argv)
{
    auto &registry = testRegistry();
    if (argc >= 2 && registry.count(argv[1])) {
        auto test = registry.at(argv[1])();
        std::vector<char *> args{argv[0]};
        for (int i = 2; i < argc; ++i)
            args.push_back(argv[i]);
        return QTest::qExec(test.get(), int(args.size()), args.data());
    }
    if (argc >= 2) {
        std::cerr << "unknown test class " << argv[1] << "\n";
        return 2;
    }
    int status = 0;
    for (auto &[name, make] : registry) {
        auto test = make();
        // Results are OR-ed, so one failing class keeps the exit status non-zero whatever runs
        // after it.
        status |= QTest::qExec(test.get(), 1, argv);
    }
    return status;
}

} // namespace pavo::test
