// PNG chunk walk for the storage checks (see PngChunks.h).
#include "support/PngChunks.h"

#include <zlib.h>

#include "support/TempDirectory.h"

namespace {

// Reports how a PNG's pixels were compressed by reading its chunks. readPngStorage checks the
// signature, takes the dimensions and sample layout from IHDR and joins the IDAT payloads, because
// one zlib stream runs across them. The stream's first bytes give the level and block type, and
// countFilteredRows inflates the whole to look at each row's filter byte.
std::size_t bigEndian(const std::string& bytes, std::size_t at)
{
    std::size_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

int channelsOf(int colorType)
{
    // Samples per pixel: RGB has three, grey with alpha two, RGBA four; greyscale and palette
    // images have one.
    switch (colorType) {
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 1;
    }
}

// Rows whose filter byte (the first of each inflated row) is not None; -1 when the data does
// not inflate to the size the header gives.
int countFilteredRows(const std::string& zlib, std::size_t rawBytes, int height)
{
    std::string raw(rawBytes, '\0');
    uLongf size = rawBytes;
    // size goes in as the buffer's capacity and comes out as the bytes written. Too much data
    // makes uncompress fail, and too little is caught by the comparison.
    if (height <= 0 || uncompress(reinterpret_cast<Bytef*>(&raw[0]), &size,
                                  reinterpret_cast<const Bytef*>(zlib.data()), zlib.size()) != Z_OK ||
        size != rawBytes)
        return -1;
    const std::size_t rowBytes = rawBytes / height;
    int filtered = 0;
    for (std::size_t at = 0; at < rawBytes; at += rowBytes)
        filtered += raw[at] != 0;
    return filtered;
}

}

PngStorage readPngStorage(const std::string& path)
{
    PngStorage storage;
    const std::string bytes = readFile(path);
    if (bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0)
        return storage;
    std::string zlib;
    bool header = false;
    // Each chunk has 12 bytes around its data: length, type and CRC, four each. The CRC is
    // skipped, not checked.
    for (std::size_t at = 8; at + 12 <= bytes.size();) {
        const std::size_t length = bigEndian(bytes, at);
        const std::string type = bytes.substr(at + 4, 4);
        if (at + 12 + length > bytes.size())
            return storage;
        if (type == "IHDR" && length == 13) {
            storage.width = static_cast<int>(bigEndian(bytes, at + 8));
            storage.height = static_cast<int>(bigEndian(bytes, at + 12));
            const int bitsPerSample = static_cast<unsigned char>(bytes[at + 16]);
            const int colorType = static_cast<unsigned char>(bytes[at + 17]);
            const std::size_t rowBits =
                static_cast<std::size_t>(storage.width) * channelsOf(colorType) * bitsPerSample;
            // Rows are padded to whole bytes after one filter byte: 10 one-bit grey pixels need 2
            // + 1 = 3 bytes.
            storage.rawBytes = storage.height * (1 + (rowBits + 7) / 8);
            header = true;
        }
        if (type == "IDAT")
            zlib += bytes.substr(at + 8, length);
        at += 12 + length;
    }
    storage.idatBytes = zlib.size();
    // Three bytes cover the two-byte zlib header and the first deflate byte, all read below.
    storage.readable = header && zlib.size() >= 3;
    if (storage.readable) {
        storage.zlibLevel = static_cast<unsigned char>(zlib[1]) >> 6;
        // Bit 0 marks the last block and the next two bits give the type, so a first byte of 1 is
        // a stored block.
        storage.firstBlockStored = (static_cast<unsigned char>(zlib[2]) >> 1 & 3) == 0;
        storage.filteredRows = countFilteredRows(zlib, storage.rawBytes, storage.height);
    }
    return storage;
}
