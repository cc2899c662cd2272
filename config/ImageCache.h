// Loading of images and fonts, the image caches that remember failures,
// and the surface every offscreen drawing starts from.
#ifndef VAXIL_CONFIG_IMAGECACHE_H
#define VAXIL_CONFIG_IMAGECACHE_H

#include <map>
#include <string>

#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>

struct ImageCacheEntry {
    ImageCacheEntry() : surface(0), loaded(false) {}
    SDL_Surface* surface;  // owned by the cache; null when the load failed
    bool loaded;           // a load of this name has been attempted
};

typedef std::map<std::string, ImageCacheEntry> ImageCache;

// Logs the attempt; a new surface owned by the caller, or null.
SDL_Surface* loadImage(const std::string& path);
// Logs the attempt; a new font owned by the caller, or null.
TTF_Font* loadFont(const std::string& path, int pointSize);

// The image `name` of a resource directory, loaded on the first request only.
SDL_Surface* cachedImage(ImageCache& cache, const std::string& directory, const std::string& name);
// Frees every surface the cache holds.
void releaseImageCache(ImageCache& cache);

// A new surface in the display format with alpha; raises the fatal error when it cannot be made.
SDL_Surface* createSurface(int width, int height);

#endif
