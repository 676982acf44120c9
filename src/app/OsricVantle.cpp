#include "AppRunner.h"
#include "PackedQuest.h"

#include <exception>
#include <memory>

int main(int argc, char *argv[])
{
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
