// The lists' writes cut by a power cut at any point: a start that updates the recent list,
// and a favourite added and then removed. Each journey's file operations on the list
// scheme's folder, on the card, are traced; every disk state a cut after each of them can
// leave is built (tests/e2e/fixtures/CrashStates.h states the model), and the shell's own
// reader reads the list there: in every state it is one of the lists the journey wrote or
// started from, whole.
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalogue/EntryList.h"
#include "tests/e2e/Scenario.h"
#include "tests/e2e/fixtures/CrashStates.h"
#include "tests/e2e/fixtures/HostileFiles.h"
#include "tests/e2e/fixtures/Trace.h"
#include "tests/support/CaptureStdout.h"
#include "tests/support/TempDirectory.h"

namespace {

const char* const emulator = "/mnt/sd/apps/emu.gpe";
const std::string alpha = "/mnt/sd/roms/Alpha.gba";
const std::string beta = "/mnt/sd/roms/Beta.gba";
// The state a first visit resumes from: the Emulator's list with Beta focused.
const char* const onBeta = "# This is automatically generated and overwritten by Vaxil\n"
                           "scheme Emulator\nindex  1\n";
const std::vector<std::string> favouriteItem = {"press START", "press DOWN", "press DOWN", "press A"};

std::string listText(const std::vector<std::string>& paths)
{
    EntryList list(RecentList);
    for (const std::string& path : paths)
        list.append(ListEntry("emu", path));
    return list.fileText();
}

struct ListJourney {
    const char* name;
    const char* folder;   // the list scheme's, below vaxilschemes
    std::string before;   // its entries.txt before the journey
    std::function<void(Scenario&)> buttons;
    std::vector<std::string> lists;  // every list the journey writes, the last one last
    std::string after;               // its entries.txt after the journey
};

const ListJourney listJourneys[] = {
    {"AStartUpdatesRecent", "recent", listText({alpha}),
     [](Scenario& s) { s.visit({"idle 1", "press A"}); },
     {listText({beta, alpha})}, listText({beta, alpha})},
    {"AFavouriteAddedAndRemoved", "favourites", listText({alpha}),
     [](Scenario& s) {
         std::vector<std::string> steps = {"idle 1"};
         steps.insert(steps.end(), favouriteItem.begin(), favouriteItem.end());
         steps.insert(steps.end(), favouriteItem.begin(), favouriteItem.end());
         steps.insert(steps.end(), {"press X", "down L", "down R"});
         s.visit(steps);
     },
     {listText({alpha, beta}), listText({alpha})}, listText({alpha})},
};

void PrintTo(const ListJourney& journey, std::ostream* out) { *out << journey.name; }

class ListPowerCut : public ::testing::TestWithParam<ListJourney> {};

}  // namespace

TEST_P(ListPowerCut, EveryStateHoldsTheOldListOrTheNewWhole)
{
    REQUIRE_CONSOLE_STAND_IN();
    const std::string whyNot = toolMissing(stracePath);
    if (!whyNot.empty())
        GTEST_SKIP() << whyNot;
    const ListJourney& journey = GetParam();
    Scenario scenario;
    scenario.shellOnCard("vaxil");
    scenario.installed();
    scenario.scheme("emu", "name Emulator\napplication emu.gpe\nextension .gba\n");
    scenario.scheme("recent", "name Recent\nlist recent\n");
    scenario.scheme("favourites", "name Favourites\nlist favourites\n");
    scenario.schemeFile(journey.folder, "entries.txt", journey.before);
    // The emulator switches the console off: the journey ends with the start.
    scenario.cardFile("apps/emu.gpe", recordingProgram(0, "\"$CONSOLE_TOOL\" end-cycle \"$PPID\" \"$0\"\n"), 0755);
    scenario.cardFile("roms/Alpha.gba", "rom\n");
    scenario.cardFile("roms/Beta.gba", "rom\n");
    scenario.shmFile("state", onBeta);
    journey.buttons(scenario);

    // The shell copies itself and its schemes onto the card when the run starts: what the
    // list's folder holds then is the journey's first state.
    const std::string disk = std::string("/mnt/sd/vaxil/vaxilschemes/") + journey.folder;
    const DiskState initial = readDiskState({{disk, scenario.directory + "/schemes/" + journey.folder}});
    const std::string log = scenario.directory + "/strace.log";
    scenario.boot(1, straceCommand(log, {"-y", "-x", "-s", "1048576", "-e",
                                         std::string("trace=") + straceFileOperations}, {}));
    const RunResult result = scenario.run(60);
    ASSERT_EQ("", troubleIn(result)) << result.describe();
    ASSERT_FALSE(result.inputUsedUp) << result.describe();
    ASSERT_EQ(journey.after, readFile(scenario.cardPath(std::string("vaxil/vaxilschemes/") + journey.folder +
                                                        "/entries.txt")))
        << result.describe();

    const CrashStates states = crashStates(readFile(log), initial, {disk});
    ASSERT_GT(states.operations, 0) << "the journey wrote nothing to the list's folder";
    std::printf("%s: %d operations (cuts), %d combinations, %zu distinct states\n", journey.name,
                states.operations, states.combinations, states.distinct.size());
    std::set<std::string> whole(journey.lists.begin(), journey.lists.end());
    whole.insert(journey.before);
    for (std::size_t i = 0; i < states.distinct.size(); ++i) {
        SCOPED_TRACE("state " + std::to_string(i + 1) + ":\n" + describeDiskState(states.distinct[i]));
        TempDirectory staged;
        writeDiskState(states.distinct[i], {{disk, staged.path}});
        EntryList list(journey.folder == std::string("recent") ? RecentList : FavouritesList);
        CaptureStdout quiet;
        quiet.start();
        list.readFile(staged.path + "/entries.txt");
        const std::string said = quiet.stop();
        EXPECT_EQ(1u, whole.count(list.fileText())) << said << list.fileText();
        EXPECT_EQ(std::string::npos, said.find("Skipping")) << said;
    }
}

INSTANTIATE_TEST_SUITE_P(Journeys, ListPowerCut, ::testing::ValuesIn(listJourneys),
                         [](const ::testing::TestParamInfo<ListJourney>& info) {
                             return std::string(info.param.name);
                         });
