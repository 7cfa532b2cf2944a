#pragma once

#include "sun/LocationTable.h"

#include <map>
#include <string>

// Places of the built-in location table that stand for other coordinates for the rest of
// the run. The settings screen puts the configured place over its table entry each time it
// opens, and a country's own location keeps the coordinates the user typed, whichever city
// is chosen meanwhile. The table itself stays as built.
class TLocationOverrides {
public:
    // `place` stands in for the table entry of its country and city from now on; the
    // entry's index, or -1 when the country is not in the table (nothing changes then).
    int StandIn(const LocationRecord& place);
    // The same, only when that entry is the country's own location.
    bool StandInForOwnLocation(const LocationRecord& place);
    // The table entry of a country and city, or the place that stands in for it.
    LocationRecord Entry(const std::string& country, const std::string& city) const;
    void Clear() { m_places.clear(); }

private:
    std::map<int, LocationRecord> m_places; // by table index
};

// The one set of the running program: it outlives every store a load replaces.
TLocationOverrides& LocationOverrides();
