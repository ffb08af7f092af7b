#include "reports/pdf_content.h"

#include "engine/number_format.h"

#include <cmath>

namespace {

bool isPlainPdfTextByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte <= 0x7E && c != '(' && c != ')' && c != '\\';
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
        if (c == '(' || c == ')' || c == '\\') {
            page += '\\';
            page += c;
        } else if (c == '\t') {
            page += ' ';
        } else if (byte >= 0x80) {
            page += '?';
        }
        i = plain + 1;
    }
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
