#pragma once

#include "sun/SunTable.h"

class THidLink;
struct LocationRecord;

// Sends the table with 'E' in blocks at offsets 0, 60, 120 (counts 60, 60, 24). False when
// a block could not be written.
bool WriteSunTable(const tsunrise& sun, THidLink& link);
// Reads the controller's table with 'e' at offsets 0, 64, 128 (16 bytes of the last reply).
// False when a reply did not come; the buffer then keeps what was read so far.
bool ReadSunTable(tsunrise& sun, THidLink& link);
// Builds the table for the location, reads the controller's and answers whether all 144
// bytes are equal (false when the read failed).
bool VerifySunTable(tsunrise& sun, THidLink& link, const LocationRecord& location);
