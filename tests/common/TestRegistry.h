#pragma once

#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <string>

// All test classes of the area live in one executable; the first argument
// names the class to run, so each class is its own ctest entry.
namespace pavo::test {

using TestFactory = std::function<std::unique_ptr<QObject>()>;

inline std::map<std::string, TestFactory> &testRegistry()
{
    static std::map<std::string, TestFactory> registry;
    return registry;
}

struct TestRegistration
{
    TestRegistration(const char *name, TestFactory factory)
    {
        testRegistry().emplace(name, std::move(factory));
    }
};

} // namespace pavo::test

#define PAVO_REGISTER_TEST(Class)                                                             \
    static const pavo::test::TestRegistration pavoTestRegistration##Class(                    \
        #Class, [] { return std::unique_ptr<QObject>(new Class); })
