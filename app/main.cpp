/*
 * Hands the whole process to runApplication and returns its exit code.
 */
#include "Startup.h"

int main(int argc, char **argv)
{
    return pavo::app::runApplication(argc, argv);
}
