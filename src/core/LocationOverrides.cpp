/*
 * Keeps substitute records in a map keyed by the index the table lookup gives, so that reading a
 * place tries the map first and then the table.
 */
#include "core/LocationOverrides.h"

int TLocationOverrides::StandIn(const LocationRecord& place)
{
    const int index = FindLocationIndex(place.Country, place.City);
    if (index >= 0)
        m_places[index] = place;
    return index;
}

bool TLocationOverrides::StandInForOwnLocation(const LocationRecord& place)
{
    const int index = FindLocationIndex(place.Country, place.City);
    if (index < 0 || std::string(LocationTable()[static_cast<std::size_t>(index)].City) != kOwnLocationName)
        return false;
    m_places[index] = place;
    return true;
}

LocationRecord TLocationOverrides::Entry(const std::string& country, const std::string& city) const
{
    const int index = FindLocationIndex(country, city);
    // Both writers store under non-negative indexes only, so -1 finds nothing here and falls
    // through to GetLocation.
    if (const auto found = m_places.find(index); found != m_places.end())
        return found->second;
    return GetLocation(country, city);
}

TLocationOverrides& LocationOverrides()
{
    static TLocationOverrides overrides;
    return overrides;
}
