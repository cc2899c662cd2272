// A scheme tree that uses no list (one scheme: the main menu's order of several depends on
// the directory listing): every screen of a journey through the shell, pixel for
// pixel, against the frames the shell drew before lists existed (tests/e2e/golden, taken
// from the same journey with that shell).
#include <memory>
#include <string>

#include <SDL/SDL_image.h>
#include <gtest/gtest.h>

#include "support/ScreenFixture.h"
#include "tests/e2e/Scenario.h"
#include "tests/e2e/fixtures/HostileFiles.h"

namespace {

// Lets unique_ptr release SDL surfaces. It is not called for a null pointer, so a picture that
// failed to load needs no special case.
struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Picture = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Each name must match a shot command in the journey below: the test finds both the shot and the
// golden PNG by it.
const char* const shots[] = {"main-menu", "system-menu", "file-browser", "browser-menu",
                             "sync-notice", "scrolled-browser", "failure-notice", "text-view",
                             "resumed-browser"};

void journeyTree(Scenario& scenario)
{
    scenario.scheme("games", "name Games\nextension .gpe\n");
    scenario.schemeFile("games", "colors.txt", "filelist_focus FF8000FF\nfilelist_text 80FFFFFF\n");
    scenario.schemeFile("_", "colors.txt", "background_color 203040FF\n");
    for (const char* game : {"Alpha.gpe", "Beta.gpe", "Gamma.gpe", "Delta.gpe", "Epsilon.gpe"})
        scenario.cardFile(std::string("games/") + game, "game\n");
    // The one entry that is a program with a message on standard error; the second visit's failure
    // notice follows its start.
    scenario.cardFile("games/Broken.gpe", recordingProgram(3, "echo 'Broken: no data' >&2\n"), 0755);
}

}  // namespace

TEST(UnchangedScreens, WithoutListSchemesEveryScreenIsAsBefore)
{
    REQUIRE_CONSOLE_STAND_IN();
    Scenario scenario;
    journeyTree(scenario);
    scenario.visit({"shot main-menu", "press START", "shot system-menu", "press X", "press A",
                    "idle 2", "shot file-browser", "press START", "shot browser-menu", "press A",
                    "shot sync-notice", "press A", "idle 2", "press DOWN", "press DOWN",
                    "press DOWN", "press DOWN", "idle 2", "shot scrolled-browser", "press UP",
                    "press UP", "press UP", "press UP", "press UP", "idle 2", "press A"});
    // The first visit ends by starting a game, so the shell that comes back begins a second visit,
    // whose first shot is the failure notice. L held together with R then leaves the shell, which
    // ends the run before the script is used up.
    scenario.visit({"shot failure-notice", "press SELECT", "idle 3", "shot text-view", "press A",
                    "idle 3", "shot resumed-browser", "press X", "down L", "down R"});
    const RunResult result = scenario.run();
    ASSERT_FALSE(result.inputUsedUp) << result.describe();

    for (const char* name : shots) {
        Picture shown(SDL_LoadBMP(result.shotPath(name).c_str()));
        ASSERT_TRUE(shown) << "no shot " << name << "\n" << result.describe();
        const std::string golden = std::string(VAXIL_SOURCE_DIR) + "/tests/e2e/golden/" + name + ".png";
        Picture expected(IMG_Load(golden.c_str()));
        ASSERT_TRUE(expected) << "no golden frame " << golden;
        // EXPECT rather than ASSERT, so that one differing screen does not hide the others; a
        // missing picture above ends the test because there is nothing to compare.
        EXPECT_TRUE(imagesMatch(shown.get(), expected.get(), std::string("unchanged-") + name));
    }
}
