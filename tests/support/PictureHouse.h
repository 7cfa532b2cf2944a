#pragma once

#include <QString>

class TLoadSave;

// A house whose device picture is the last picture of its list, and whose picture count
// changes with `pictures`: a mix of two such sets (the main file of one, the picture list of
// the other) does not load cleanly, so a test that reads a folder sees whether it was one set.
void MakePictureHouse(TLoadSave& store, int pictures, const QString& roomName);
