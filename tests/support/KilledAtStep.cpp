/*
 * Forks a child that runs the work under a step hook, and returns the child's raw wait status.
 */
#include "KilledAtStep.h"

#include "core/HouseStore.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

int KilledAtStep(int stop, const std::function<void()>& work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        int step = 0;
        HouseStore::SetStepHook([&](const HouseCommitStep&) {
            // With stop 2 the third step exits; _exit runs no destructors.
            if (step++ == stop)
                ::_exit(9);
            return 0;
        });
        work();
        ::_exit(0);
    }
    int status = -1;
    EXPECT_GT(child, 0);
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    return status;
}
