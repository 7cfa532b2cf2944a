#pragma once

#include <cstddef>
#include <cstdint>

// The checks the fuzz targets run on one input. Each returns 0 and aborts (with a message on
// stderr) when a round trip does not hold, so libFuzzer and the replay test see it alike.
namespace FuzzChecks {

// "omnivel.dat": load, save, load again: the second load reports nothing and gives the same store.
int MainFile(const std::uint8_t* data, std::size_t size);
// "environment.dat": the same.
int EnvironmentFile(const std::uint8_t* data, std::size_t size);
// A picture-list file: what loads saves to the same bytes.
int PictureListFile(const std::uint8_t* data, std::size_t size);
// An Intel HEX text: an accepted image written back as HEX reads as the same image.
int IntelHex(const std::uint8_t* data, std::size_t size);
// A user's picture file, read as a bitmap, a JPEG and a GIF: a picture fitted into 130 x 80,
// never larger, or no picture and a reason.
int PictureFile(const std::uint8_t* data, std::size_t size);
// Controller replies (64 bytes each) to the start-up exchange, a scene-table read and a
// verify: the read-back holds exactly the bytes the controller sent.
int ControllerReplies(const std::uint8_t* data, std::size_t size);

} // namespace FuzzChecks
