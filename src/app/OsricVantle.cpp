#include "AppRunner.h"
#include "PackedQuest.h"
#include "StandardDescriptors.h"

#include <exception>
#include <memory>

int main(int argc, char *argv[])
{
    // First of all: a connection opened on a closed descriptor 2 would take
    // every later warning as its own traffic.
    openClosedStandardDescriptors();
    try {
        usePackedQuest(); // a quest packed into this copy replaces the built-in one
        // The runner goes whether Run returns or throws.
        const auto runner = std::make_unique<TAppRunner>();
        runner->Run(argc, argv);
    } catch (...) {
        return ReportStartupFailure(std::current_exception(), argc, argv);
    }
    return 0;
}
