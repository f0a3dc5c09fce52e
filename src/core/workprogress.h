#ifndef TARSENIO_WORKPROGRESS_H
#define TARSENIO_WORKPROGRESS_H

#include <cstddef>
#include <functional>

// How far a long job has come: done of total, total 0 while it is not known
// yet. Returning false asks the job to stop; it stops as soon as it can and
// leaves nothing half done behind. An empty function means "never stop".
using WorkProgress = std::function<bool(size_t done, size_t total)>;

inline bool GoOn(const WorkProgress& progress, size_t done, size_t total)
{
    return !progress || progress(done, total);
}

#endif
