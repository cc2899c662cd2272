// What a PNG file's chunks say about how it was stored, without decoding it.
#ifndef VAXIL_TESTS_PNGCHUNKS_H
#define VAXIL_TESTS_PNGCHUNKS_H

#include <string>

struct PngStorage {
    bool readable = false;      // signature, IHDR and at least one IDAT found
    int width = 0, height = 0;
    std::size_t rawBytes = 0;   // the unfiltered rows with their filter bytes
    std::size_t idatBytes = 0;  // the zlib stream, all IDAT chunks together
    int zlibLevel = -1;         // FLEVEL of the zlib header: 0 fastest to 3 strongest
    bool firstBlockStored = false;  // the first deflate block is an uncompressed copy
    int filteredRows = -1;      // rows stored with a filter other than None; -1 when undecodable
};

PngStorage readPngStorage(const std::string& path);

#endif
