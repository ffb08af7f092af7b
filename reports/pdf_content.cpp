#include "reports/pdf_content.h"

#include "reports/number_format.h"

#include <cmath>

std::string pdfEscapeText(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '(' || c == ')' || c == '\\') {
            escaped += '\\';
            escaped += c;
        } else if (byte >= 0x20 && byte <= 0x7E) {
            escaped += c;
        } else if (c == '\t') {
            escaped += ' ';
        } else if (byte >= 0x80) {
            escaped += '?';
        }
    }
    return escaped;
}

std::string pdfNumber(double x) {
    if (!std::isfinite(x)) {
        return "N/A";
    }
    return formatFixed(x, 3);
}

void pdfShowText(PdfPage& page, double x, double y, double size, std::string_view text) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(size)) {
        return;
    }
    page += "BT /F1 ";
    page += pdfNumber(size);
    page += " Tf ";
    page += pdfNumber(x);
    page += ' ';
    page += pdfNumber(y);
    page += " Td (";
    page += pdfEscapeText(text);
    page += ") Tj ET\n";
}
