#pragma once
// The median of the runs of a figure, as every benchmark program reports it.

#include <algorithm>

namespace bench {

// The middle run of a figure (0 without runs).
template <class Runs>
double median(Runs v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace bench
