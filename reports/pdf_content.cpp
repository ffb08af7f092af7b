#include "reports/pdf_content.h"

#include "engine/number_format.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

bool isPlainPdfTextByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte <= 0x7E && c != '(' && c != ')' && c != '\\';
}

// The characters WinAnsiEncoding holds at 0x80 to 0x9F; it holds Latin-1's at 0xA0 to 0xFF.
struct WinAnsiExtra {
    char32_t character;
    unsigned char byte;
};
constexpr WinAnsiExtra kWinAnsiExtras[] = {
    {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86},
    {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C},
    {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95},
    {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B},
    {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F},
};

// The WinAnsi byte of a character beyond ASCII; '?' for one the encoding does not hold.
char winAnsiByte(char32_t character) {
    if (character >= 0xA0 && character <= 0xFF) {
        return static_cast<char>(character);
    }
    for (const WinAnsiExtra& extra : kWinAnsiExtras) {
        if (extra.character == character) {
            return static_cast<char>(extra.byte);
        }
    }
    return '?';
}

// The UTF-8 character whose lead byte (0x80 or above) stands at `at` and its length in bytes.
// A malformed sequence is no character; its length is then that of its longest well-formed
// beginning (at least one byte), which stands for one character as for every UTF-8 reader.
struct DecodedCharacter {
    char32_t character = 0;
    std::size_t length = 1;
    bool valid = false;
};

DecodedCharacter decodeUtf8(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    char32_t character = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        character = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        character = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        character = lead & 0x07u;
    } else {
        return {};
    }
    // The second byte's range excludes overlong forms, surrogates and values above U+10FFFF.
    const unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    for (std::size_t k = 1; k < length; ++k) {
        if (at + k >= text.size()) {
            return {0, k, false};
        }
        const auto next = static_cast<unsigned char>(text[at + k]);
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) {
            return {0, k, false};
        }
        character = (character << 6) | (next & 0x3Fu);
    }
    return {character, length, true};
}

} // namespace

void appendPdfEscapedText(PdfPage& page, std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        // Runs of bytes that pass unchanged go in one piece.
        std::size_t plain = i;
        while (plain < text.size() && isPlainPdfTextByte(text[plain])) {
            ++plain;
        }
        page.append(text.data() + i, plain - i);
        if (plain == text.size()) {
            return;
        }
        const char c = text[plain];
        const auto byte = static_cast<unsigned char>(c);
        i = plain + 1;
        if (c == '(' || c == ')' || c == '\\') {
            page += '\\';
            page += c;
        } else if (c == '\t') {
            page += ' ';
        } else if (byte >= 0x80) {
            const DecodedCharacter decoded = decodeUtf8(text, plain);
            page += decoded.valid ? winAnsiByte(decoded.character) : '?';
            i = plain + decoded.length;
        }
    }
}

namespace {

constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// Whether any of the eight bytes of `word` is `byte`.
constexpr bool holdsByte(std::uint64_t word, unsigned char byte) {
    const std::uint64_t x = word ^ (kEveryByte * byte);
    return ((x - kEveryByte) & ~x & kHighBits) != 0;
}

bool needsWinAnsiByte(char c) {
    return c == '\'' || c == '`' || static_cast<unsigned char>(c) >= 0x80;
}

} // namespace

bool needsWinAnsiEncoding(std::string_view content) {
    // Every byte of every page passes here, gigabytes for a long run's report, and almost no
    // page holds such a byte: eight bytes are looked at together.
    std::size_t i = 0;
    for (; i + 8 <= content.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, content.data() + i, sizeof word);
        if ((word & kHighBits) != 0 || holdsByte(word, '\'') || holdsByte(word, '`')) {
            return true;
        }
    }
    for (; i < content.size(); ++i) {
        if (needsWinAnsiByte(content[i])) {
            return true;
        }
    }
    return false;
}

std::size_t utf8PieceEnd(std::string_view text, std::size_t start, std::size_t end) {
    if (end >= text.size() || end <= start) {
        return end;
    }
    // The lead byte up to three bytes back whose sequence reaches over `end`.
    for (std::size_t back = 1; back <= 3 && end - back > start; ++back) {
        const auto byte = static_cast<unsigned char>(text[end - back]);
        if ((byte & 0xC0u) != 0xC0u) {
            if ((byte & 0xC0u) == 0x80u) {
                continue; // a continuation: look further back
            }
            return end;
        }
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        return byte >= 0xC2 && byte <= 0xF4 && back < length ? end - back : end;
    }
    return end;
}

void appendPdfEncodedText(PdfPage& page, std::string_view codes) {
    for (const char c : codes) {
        const auto byte = static_cast<unsigned char>(c);
        if (isPlainPdfTextByte(c)) {
            page += c;
        } else if (c == '(' || c == ')' || c == '\\') {
            page += '\\';
            page += c;
        } else {
            page += '\\';
            page += static_cast<char>('0' + (byte >> 6));
            page += static_cast<char>('0' + ((byte >> 3) & 7));
            page += static_cast<char>('0' + (byte & 7));
        }
    }
}

std::string pdfEscapeText(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    appendPdfEscapedText(escaped, text);
    return escaped;
}

void appendPdfNumber(PdfPage& page, double x) {
    if (!std::isfinite(x)) {
        page += "N/A";
        return;
    }
    appendFixed(page, x, 3);
}

std::string pdfNumber(double x) {
    std::string text;
    appendPdfNumber(text, x);
    return text;
}

void pdfShowText(PdfPage& page, double x, double y, double size, std::string_view text) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(size)) {
        return;
    }
    page += "BT /F1 ";
    appendPdfNumber(page, size);
    page += " Tf ";
    appendPdfNumber(page, x);
    page += ' ';
    appendPdfNumber(page, y);
    appendPdfShownText(page, text);
}

void appendPdfShownText(PdfPage& page, std::string_view text) {
    page += " Td (";
    appendPdfEscapedText(page, text);
    page += ") Tj ET\n";
}
