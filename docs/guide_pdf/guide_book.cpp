#include "docs/guide_pdf/guide_book.h"

#include "docs/guide_pdf/guide_typesetter.h"
#include "docs/guide_pdf/markdown_blocks.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;

struct Chapter {
    std::string file; // as the main file names it, e.g. "guide/network.md"
    std::vector<MarkdownBlock> blocks;
};

struct GuideSource {
    std::string title;
    std::vector<MarkdownBlock> titlePage; // the paragraphs under the title
    MarkdownBlock contents;               // the contents heading
    std::vector<Chapter> chapters;
};

bool readFile(const fs::path& path, std::string& text, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + ": cannot be read";
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    return true;
}

bool readBlocks(const fs::path& path, std::vector<MarkdownBlock>& blocks, std::string& error) {
    std::string text;
    if (!readFile(path, text, error)) {
        return false;
    }
    if (!parseMarkdownBlocks(text, blocks, error)) {
        error = path.string() + ": " + error;
        return false;
    }
    return true;
}

// The chapter file a contents item links to: "[Title](guide/network.md)".
bool chapterLink(const std::string& item, std::string& file) {
    const std::size_t open = item.find("](");
    const std::size_t close = item.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) {
        return false;
    }
    file = item.substr(open + 2, close - open - 2);
    return file.size() > 3 && file.compare(file.size() - 3, 3, ".md") == 0;
}

// Main file: "# Title", paragraphs for the title page, "## Contents {#name}" and one list item
// per chapter file.
bool readGuideSource(const fs::path& mainFile, GuideSource& source, std::string& error) {
    std::vector<MarkdownBlock> blocks;
    if (!readBlocks(mainFile, blocks, error)) {
        return false;
    }
    const auto fail = [&](int line, const std::string& reason) {
        error = mainFile.string() + ": line " + std::to_string(line) + ": " + reason;
        return false;
    };
    if (blocks.empty() || blocks[0].kind != MarkdownBlock::Kind::Heading || blocks[0].level != 1) {
        return fail(1, "the guide starts with its title as a level-1 heading");
    }
    source.title = blocks[0].text;
    std::size_t i = 1;
    for (; i < blocks.size() && blocks[i].kind != MarkdownBlock::Kind::Heading; ++i) {
        source.titlePage.push_back(blocks[i]);
    }
    if (i == blocks.size() || blocks[i].level != 2) {
        return fail(blocks.back().line, "the title page ends with the contents heading (level 2)");
    }
    source.contents = blocks[i];
    for (++i; i < blocks.size(); ++i) {
        std::string file;
        if (blocks[i].kind != MarkdownBlock::Kind::ListItem || !chapterLink(blocks[i].text, file)) {
            return fail(blocks[i].line, "the contents list names one chapter file per item");
        }
        Chapter chapter{file, {}};
        if (!readBlocks(mainFile.parent_path() / file, chapter.blocks, error)) {
            return false;
        }
        if (chapter.blocks.empty() || chapter.blocks[0].kind != MarkdownBlock::Kind::Heading ||
            chapter.blocks[0].level != 1) {
            error = file + ": a chapter starts with its level-1 heading";
            return false;
        }
        source.chapters.push_back(std::move(chapter));
    }
    if (source.chapters.empty()) {
        return fail(source.contents.line, "the contents list no chapter");
    }
    return true;
}

// Every heading of the chapters with its number, and the names links reach it by.
struct HeadingIndex {
    std::vector<GuideHeading> headings;
    std::vector<std::string> names;           // its "{#name}" per heading, or empty
    std::vector<std::size_t> chapterOf;       // per heading
    std::map<std::string, std::size_t> byKey; // "file.md", "file.md#slug", "#name"

    bool add(const Chapter& chapter, std::size_t chapterNumber, std::string& error) {
        int section = 0;
        for (const MarkdownBlock& block : chapter.blocks) {
            if (block.kind != MarkdownBlock::Kind::Heading) {
                continue;
            }
            if (block.level == 1 && &block != &chapter.blocks.front()) {
                error = chapter.file + ": line " + std::to_string(block.line) +
                        ": one level-1 heading per chapter";
                return false;
            }
            GuideHeading heading;
            heading.level = block.level;
            heading.title = block.text;
            if (block.level == 1) {
                heading.number = std::to_string(chapterNumber);
            } else if (block.level == 2) {
                heading.number = std::to_string(chapterNumber) + "." + std::to_string(++section);
            }
            const std::size_t index = headings.size();
            headings.push_back(heading);
            names.push_back(block.name);
            chapterOf.push_back(chapterNumber - 1);
            if (block.level == 1) {
                byKey[chapter.file] = index;
            }
            const std::string key = chapter.file + "#" + headingSlug(plainInlineText(block.text));
            if (!byKey.emplace(key, index).second) {
                error = chapter.file + ": line " + std::to_string(block.line) +
                        ": two headings with the same link name " + key;
                return false;
            }
            if (!block.name.empty() && !byKey.emplace("#" + block.name, index).second) {
                error = chapter.file + ": line " + std::to_string(block.line) + ": the name " +
                        block.name + " is given twice";
                return false;
            }
        }
        return true;
    }

    // A link target as written in `file`: "other.md", "other.md#slug", "#slug" or "#name".
    int resolve(const std::string& file, const std::string& target, std::string& error) const {
        const fs::path folder = fs::path(file).parent_path();
        std::string key = target;
        if (!target.empty() && target[0] == '#') {
            const auto local = byKey.find(file + target);
            if (local != byKey.end()) {
                return static_cast<int>(local->second);
            }
        } else {
            key = (folder / target).lexically_normal().generic_string();
        }
        const auto found = byKey.find(key);
        if (found == byKey.end()) {
            error = "link to a heading the guide does not have: " + target;
            return -1;
        }
        return static_cast<int>(found->second);
    }
};

constexpr PageColour kBandColour{0.08, 0.15, 0.23};
constexpr PageColour kBandRuleColour{0.00, 0.55, 0.65};
constexpr PageColour kWhite{1.0, 1.0, 1.0};

bool setTitlePage(PageFlow& flow, const GuideSource& source, const std::string& version,
                  const LinkResolver& links, std::string& error) {
    flow.startPage("");
    flow.fillRectangle(0, 560, PageGeometry::width, 282, kBandColour);
    flow.fillRectangle(0, 554, PageGeometry::width, 6, kBandRuleColour);
    std::vector<TextWord> words;
    if (!makePlainWords(plainInlineText(source.title), PdfStandardFont::HelveticaBold, words,
                        error)) {
        return false;
    }
    flow.moveDown(PageGeometry::top - 720);
    for (const TextLine& line : breakTextLines(words, PageGeometry::textWidth, 26.0)) {
        flow.drawLine(line, PageGeometry::left, 26.0, kWhite);
        flow.moveDown(32.0);
    }
    if (!makePlainWords("Version " + version, PdfStandardFont::Helvetica, words, error)) {
        return false;
    }
    flow.moveDown(10.0);
    flow.drawLine(words, PageGeometry::left, 12.0, kWhite);
    flow.moveDown(flow.cursor() - 500);
    GuideTypesetter typesetter(flow, links);
    for (const MarkdownBlock& block : source.titlePage) {
        if (!typesetter.setBlock(block, error)) {
            return false;
        }
    }
    return true;
}

struct ContentsEntry {
    std::size_t heading;
    PdfPlace place; // of the entry's line in the contents
};

// The contents: the heading, then one line per chapter and section with its page number
// (`pageOf` gives it; the layout does not depend on it).
bool setContents(PageFlow& flow, const GuideSource& source, GuideHeading& contentsHeading,
                 const HeadingIndex& index, const std::function<std::string(std::size_t)>& pageOf,
                 std::vector<ContentsEntry>& entries, std::string& error) {
    GuideTypesetter typesetter(flow, {});
    contentsHeading.title = source.contents.text;
    if (!typesetter.setHeading(contentsHeading, error)) {
        return false;
    }
    entries.clear();
    for (std::size_t h = 0; h < index.headings.size(); ++h) {
        const GuideHeading& heading = index.headings[h];
        if (heading.level > 2) {
            continue;
        }
        const bool chapter = heading.level == 1;
        const double size = chapter ? 10.5 : 9.5;
        const double leading = chapter ? 17.0 : 13.5;
        const double indent = chapter ? 0.0 : 24.0;
        flow.moveDown(chapter && !entries.empty() ? 5.0 : 0.0);
        flow.keepRoom(leading);
        const PdfStandardFont font =
            chapter ? PdfStandardFont::HelveticaBold : PdfStandardFont::Helvetica;
        std::vector<TextWord> number, title, page;
        if (!makePlainWords(heading.number, font, number, error) ||
            !makePlainWords(plainInlineText(heading.title), font, title, error) ||
            !makePlainWords(pageOf(h), font, page, error)) {
            return false;
        }
        entries.push_back({h, {flow.pageIndex(), flow.cursor()}});
        const double textLeft = PageGeometry::left + indent + (chapter ? 24.0 : 30.0);
        const double pageWidth = textLineWidth(page, size);
        flow.drawLine(number, PageGeometry::left + indent, size, kTextColour);
        flow.drawLine(title, textLeft, size, kTextColour);
        flow.drawLine(page, PageGeometry::right - pageWidth, size, kTextColour);
        const double baseline = flow.cursor() - kAscent * size;
        const double leaderStart = textLeft + textLineWidth(title, size) + 6.0;
        const double leaderEnd = PageGeometry::right - pageWidth - 6.0;
        if (leaderEnd > leaderStart) {
            flow.page() += "[0.6 2.4] 0 d\n";
            flow.strokeLine(leaderStart, baseline + 1.0, leaderEnd, baseline + 1.0, 0.6,
                            {0.55, 0.60, 0.65});
            flow.page() += "[] 0 d\n";
        }
        flow.moveDown(leading);
    }
    return true;
}

// Running title and page number on every page but the first.
void addPageFrames(PdfBook& book, const std::vector<std::string>& runningTitles,
                   const std::string& title, const std::string& version, std::string& error) {
    PageFlow frame;
    const std::size_t count = book.pages.size();
    for (std::size_t p = 1; p < count; ++p) {
        frame.startPage("");
        std::vector<TextWord> left, right, footLeft, footRight;
        makePlainWords(plainInlineText(title), PdfStandardFont::Helvetica, left, error);
        makePlainWords(runningTitles[p], PdfStandardFont::Helvetica, right, error);
        makePlainWords("Version " + version, PdfStandardFont::Helvetica, footLeft, error);
        makePlainWords("Page " + std::to_string(p + 1) + " of " + std::to_string(count),
                       PdfStandardFont::Helvetica, footRight, error);
        frame.moveDown(PageGeometry::top - 808.0);
        frame.drawLine(left, PageGeometry::left, 7.5, kMutedColour);
        frame.drawLine(right, PageGeometry::right - textLineWidth(right, 7.5), 7.5, kMutedColour);
        frame.strokeLine(PageGeometry::left, 796.0, PageGeometry::right, 796.0, 0.6,
                         kBandRuleColour);
        frame.strokeLine(PageGeometry::left, 50.0, PageGeometry::right, 50.0, 0.4,
                         {0.70, 0.76, 0.80});
        frame.moveDown(frame.cursor() - 44.0);
        frame.drawLine(footLeft, PageGeometry::left, 7.5, kMutedColour);
        frame.drawLine(footRight, PageGeometry::right - textLineWidth(footRight, 7.5), 7.5,
                       kMutedColour);
        book.pages[p] += frame.page();
    }
}

} // namespace

std::string headingSlug(const std::string& title) {
    std::string slug;
    for (const char c : title) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) && byte < 0x80) {
            slug += static_cast<char>(std::tolower(byte));
        } else if (c == ' ' || c == '-') {
            slug += '-';
        }
    }
    return slug;
}

bool buildGuideBook(const std::string& mainFile, const std::string& version, PdfBook& book,
                    std::string& error) {
    GuideSource source;
    if (!readGuideSource(mainFile, source, error)) {
        return false;
    }
    HeadingIndex index;
    for (std::size_t c = 0; c < source.chapters.size(); ++c) {
        if (!index.add(source.chapters[c], c + 1, error)) {
            return false;
        }
    }

    // The contents once to count its pages; the chapters follow them.
    GuideHeading contentsHeading;
    std::vector<ContentsEntry> entries;
    PageFlow contentsFlow;
    if (!setContents(
            contentsFlow, source, contentsHeading, index,
            [](std::size_t) { return std::string("000"); }, entries, error)) {
        return false;
    }
    const std::size_t firstChapterPage = 1 + contentsFlow.pages().size();

    PageFlow body;
    std::string chapterFile;
    const LinkResolver links = [&](const std::string& target, std::string& why) {
        return index.resolve(chapterFile, target, why);
    };
    std::size_t next = 0; // the next heading in index order
    for (const Chapter& chapter : source.chapters) {
        chapterFile = chapter.file;
        GuideTypesetter typesetter(body, links);
        for (const MarkdownBlock& block : chapter.blocks) {
            const bool set = block.kind == MarkdownBlock::Kind::Heading
                                 ? typesetter.setHeading(index.headings[next++], error)
                                 : typesetter.setBlock(block, error);
            if (!set) {
                error = chapter.file + ": line " + std::to_string(block.line) + ": " + error;
                return false;
            }
        }
    }
    for (GuideHeading& heading : index.headings) {
        heading.place.page += firstChapterPage;
    }

    PageFlow front;
    if (!setTitlePage(front, source, version, {}, error)) {
        return false;
    }
    PageFlow contents;
    if (!setContents(
            contents, source, contentsHeading, index,
            [&](std::size_t h) { return std::to_string(index.headings[h].place.page + 1); },
            entries, error)) {
        return false;
    }
    contentsHeading.place.page += 1;

    book = {};
    book.title = plainInlineText(source.title);
    std::vector<std::string> runningTitles = front.runningTitles();
    book.pages = front.pages();
    for (std::size_t p = 0; p < contents.pages().size(); ++p) {
        book.pages.push_back(contents.pages()[p]);
        runningTitles.push_back(plainInlineText(source.contents.text));
    }
    for (std::size_t p = 0; p < body.pages().size(); ++p) {
        book.pages.push_back(body.pages()[p]);
        runningTitles.push_back(body.runningTitles()[p]);
    }
    addPageFrames(book, runningTitles, source.title, version, error);

    if (!source.contents.name.empty()) {
        book.destinations.push_back({source.contents.name, contentsHeading.place});
    }
    book.outline.push_back({plainInlineText(source.contents.text), 0, contentsHeading.place});
    for (std::size_t h = 0; h < index.headings.size(); ++h) {
        const GuideHeading& heading = index.headings[h];
        if (!index.names[h].empty()) {
            book.destinations.push_back({index.names[h], heading.place});
        }
        if (heading.level <= 2) {
            book.outline.push_back({heading.number + "  " + plainInlineText(heading.title),
                                    heading.level - 1, heading.place});
        }
    }
    for (const ContentsEntry& entry : entries) {
        const double top = entry.place.top;
        book.links.push_back({entry.place.page + 1, PageGeometry::left, top - 13.0,
                              PageGeometry::right, top, index.headings[entry.heading].place});
    }
    for (const LinkArea& area : body.links()) {
        book.links.push_back({area.page + firstChapterPage, area.left, area.bottom, area.right,
                              area.top, index.headings[static_cast<std::size_t>(area.link)].place});
    }
    return true;
}
