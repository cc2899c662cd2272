// Long lists end to end, chosen with buttons only: pages with LEFT and RIGHT, jumps to the
// next initial with SELECT, and the focus they reach kept for the next visit.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/Scenario.h"

namespace {

std::string stateAt(int index)
{
    return "# This is automatically generated and overwritten by Vaxil\nscheme Tools\nindex  " +
        std::to_string(index) + "\n";
}

// A scheme that starts the chosen program itself, and these programs on the card; each
// ends the launch cycle unless it is the one named to return.
void addTools(Scenario& scenario, const std::vector<std::string>& programs,
              const std::string& returning = "")
{
    scenario.scheme("tools", "name Tools\napplication *\nextension .gpe\n");
    for (const std::string& program : programs)
        scenario.cardProgram(program, CardProgram{0, "", "", program != returning});
}

// file00.gpe to file29.gpe.
std::vector<std::string> thirtyPrograms()
{
    std::vector<std::string> names;
    for (int i = 0; i < 30; ++i)
        names.push_back(std::string(i < 10 ? "file0" : "file") + std::to_string(i) + ".gpe");
    return names;
}

const std::vector<std::string> initialsABC = {"a1.gpe", "a2.gpe", "b1.gpe", "b2.gpe", "c1.gpe",
                                              "c2.gpe"};

struct JumpCase {
    const char* name;
    std::vector<std::string> programs;
    std::vector<std::string> moves;  // in the browser, between opening the scheme and A
    const char* started;
    int index;
};

void PrintTo(const JumpCase& c, std::ostream* out) { *out << c.name; }

std::vector<std::string> presses(const char* button, int times)
{
    return std::vector<std::string>(times, std::string("press ") + button);
}

class ListJump : public ::testing::TestWithParam<JumpCase> {};

}  // namespace

TEST_P(ListJump, AStartsTheFileReachedAndTheStateRecordsIt)
{
    REQUIRE_CONSOLE_STAND_IN();
    const JumpCase& c = GetParam();
    Scenario scenario;
    addTools(scenario, c.programs);
    std::vector<std::string> steps = {"press A"};
    steps.insert(steps.end(), c.moves.begin(), c.moves.end());
    steps.push_back("press A");
    scenario.visit(steps);

    RunResult result = scenario.run();

    ASSERT_EQ(result.starts.size(), 1u) << result.describe();
    EXPECT_EQ(result.starts[0].program, std::string("/mnt/sd/") + c.started);
    EXPECT_EQ(result.shmFile("state"), stateAt(c.index));
    EXPECT_FALSE(result.inputUsedUp);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, ListJump,
    ::testing::Values(
        JumpCase{"RightPagesToTheFifthFile", thirtyPrograms(), {"press RIGHT"}, "file04.gpe", 4},
        JumpCase{"EightRightsStopOnTheLastFile", thirtyPrograms(), presses("RIGHT", 8),
                 "file29.gpe", 29},
        JumpCase{"LeftFromTheTopStaysOnTheFirstFile", thirtyPrograms(), {"press LEFT"},
                 "file00.gpe", 0},
        JumpCase{"SelectFromTheFirstAFileReachesTheFirstBFile", initialsABC, {"press SELECT"},
                 "b1.gpe", 2},
        // UP wraps to the last file, c2.gpe; SELECT from that last run goes to the first file.
        JumpCase{"SelectFromTheLastRunWrapsToTheFirstFile", initialsABC,
                 {"press UP", "press SELECT"}, "a1.gpe", 0}),
    [](const ::testing::TestParamInfo<JumpCase>& info) { return std::string(info.param.name); });

TEST(LongList, AfterALaunchTheNextVisitResumesOnThePageReached)
{
    REQUIRE_CONSOLE_STAND_IN();
    Scenario scenario;
    addTools(scenario, thirtyPrograms(), "file04.gpe");
    scenario.visit({"press A", "press RIGHT", "press A"});
    scenario.visit({"press RIGHT", "press A"});

    RunResult result = scenario.run();

    ASSERT_EQ(result.starts.size(), 2u) << result.describe();
    EXPECT_EQ(result.starts[0].program, "/mnt/sd/file04.gpe");
    EXPECT_EQ(result.visitShmFile(2, "state"), stateAt(4));
    EXPECT_EQ(result.starts[1].program, "/mnt/sd/file08.gpe");
    EXPECT_EQ(result.shmFile("state"), stateAt(8));
    EXPECT_FALSE(result.inputUsedUp);
}
