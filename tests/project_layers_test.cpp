// The source tree's layers: each folder includes only its own and the folders below it, and no
// two files include each other, directly or around a circle (a header and its source are one).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Bottom first; a file belongs to the longest folder that holds it.
const std::vector<std::string> kLayers = {"engine",  "results",      "reports", "widgets",
                                          "dialogs", "views/common", "views",   "app"};

// Returns the position in kLayers, or -1 for a path outside them. "views/common/x.h" matches both
// "views/" and "views/common/"; the longer prefix wins and gives 5 instead of 6.
int layerOf(const std::string& path) {
    int found = -1;
    std::size_t longest = 0;
    for (std::size_t i = 0; i < kLayers.size(); ++i) {
        // The slash keeps a folder whose name merely begins with a layer's name from matching.
        const std::string prefix = kLayers[i] + "/";
        if (path.starts_with(prefix) && prefix.size() > longest) {
            found = static_cast<int>(i);
            longest = prefix.size();
        }
    }
    return found;
}

struct Include {
    std::string file;   // the including file, from the root
    std::string target; // the included project file, from the root
    int line = 0;
};

// Every quoted include of a project file from every layer's sources.
std::vector<Include> projectIncludes(const fs::path& root) {
    // The full list is needed before any file is read, since an include may point to any layer.
    // The set also absorbs the files of views/common, which are found again under views.
    std::set<std::string> files;
    for (const std::string& layer : kLayers) {
        for (const auto& entry : fs::recursive_directory_iterator(root / layer)) {
            const std::string extension = entry.path().extension().string();
            if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp")) {
                files.insert(entry.path().lexically_relative(root).generic_string());
            }
        }
    }
    // Anchored at the line start, so includes behind // are not matched, and neither are those in
    // angle brackets.
    const std::regex quoted(R"(^\s*#\s*include\s+"([^"]+)\")");
    std::vector<Include> includes;
    for (const std::string& file : files) {
        std::ifstream in(root / file);
        std::string text;
        for (int line = 1; std::getline(in, text); ++line) {
            std::smatch match;
            if (!std::regex_search(text, match, quoted)) {
                continue;
            }
            const std::string named = match[1].str();
            // Follows the usual lookup for quoted includes: beside the including file first, then
            // from the root. In "engine/a.cpp", "b.h" is tried as "engine/b.h" and then as "b.h".
            // Normalising resolves ".." so that the text can equal an entry of the set.
            const std::string beside =
                (fs::path(file).parent_path() / named).lexically_normal().generic_string();
            const std::string fromRoot = fs::path(named).lexically_normal().generic_string();
            if (files.count(beside) != 0) {
                includes.push_back({file, beside, line});
            } else if (files.count(fromRoot) != 0) {
                includes.push_back({file, fromRoot, line});
            }
        }
    }
    return includes;
}

// Drops the extension, so "engine/a.h" and "engine/a.cpp" both become "engine/a".
std::string unitOf(const std::string& file) {
    return fs::path(file).replace_extension().generic_string();
}

// The strongly connected groups of more than one unit (Tarjan).
std::vector<std::vector<std::string>>
circles(const std::map<std::string, std::set<std::string>>& edges) {
    // index holds the order of first visits; low holds the smallest index known to be reachable
    // within the open group. For a -> b -> c -> a the indices are 0, 1 and 2; c finds a on the
    // stack and gets low 0, which passes back to b and a, so the three leave the stack together at
    // a.
    std::map<std::string, int> index;
    std::map<std::string, int> low;
    std::vector<std::string> stack;
    std::set<std::string> onStack;
    std::vector<std::vector<std::string>> found;
    int next = 0;
    // A std::function, because the lambda has to call itself by name.
    std::function<void(const std::string&)> visit = [&](const std::string& unit) {
        index[unit] = low[unit] = next++;
        stack.push_back(unit);
        onStack.insert(unit);
        const auto out = edges.find(unit);
        if (out != edges.end()) {
            for (const std::string& to : out->second) {
                if (index.count(to) == 0) {
                    visit(to);
                    low[unit] = std::min(low[unit], low[to]);
                } else if (onStack.count(to) != 0) {
                    low[unit] = std::min(low[unit], index[to]);
                }
            }
        }
        // Not the first unit of its group: it stays on the stack until the unit that is takes it
        // off.
        if (low[unit] != index[unit]) {
            return;
        }
        std::vector<std::string> group;
        std::string member;
        do {
            member = stack.back();
            stack.pop_back();
            onStack.erase(member);
            group.push_back(member);
        } while (member != unit);
        // A group of one is a unit on no circle. Sorting makes the message independent of where
        // the search entered the circle.
        if (group.size() > 1) {
            std::sort(group.begin(), group.end());
            found.push_back(group);
        }
    };
    // Starting from units with includes is enough, as a unit without any cannot be part of a
    // circle.
    for (const auto& [unit, targets] : edges) {
        if (index.count(unit) == 0) {
            visit(unit);
        }
    }
    return found;
}

class ProjectLayersTest : public ::testing::Test {
protected:
    // Scans the tree once for the suite, and both tests read the same list.
    static void SetUpTestSuite() { includes = projectIncludes(EZU_SOURCE_DIR); }
    static std::vector<Include> includes;
};

std::vector<Include> ProjectLayersTest::includes;

TEST_F(ProjectLayersTest, NoFolderIncludesAFolderAboveIt) {
    // Without this, a scan that found nothing would let the loop pass with no check made.
    ASSERT_FALSE(includes.empty());
    for (const Include& include : includes) {
        // Both paths come from the scanned layer folders, so neither result is -1 and both can
        // index kLayers below.
        const int from = layerOf(include.file);
        const int to = layerOf(include.target);
        // Equal positions pass, as a folder may include its own files. A file in engine (0) that
        // includes one from results (1) fails.
        EXPECT_LE(to, from) << include.file << ":" << include.line << " includes \""
                            << include.target << "\" of " << kLayers[to] << "/, above "
                            << kLayers[from] << "/";
    }
}

TEST_F(ProjectLayersTest, NoCircleBetweenFiles) {
    std::map<std::string, std::set<std::string>> edges;
    for (const Include& include : includes) {
        // A source including its own header would otherwise be an edge from a unit to itself. The
        // edges of header and source merge, so a circle that runs through both is found too.
        if (unitOf(include.file) != unitOf(include.target)) {
            edges[unitOf(include.file)].insert(unitOf(include.target));
        }
    }
    for (const std::vector<std::string>& group : circles(edges)) {
        std::string text;
        for (const std::string& unit : group) {
            text += (text.empty() ? "" : " <-> ") + unit;
        }
        ADD_FAILURE() << "files include each other around a circle: " << text;
    }
}

} // namespace
