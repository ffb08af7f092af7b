#pragma once

// Page content streams: every report appends PDF operators as text to one string per page.

#include <string>
#include <string_view>
#include <vector>

// The content stream of one A4 page (595 x 842 pt, origin lower left, y upwards). Every
// operator line ends in "\n"; text uses only the font resource /F1.
using PdfPage = std::string;

// The pages of one document in reading order.
using PdfPageList = std::vector<PdfPage>;

// The text made safe for a PDF literal string: "(", ")" and "\" get a backslash, a tab becomes
// a blank, other control bytes vanish, bytes above 127 become "?" each.
std::string pdfEscapeText(std::string_view text);

// Bytes of a font with its own encoding (WinAnsi, Symbol) made safe for a PDF literal string:
// "(", ")" and "\" get a backslash, bytes outside printable ASCII become octal escapes.
void appendPdfEncodedText(PdfPage& page, std::string_view codes);

// x with exactly three decimals ("%.3f" in the classic locale); "N/A" when x is not finite.
std::string pdfNumber(double x);

// Append forms of pdfEscapeText and pdfNumber for pages built operator by operator.
void appendPdfEscapedText(PdfPage& page, std::string_view text);
void appendPdfNumber(PdfPage& page, double x);

// Appends "BT /F1 <size> Tf <x> <y> Td (<text>) Tj ET\n": the baseline starts at (x, y), drawn
// in the current fill colour. A non-finite position or size appends nothing, since "N/A" is no
// PDF operand.
void pdfShowText(PdfPage& page, double x, double y, double size, std::string_view text);

// The end of pdfShowText after its position: " Td (<text>) Tj ET\n". For callers that format
// operands shared by many texts once.
void appendPdfShownText(PdfPage& page, std::string_view text);
