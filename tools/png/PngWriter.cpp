// PNG encoding through libpng: rows unfiltered, zlib at level 9.
#include "tools/png/PngWriter.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <png.h>
#include <zlib.h>

namespace {

typedef std::vector<png_byte> Bytes;

// Loaded byte by byte: a surface's rows need not be aligned for wider loads.
template <typename Word>
Uint32 loadWord(const Uint8* p)
{
    Word word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

Uint32 readPixel(const SDL_Surface* surface, int x, int y)
{
    const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch
                     + x * surface->format->BytesPerPixel;
    switch (surface->format->BytesPerPixel) {
    case 1:
        return *p;
    case 2:
        return loadWord<Uint16>(p);
    case 3:
        if (SDL_BYTEORDER == SDL_BIG_ENDIAN)
            return (p[0] << 16) | (p[1] << 8) | p[2];
        return p[0] | (p[1] << 8) | (p[2] << 16);
    default:
        return loadWord<Uint32>(p);
    }
}

// The pixels as PNG rows: R, G, B (and A) bytes, row after row.
Bytes pixelRows(SDL_Surface* surface, int channelCount)
{
    Bytes rows;
    rows.reserve(static_cast<std::size_t>(surface->h) * surface->w * channelCount);
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x) {
            Uint8 rgba[4];
            SDL_GetRGBA(readPixel(surface, x, y), surface->format, &rgba[0], &rgba[1], &rgba[2],
                        &rgba[3]);
            rows.insert(rows.end(), rgba, rgba + channelCount);
        }
    SDL_UnlockSurface(surface);
    return rows;
}

// libpng reports its errors by longjmp, so this frame holds nothing to destroy.
bool encode(std::FILE* file, int width, int height, int colorType, png_bytepp rows)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, 0, 0, 0);
    png_infop info = png ? png_create_info_struct(png) : 0;
    if (!info) {
        png_destroy_write_struct(&png, 0);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, Z_BEST_COMPRESSION);
    // Undoing row filters is most of the decoding work; on flat art they save little or
    // nothing, so every row is stored as it is.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, width, height, 8, colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_set_rows(png, info, rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, 0);
    png_destroy_write_struct(&png, &info);
    return true;
}

}

bool writePng(SDL_Surface* surface, const std::string& path, PngChannels channels)
{
    if (surface->w <= 0 || surface->h <= 0) {
        std::fprintf(stderr, "Cannot write %s: the image is empty\n", path.c_str());
        return false;
    }
    const int channelCount = channels == PngChannels::Rgba ? 4 : 3;
    Bytes pixels = pixelRows(surface, channelCount);
    std::vector<png_bytep> rows(surface->h);
    for (int y = 0; y < surface->h; ++y)
        rows[y] = &pixels[static_cast<std::size_t>(y) * surface->w * channelCount];

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "Cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    const int colorType = channels == PngChannels::Rgba ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB;
    const bool encoded = encode(file, surface->w, surface->h, colorType, rows.data());
    const bool closed = std::fclose(file) == 0;
    if (!encoded || !closed)  // libpng has already said why it stopped
        std::fprintf(stderr, "Cannot write %s%s%s\n", path.c_str(), encoded ? ": " : "",
                     encoded ? std::strerror(errno) : "");
    return encoded && closed;
}
