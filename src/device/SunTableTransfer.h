#pragma once

#include "sun/Sunrise.h"

class THidLink;
struct LocationRecord;

// Both halves of the sun table for a place, for the current year.
void BuildSunTable(tsunrise& sun, const LocationRecord& location);

// Sends the table with 'E' in blocks at offsets 0, 60, 120 (counts 60, 60, 24). False when
// a block could not be written.
bool WriteSunTable(const tsunrise& sun, THidLink& link);
// Reads the controller's table with 'e' at offsets 0, 64, 128 (16 bytes of the last reply).
// False when a reply did not come; the buffer then keeps what was read so far.
bool ReadSunTable(tsunrise& sun, THidLink& link);
