// Edit distance with adjacent swaps, letter case ignored, between a name and the known ones.
#include "tools/check/NearestName.h"

#include <algorithm>
#include <cctype>

namespace {

bool sameLetter(char a, char b)
{
    // The casts matter for bytes above 127: where char is signed they are negative, and tolower is
    // undefined for those.
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// Insertions, deletions, substitutions and swaps of two neighbours, one step each.
std::size_t distance(const std::string& a, const std::string& b)
{
    // d[i][j] is the number of steps from the first i letters of a to the first j of b. The first
    // column is all deletions, the first row all insertions.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = sameLetter(a[i - 1], b[j - 1]) ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            // "nmae" reaches "name" in one step this way instead of two substitutions. The cell
            // two rows and columns back must exist, hence both bounds.
            if (i > 1 && j > 1 && sameLetter(a[i - 1], b[j - 2]) && sameLetter(a[i - 2], b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

}

bool sameIgnoringCase(const std::string& a, const std::string& b)
{
    // The sizes are compared first because std::equal would otherwise read past the end of a
    // shorter b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), sameLetter);
}

std::string nearestName(const std::string& name, const std::vector<std::string>& known)
{
    std::string best;
    std::size_t bestDistance = 0;
    for (const std::string& candidate : known) {
        const std::size_t steps = distance(name, candidate);
        // Up to 11 letters allow 2 steps, 12 letters allow 3.
        const std::size_t allowed = std::max<std::size_t>(2, candidate.size() / 4);
        // bestDistance starts at 0, so the first match is taken because best is empty. On a tie
        // the earlier candidate stays.
        if (steps <= allowed && (best.empty() || steps < bestDistance)) {
            best = candidate;
            bestDistance = steps;
        }
    }
    return best;
}

std::string didYouMean(const std::string& name, const std::string& nearest)
{
    if (sameIgnoringCase(name, nearest))
        return ": did you mean " + nearest + "? Letter case counts.";
    return ": did you mean " + nearest + "?";
}
