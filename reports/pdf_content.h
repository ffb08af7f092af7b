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

// The UTF-8 text made safe for a PDF literal string in WinAnsiEncoding: "(", ")" and "\" get a
// backslash, a tab becomes a blank, other control bytes vanish, a character that the encoding
// holds (Latin-1, and the quotes, dashes, euro sign and others of 0x80 to 0x9F) becomes its byte,
// and one that it lacks becomes one "?", as does each malformed sequence (a byte that starts
// none, or the beginning of one cut short). ASCII text is written as it is.
std::string pdfEscapeText(std::string_view text);

// Whether escaped page content shows a byte that reads otherwise in Helvetica's own (standard)
// encoding than in WinAnsiEncoding: the apostrophe and the grave accent, which it shows as
// curly quotes, and every byte above 127. A page without them looks the same in both.
bool needsWinAnsiEncoding(std::string_view content);

// Where a piece of `text` from `start` that a byte count would end at `end` ends without
// splitting a UTF-8 character: `end`, or the start of the character it falls inside when that
// lies after `start`.
std::size_t utf8PieceEnd(std::string_view text, std::size_t start, std::size_t end);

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
