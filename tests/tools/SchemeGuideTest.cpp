// The scheme authors' templates: made in the build tree beside the card tree, and the
// picture in docs/ is the one the tool draws from the screens' layout today.
#include "tools/guide/SchemeGuide.h"

#include <cstring>
#include <filesystem>
#include <string>

#include <SDL/SDL_image.h>
#include <gtest/gtest.h>

#include "support/TempDirectory.h"

namespace {

const std::string builtGuide = std::string(VAXIL_BINARY_DIR) + "/scheme-templates/";

// The image in one fixed 32-bit format, so two files compare pixel by pixel.
SDL_Surface* loadAsRgba(const std::string& path)
{
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded)
        return nullptr;
    SDL_PixelFormat format = {};
    format.BitsPerPixel = 32;
    format.BytesPerPixel = 4;
    format.Rmask = 0xFF;
    format.Gmask = 0xFF00;
    format.Bmask = 0xFF0000;
    format.Amask = 0xFF000000;
    format.Gshift = 8;
    format.Bshift = 16;
    format.Ashift = 24;
    format.alpha = 255;
    SDL_Surface* converted = SDL_ConvertSurface(loaded, &format, SDL_SWSURFACE);
    SDL_FreeSurface(loaded);
    return converted;
}

int differingRows(SDL_Surface* a, SDL_Surface* b)
{
    int rows = 0;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch,
                        static_cast<Uint8*>(b->pixels) + y * b->pitch, a->w * 4) != 0)
            ++rows;
    return rows;
}

}

TEST(SchemeGuide, DocsPictureIsTheOneDrawnFromTheLayoutNow)
{
    TempDirectory drawn;
    ASSERT_TRUE(drawSchemeGuide(drawn.path));
    SDL_Surface* now = loadAsRgba(drawn.file(geometryPictureFile));
    SDL_Surface* committed = loadAsRgba(std::string(VAXIL_SOURCE_DIR) + "/docs/" + geometryPictureFile);
    ASSERT_NE(nullptr, now) << IMG_GetError();
    ASSERT_NE(nullptr, committed) << IMG_GetError();
    const std::string remedy = std::string("docs/") + geometryPictureFile + " is out of date: copy " +
                               builtGuide + geometryPictureFile + " over it";
    ASSERT_EQ(now->w, committed->w) << remedy;
    ASSERT_EQ(now->h, committed->h) << remedy;
    EXPECT_EQ(0, differingRows(now, committed)) << remedy;
    SDL_FreeSurface(now);
    SDL_FreeSurface(committed);
}

TEST(SchemeGuide, TemplatesAreScreenSizedAndStayOffTheCard)
{
    for (const char* file : {browserTemplateFile, menuTemplateFile}) {
        SDL_Surface* image = IMG_Load((builtGuide + file).c_str());
        ASSERT_NE(nullptr, image) << builtGuide << file << ": " << IMG_GetError();
        EXPECT_EQ(320, image->w) << file;
        EXPECT_EQ(240, image->h) << file;
        SDL_FreeSurface(image);
    }
    for (const auto& file : std::filesystem::recursive_directory_iterator(
             std::string(VAXIL_BINARY_DIR) + "/vaxilschemes"))
        EXPECT_EQ(std::string::npos, file.path().filename().string().find("template")) << file.path();
}
