#pragma once

#include "core/Error.h"

#include <QString>
#include <memory>
#include <vector>

namespace zxf {

// Reorders owned objects: the object at from[i] goes to index i. from must name every index
// exactly once; otherwise the list stays as it was and the error text is raised.
template <typename T>
void PermuteOwned(std::vector<std::unique_ptr<T>> &objects, const std::vector<int> &from, const QString &error)
{
    std::vector<bool> taken(objects.size(), false);
    if (from.size() != objects.size())
        throw Error(error);
    for (int index : from) {
        if (index < 0 || std::size_t(index) >= taken.size() || taken[std::size_t(index)])
            throw Error(error);
        taken[std::size_t(index)] = true;
    }
    std::vector<std::unique_ptr<T>> reordered;
    reordered.reserve(objects.size());
    for (int index : from)
        reordered.push_back(std::move(objects[std::size_t(index)]));
    objects = std::move(reordered);
}

} // namespace zxf
