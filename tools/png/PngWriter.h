// A small PNG writer of the project's own: 8-bit truecolour, unfiltered rows
// in stored (uncompressed) deflate blocks, so it needs no compression library.
#ifndef VAXIL_TOOLS_PNGWRITER_H
#define VAXIL_TOOLS_PNGWRITER_H

#include <cstdint>
#include <string>
#include <vector>

#include <SDL/SDL.h>

enum class PngChannels { Rgb, Rgba };

// The surface's pixels (any SDL pixel format) as a complete PNG file.
// Rgb drops alpha: the image then blits as an opaque copy.
std::vector<unsigned char> encodePng(SDL_Surface* surface, PngChannels channels);

// Writes encodePng to path; false (with a message on stderr) when the file cannot be written.
bool writePng(SDL_Surface* surface, const std::string& path, PngChannels channels);

// The checksums the format asks for: CRC-32 of PNG chunks, Adler-32 of the zlib stream.
std::uint32_t crc32Of(const unsigned char* bytes, std::size_t length, std::uint32_t crc = 0);
std::uint32_t adler32Of(const unsigned char* bytes, std::size_t length);

#endif
