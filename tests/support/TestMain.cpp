#include <gtest/gtest.h>

#include "engine/core/Locale.h"

// Every suite runs in the locale the program sets at start-up.
int main(int argc, char** argv)
{
    ZephraEngine::SetProcessLocale();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
