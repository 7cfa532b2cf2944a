#pragma once

#include "core/PictureList.h"

#include <QImage>

// The pictures a library ships with. A library keeps its 32 places for good; a picture of
// the user's replaces the one at a place, and the place's own built-in picture can always be
// put back there.
enum class PictureLibrary { Rooms, Devices };

namespace BuiltInPictures {

inline constexpr int kCount = 32;

// Built-in picture `slot` (0..31) of a library, 130 x 80, as a library holds it: no mask,
// its bottom-left pixel the transparent colour. A missing resource gives a plain drawn
// stand-in, never a null image; a slot outside 0..31 gives a null picture.
TilePicture Picture(PictureLibrary library, int slot);
QImage Image(PictureLibrary library, int slot);

// Whether place `slot` of `list` holds its own built-in picture (false for a place the
// list does not have).
bool HoldsOwn(const PictureList& list, PictureLibrary library, int slot);
// Puts the place's own built-in picture back at place `slot`; false, and nothing changed,
// for a place the list does not have.
bool Restore(PictureList& list, PictureLibrary library, int slot);
// Puts built-in picture `from` at place `slot`; false, and nothing changed, for a place the
// list does not have or a picture there is none of.
bool PutBuiltIn(PictureList& list, PictureLibrary library, int slot, int from);
// An empty library gets the 32 built-in pictures; a library that holds pictures (read
// from its file) is left alone. True when it was filled.
bool FillEmpty(PictureList& list, PictureLibrary library);

// Whether the pictures are linked into this build (else the stand-ins are used).
bool HasResources();
// Registers the program's picture resources (these and the window's artwork) once.
void EnsureResources();

} // namespace BuiltInPictures
