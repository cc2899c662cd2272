// Loading of images and fonts, the image caches, and offscreen surfaces.
#include "config/ImageCache.h"

#include <cstdio>
#include <vector>

#include <SDL/SDL_image.h>

#include "config/FatalError.h"
#include "config/RegularFile.h"
#include "config/ResourcePath.h"

namespace {

// The regular file at path as an SDL stream that closes the file with it; null otherwise.
SDL_RWops* openRegularStream(const std::string& path)
{
    std::FILE* file = openRegularFile(path);
    if (!file)
        return 0;
    // The 1 hands the FILE over to the stream; if no stream is made, the FILE is still ours to
    // close.
    SDL_RWops* stream = SDL_RWFromFP(file, 1);
    if (!stream)
        std::fclose(file);
    return stream;
}

// The text after the path's last ".", which SDL_image takes as the format's hint.
std::vector<char> typeHint(const std::string& path)
{
    const size_t dot = path.rfind('.');
    std::vector<char> hint;
    if (dot != std::string::npos)
        hint.assign(path.begin() + dot + 1, path.end());
    hint.push_back('\0');
    return hint;
}

SDL_Surface* loadImageFrom(const std::string& path)
{
    SDL_RWops* stream = openRegularStream(path);
    if (!stream)
        return 0;
    // Kept in a local because SDL_image takes a non-const char pointer; "a/b.png" gives "png", and
    // a path without a dot gives an empty hint.
    std::vector<char> hint = typeHint(path);
    // The 1 makes SDL_image close the stream, whether or not the image loads.
    return IMG_LoadTyped_RW(stream, 1, &hint[0]);
}

void reportOutcome(bool found)
{
    std::puts(found ? "ok." : "not found.");
}

}

SDL_Surface* loadImage(const std::string& path)
{
    std::printf("Loading image %s... ", path.c_str());
    SDL_Surface* image = loadImageFrom(path);
    reportOutcome(image != 0);
    return image;
}

TTF_Font* loadFont(const std::string& path, int pointSize)
{
    std::printf("Loading font %s... ", path.c_str());
    SDL_RWops* stream = openRegularStream(path);
    // The font goes on reading from the stream after this call, so the stream is left for the font
    // to close.
    TTF_Font* font = stream ? TTF_OpenFontRW(stream, 1, pointSize) : 0;
    reportOutcome(font != 0);
    return font;
}

SDL_Surface* cachedImage(ImageCache& cache, const std::string& directory, const std::string& name)
{
    // Entries are keyed by name alone, so one cache must not serve two directories. A new name
    // gets an unloaded entry here.
    ImageCacheEntry& entry = cache[name];
    if (!entry.loaded) {
        entry.surface = loadImage(resourcePath(directory, name));
        // Set even after a failure, so a missing image is not searched for again.
        entry.loaded = true;
    }
    return entry.surface;
}

void releaseImageCache(ImageCache& cache)
{
    // Failed loads hold null, which SDL_FreeSurface accepts. Pointers handed out by cachedImage
    // are invalid from here on.
    for (ImageCache::iterator it = cache.begin(); it != cache.end(); ++it)
        SDL_FreeSurface(it->second.surface);
    cache.clear();
}

SDL_Surface* createSurface(int width, int height)
{
    SDL_Surface* plain = SDL_CreateRGBSurface(0, width, height, 32,
                                              0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000);
    if (!plain)
        raiseFatalError(SDL_GetError());
    // Makes a converted copy, which needs the video mode to be set already.
    SDL_Surface* converted = SDL_DisplayFormatAlpha(plain);
    // Freed before the check because raiseFatalError throws and would leak it.
    SDL_FreeSurface(plain);
    if (!converted)
        raiseFatalError(SDL_GetError());
    return converted;
}
