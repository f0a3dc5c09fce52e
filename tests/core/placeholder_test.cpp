#include "placeholder.h"

#include <gtest/gtest.h>

TEST(Placeholder, BarePiJpgAndAnyProgramsPlaceholder)
{
    struct Row
    {
        const char* path;
        bool placeholder;
    };
    const Row rows[] = {
        {"pi.jpg", true}, // what a new record and a version-1 file hold
        {"/opt/tarsenio/pi.jpg", true},
        {"C:\\Programmi\\Tarsenio\\pi.jpg", true},
        {"C:\\Programmi\\Tarsenio/pi.jpg", true},
        {"/pi.jpg", true}, // when the program's folder was not found
        {"", false},
        {"api.jpg", false},
        {"/foto/api.jpg", false},
        {"pi.jpg.bak", false},
        {"PI.JPG", false},
        {"/foto/drosera.jpg", false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(IsPlaceholderPath(r.path), r.placeholder) << r.path;
}
