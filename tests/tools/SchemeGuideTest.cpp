// The scheme authors' templates: what the screens draw falls inside their marked areas;
// they are made in the build tree beside the card tree, and the picture in docs/ is the
// one the tool draws from the screens' layout today.
#include "tools/guide/SchemeGuide.h"

#include <cstring>
#include <filesystem>
#include <string>

#include <SDL/SDL_image.h>
#include <gtest/gtest.h>

#include "catalogue/SchemeCatalogue.h"
#include "support/SchemeTree.h"
#include "support/ScreenFixture.h"
#include "support/TempDirectory.h"
#include "ui/FileBrowser.h"
#include "ui/MainMenu.h"

namespace {

// The path ends in a slash, so a template's file name can be appended to it directly.
const std::string builtGuide = std::string(VAXIL_BINARY_DIR) + "/scheme-templates/";

// The image in one fixed 32-bit format, so two files compare pixel by pixel.
SDL_Surface* loadAsRgba(const std::string& path)
{
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded)
        return nullptr;
    // Zeroing leaves the red shift and every channel's loss at 0, which is right for 8-bit
    // channels with red in the lowest byte; the fields set below are the ones that differ from 0.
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
    // The conversion makes a second surface, so the loaded one is freed here and the caller frees
    // the one returned. A null result means the load or the conversion failed.
    SDL_Surface* converted = SDL_ConvertSurface(loaded, &format, SDL_SWSURFACE);
    SDL_FreeSurface(loaded);
    return converted;
}

// Compares a->w * 4 bytes of each row, stepping by each surface's own pitch, so padding after the
// last pixel cannot count as a difference. Both surfaces must be 32-bit and of equal size, because
// b is walked by a's width and height.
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
    // The size checks are ASSERTs because differingRows reads the second picture by the first
    // one's size; going on with a smaller second picture would read past its pixels.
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
    // Walks the whole built card tree, subdirectories included, and looks at each entry's own
    // name, so a directory called after a template would fail as well.
    for (const auto& file : std::filesystem::recursive_directory_iterator(
             std::string(VAXIL_BINARY_DIR) + "/vaxilschemes"))
        EXPECT_EQ(std::string::npos, file.path().filename().string().find("template")) << file.path();
}

namespace {

// Everything in white on black, so each drawn pixel shows.
const char whiteOnBlack[] =
    "background_color 000000FF\nfilelist_text FFFFFFFF\nfilelist_focus FFFFFFFF\n"
    "box_color FFFFFFFF\nbox_border FFFFFFFF\nselection_color FFFFFFFF\n"
    "selection_border FFFFFFFF\ntext_color FFFFFFFF\nversion_color FFFFFFFF\n";

// Tells whether the template paints this pixel in one of the two colours that stand for background
// image alone. The surface must be 32-bit and, if it needs locking, locked by the caller.
bool marksBackgroundOnly(SDL_Surface* guide, int x, int y)
{
    // The pitch is in bytes and the array in 4-byte pixels: with a pitch of 1280, the point (10,
    // 2) is element 2 * 1280 / 4 + 10 = 650.
    const Uint32 pixel = static_cast<Uint32*>(guide->pixels)[y * guide->pitch / 4 + x];
    Uint8 r, g, b;
    SDL_GetRGB(pixel, guide->format, &r, &g, &b);
    // Rebuilds the RRGGBBAA form of the colour constants with alpha forced to FF, so 20, 40, 80
    // becomes 0x204080FF. Red is widened first because shifting a promoted int by 24 would run
    // into its sign bit.
    const Uint32 color = static_cast<Uint32>(r) << 24 | g << 16 | b << 8 | 0xFF;
    return color == backgroundOnlyColor || color == titleStripColor;
}

class TemplateAreas : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // Colours, icons, schemes and card files are all written before makeCatalogue at the end,
        // so the catalogue is built from the finished tree.
        tree.writeFile("vaxilschemes/_/colors.txt", whiteOnBlack);
        tree.writeImage("vaxilschemes/_/defaultfileicon.png", 32, 32, 0xFFFFFFFF);
        tree.writeImage("vaxilschemes/_/defaultuparrow.png", 16, 10, 0xFFFFFFFF);
        tree.writeImage("vaxilschemes/_/defaultdownarrow.png", 16, 10, 0xFFFFFFFF);
        for (const char* scheme : {"a", "b", "c", "d"}) {
            tree.addScheme(scheme, "extension .gpe\n");
            tree.writeImage(std::string("vaxilschemes/") + scheme + "/menuicon.png", 64, 64, 0xFFFFFFFF);
        }
        // Ten files are more than the list shows at once, so it can scroll, and the long names
        // push the text to its right limit.
        for (int i = 0; i < 10; ++i)
            tree.writeFile("card/a file name long enough to reach the right edge " +
                           std::to_string(i) + ".gpe", "");
        catalogue = tree.makeCatalogue();
    }

    void TearDown() override
    {
        catalogue.reset();
        ScreenFixture::TearDown();
    }

    // The drawn pixels that the template marks as the background image's alone;
    // fails when the screen drew next to nothing, which would prove nothing.
    int drawnOutsideTheAreas(SDL_Surface* guide)
    {
        // Takes ownership of the guide and frees it before returning, so each call needs a freshly
        // made template.
        int drawn = 0, outside = 0;
        SDL_LockSurface(guide);
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x) {
                // Black is the background_color of the test's scheme, so any other colour must
                // come from something the screen drew on top.
                if (pixelAt(x, y) == Rgb{0, 0, 0})
                    continue;
                ++drawn;
                // The post-increment lets the first stray pixel report its position while the rest
                // are just counted, which keeps a large overlap from flooding the log.
                if (marksBackgroundOnly(guide, x, y) && outside++ == 0)
                    ADD_FAILURE() << "drawn at (" << x << ", " << y << ")";
            }
        SDL_UnlockSurface(guide);
        SDL_FreeSurface(guide);
        EXPECT_GT(drawn, 4000);
        return outside;
    }

    SchemeTree tree;
    std::unique_ptr<SchemeCatalogue> catalogue;
};

}

TEST_F(TemplateAreas, HoldEverythingTheFileBrowserDraws)
{
    FileBrowser browser(catalogue.get(), catalogue->schemes.at(0));
    // At rest with the down marker, then scrolled part of a row with both markers.
    for (int focus : {0, 4}) {
        SCOPED_TRACE("focus " + std::to_string(focus));
        browser.setFocus(focus);
        browser.draw(screen);
        EXPECT_EQ(0, drawnOutsideTheAreas(browserTemplate()));
    }
}

TEST_F(TemplateAreas, HoldEverythingTheMainMenuDrawsForFourSchemes)
{
    // Drawing calls none of the system operations.
    MainMenu menu(catalogue.get(), SystemOperations());
    menu.draw(screen);
    EXPECT_EQ(0, drawnOutsideTheAreas(menuTemplate()));
}
