// PNG encoding: signature, IHDR, one IDAT holding a zlib stream of stored blocks, IEND.
#include "tools/png/PngWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

typedef std::vector<unsigned char> Bytes;

const std::size_t maxStoredBlock = 65535;

void appendBigEndian(Bytes& out, std::uint32_t value)
{
    out.push_back(static_cast<unsigned char>(value >> 24));
    out.push_back(static_cast<unsigned char>(value >> 16));
    out.push_back(static_cast<unsigned char>(value >> 8));
    out.push_back(static_cast<unsigned char>(value));
}

void appendChunk(Bytes& out, const char* type, const Bytes& data)
{
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeStart = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    appendBigEndian(out, crc32Of(&out[typeStart], out.size() - typeStart));
}

Uint32 readPixel(const SDL_Surface* surface, int x, int y)
{
    const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch
                     + x * surface->format->BytesPerPixel;
    switch (surface->format->BytesPerPixel) {
    case 1:
        return *p;
    case 2:
        return *reinterpret_cast<const Uint16*>(p);
    case 3:
        if (SDL_BYTEORDER == SDL_BIG_ENDIAN)
            return (p[0] << 16) | (p[1] << 8) | p[2];
        return p[0] | (p[1] << 8) | (p[2] << 16);
    default:
        return *reinterpret_cast<const Uint32*>(p);
    }
}

// Rows of pixels, each preceded by filter type 0 (none).
Bytes rawScanlines(SDL_Surface* surface, PngChannels channels)
{
    const bool alpha = channels == PngChannels::Rgba;
    Bytes raw;
    raw.reserve(static_cast<std::size_t>(surface->h) * (1 + surface->w * (alpha ? 4 : 3)));
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        raw.push_back(0);
        for (int x = 0; x < surface->w; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(readPixel(surface, x, y), surface->format, &r, &g, &b, &a);
            raw.push_back(r);
            raw.push_back(g);
            raw.push_back(b);
            if (alpha)
                raw.push_back(a);
        }
    }
    SDL_UnlockSurface(surface);
    return raw;
}

// A zlib stream (no compression) holding the bytes.
Bytes storedZlibStream(const Bytes& raw)
{
    Bytes out;
    out.push_back(0x78);
    out.push_back(0x01);
    std::size_t offset = 0;
    do {
        const std::size_t length = std::min(maxStoredBlock, raw.size() - offset);
        const bool last = offset + length == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<unsigned char>(length));
        out.push_back(static_cast<unsigned char>(length >> 8));
        out.push_back(static_cast<unsigned char>(~length));
        out.push_back(static_cast<unsigned char>(~length >> 8));
        out.insert(out.end(), raw.begin() + offset, raw.begin() + offset + length);
        offset += length;
    } while (offset < raw.size());
    appendBigEndian(out, adler32Of(raw.data(), raw.size()));
    return out;
}

Bytes headerChunkData(int width, int height, PngChannels channels)
{
    Bytes header;
    appendBigEndian(header, static_cast<std::uint32_t>(width));
    appendBigEndian(header, static_cast<std::uint32_t>(height));
    header.push_back(8);                                     // bits per channel
    header.push_back(channels == PngChannels::Rgba ? 6 : 2);  // colour type
    header.push_back(0);                                     // deflate
    header.push_back(0);                                     // adaptive filtering
    header.push_back(0);                                     // not interlaced
    return header;
}

}

std::uint32_t crc32Of(const unsigned char* bytes, std::size_t length, std::uint32_t crc)
{
    static std::uint32_t table[256];
    static bool tableReady = false;
    if (!tableReady) {
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        tableReady = true;
    }
    crc = ~crc;
    for (std::size_t i = 0; i < length; ++i)
        crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t adler32Of(const unsigned char* bytes, std::size_t length)
{
    std::uint32_t a = 1, b = 0;
    for (std::size_t i = 0; i < length; ++i) {
        a = (a + bytes[i]) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

std::vector<unsigned char> encodePng(SDL_Surface* surface, PngChannels channels)
{
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes png(signature, signature + 8);
    appendChunk(png, "IHDR", headerChunkData(surface->w, surface->h, channels));
    appendChunk(png, "IDAT", storedZlibStream(rawScanlines(surface, channels)));
    appendChunk(png, "IEND", Bytes());
    return png;
}

bool writePng(SDL_Surface* surface, const std::string& path, PngChannels channels)
{
    const Bytes png = encodePng(surface, channels);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "Cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed)
        std::fprintf(stderr, "Cannot write %s: %s\n", path.c_str(), std::strerror(errno));
    return written && closed;
}
