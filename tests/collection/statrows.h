/*
 * Flattens a table's rows, in order, into one string.
 */
#ifndef TARSENIO_TESTS_STATROWS_H
#define TARSENIO_TESTS_STATROWS_H

#include "statistics.h"

#include <string>

// A statistic's rows in one line, "label=value;label=value".
inline std::string Rows(const StatTable& t)
{
    std::string out;
    // Every row adds at least "=", so only the first finds out empty and gets no semicolon.
    for (const StatRow& r : t.rows)
        out += (out.empty() ? "" : ";") + std::string(r.label.utf8_str()) + "=" +
               std::to_string(r.value);
    return out;
}

#endif
