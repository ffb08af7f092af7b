/*
 * Scans a page content stream line by line, collecting horizontal segments and shown texts, then
 * checks each text until a rule is found that overlaps it. The line width carries over from one
 * line to the next, while the path and the pending numbers start afresh, so a path counts only
 * when it is built and stroked on the same line.
 */
#include "support/pdf_page_geometry.h"

#include <regex>
#include <sstream>

namespace {

struct Rule {
    double y, left, right;
};

struct Text {
    double size, x, y;
    std::string text;
};

// Helvetica's capitals and descenders in units of the font size.
constexpr double kCapHeight = 0.72;
constexpr double kDescender = 0.21;
constexpr double kAverageWidth = 0.5;

void addHorizontal(std::vector<Rule>& rules, double x1, double y1, double x2, double y2) {
    // Exact equality drops vertical and slanted segments. The ends are put in order because the
    // overlap test needs left <= right.
    if (y1 == y2) {
        rules.push_back({y1, std::min(x1, x2), std::max(x1, x2)});
    }
}

// Rules are thin (tables 0.35 and 0.45 pt, grids 0.5 pt); curves are drawn wider.
constexpr double kWidestRule = 0.8;

// Rules and texts of one operator line; `width` is the line width in force.
void readLine(const std::string& line, std::vector<Rule>& rules, std::vector<Text>& texts,
              double& width) {
    static const std::regex shown(
        R"(BT /F1 ([-0-9.]+) Tf ([-0-9.]+) ([-0-9.]+) Td \((.*)\) Tj ET)");
    std::smatch match;
    if (std::regex_search(line, match, shown)) {
        texts.push_back({std::stod(match[1]), std::stod(match[2]), std::stod(match[3]), match[4]});
        return;
    }
    std::istringstream tokens(line);
    std::vector<double> numbers;
    std::vector<Rule> path;
    double px = 0.0;
    double py = 0.0;
    std::string token;
    // Operands come before their operator, so numbers pile up until an operator reads them from
    // the back: "50 700 200 20 re" adds edges from x 50 to 250 at y 700 and 720.
    while (tokens >> token) {
        if (token == "re" && numbers.size() >= 4) {
            const double x = numbers[numbers.size() - 4];
            const double y = numbers[numbers.size() - 3];
            const double w = numbers[numbers.size() - 2];
            const double h = numbers[numbers.size() - 1];
            addHorizontal(path, x, y, x + w, y);
            addHorizontal(path, x, y + h, x + w, y + h);
        } else if (token == "m" && numbers.size() >= 2) {
            px = numbers[numbers.size() - 2];
            py = numbers[numbers.size() - 1];
        } else if (token == "l" && numbers.size() >= 2) {
            const double x = numbers[numbers.size() - 2];
            const double y = numbers[numbers.size() - 1];
            addHorizontal(path, px, py, x, y);
            px = x;
            py = y;
        } else if (token == "w" && !numbers.empty()) {
            width = numbers.back();
        } else if (token == "S") {
            // The width in force at the stroke decides, not the one when the path was built.
            if (width < kWidestRule) {
                rules.insert(rules.end(), path.begin(), path.end());
            }
            path.clear();
        } else if (token == "f" || token == "n") {
            path.clear();
        } else {
            try {
                std::size_t used = 0;
                const double value = std::stod(token, &used);
                // std::stod also accepts a token that merely begins with a number, so the whole
                // token must be used up. The continue keeps the operands from being cleared below.
                if (used == token.size()) {
                    numbers.push_back(value);
                    continue;
                }
            } catch (...) {
            }
        }
        numbers.clear();
    }
}

} // namespace

std::vector<std::string> textsStruckByRules(const std::string& page) {
    std::vector<Rule> rules;
    std::vector<Text> texts;
    std::istringstream lines(page);
    std::string line;
    // PDF's default line width; being above kWidestRule, it keeps strokes made before any "w" from
    // counting.
    double width = 1.0;
    while (std::getline(lines, line)) {
        readLine(line, rules, texts, width);
    }
    std::vector<std::string> struck;
    for (const Text& t : texts) {
        const double right = t.x + kAverageWidth * t.size * static_cast<double>(t.text.size());
        for (const Rule& r : rules) {
            // Size 10 at x 50, y 700 with 5 characters spans x 50 to 75 and y 697.9 to 707.2: a
            // rule at y 698 strikes it, one at 697 does not.
            if (r.y > t.y - kDescender * t.size && r.y < t.y + kCapHeight * t.size &&
                r.left < right && r.right > t.x) {
                struck.push_back(t.text);
                break;
            }
        }
    }
    return struck;
}
