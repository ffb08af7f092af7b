/*
 * Turns the texts of a project line into values and back, independent of the C locale. A line is
 * trimmed and split into views, and each view then goes through the number or hex parsers, which
 * refuse a field unless the whole of it fits. The parsers leave their output untouched on failure.
 * The views point into the caller's text, so that text must outlive them.
 */
#include "engine/project_fields.h"

#include "engine/rule_check.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

constexpr std::size_t kMaxDescriptionHexDigits = 2 * kMaxDescriptionBytes;
constexpr std::size_t kMaxNotesHexDigits = 2 * kMaxNotesBytes;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The blanks that strtod skips in the C locale.
bool isCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// For a decimal text that from_chars found out of range: whether it is too large (rather than
// too small) for a double, from the decimal exponent of its first non-zero digit.
bool overflowsDouble(std::string_view text) {
    // Counted from the first non-zero digit on, so leading zeros do not raise the magnitude: "007"
    // has one integer digit.
    long long integerDigits = 0;
    long long zerosAfterPoint = 0;
    bool seenNonZero = false;
    bool afterPoint = false;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.') {
            afterPoint = true;
            continue;
        }
        if (!isDigit(c)) {
            break;
        }
        if (!afterPoint) {
            if (seenNonZero || c != '0') {
                seenNonZero = true;
                ++integerDigits;
            }
        } else if (!seenNonZero) {
            if (c == '0') {
                ++zerosAfterPoint;
            } else {
                seenNonZero = true;
            }
        }
    }
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            negative = text[i] == '-';
            ++i;
        }
        // Stops a long row of exponent digits from overflowing long long; one more step from this
        // value still fits.
        constexpr long long kSaturation = 1000000000000LL;
        for (; i < text.size() && isDigit(text[i]); ++i) {
            exponent = std::min(kSaturation, exponent * 10 + (text[i] - '0'));
        }
        exponent = negative ? -exponent : exponent;
    }
    // Power of ten of the first non-zero digit: "12.5" gives 1 and "0.001" gives -3. With
    // exponents, "12.5e400" sums to 401, too large, and "0.001e-400" to -403, too small. The sign
    // alone decides, because numbers out of range lie far from 1 on either side.
    const long long leading = integerDigits > 0 ? integerDigits - 1 : -(zerosAfterPoint + 1);
    return leading + exponent > 0;
}

// Returns -1 for anything but a hex digit; both letter cases are read, although the encoder writes
// upper case.
int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

bool decodeHex(std::string_view hex, std::size_t maxDigits, bool allowLineBreaks,
               std::string& bytes) {
    if (hex.size() % 2 != 0 || hex.size() > maxDigits) {
        return false;
    }
    // Filled apart from the output, so a bad digit halfway through leaves `bytes` as it was.
    std::string decoded;
    decoded.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = hexDigitValue(hex[i]);
        const int low = hexDigitValue(hex[i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        const char byte = static_cast<char>(high * 16 + low);
        if (byte == '\0' || (!allowLineBreaks && (byte == '\n' || byte == '\r'))) {
            return false;
        }
        decoded.push_back(byte);
    }
    bytes = std::move(decoded);
    return true;
}

} // namespace

std::string formatRealField(double x) {
    char buffer[64];
    // 17 significant digits are enough for a double to be read back exactly, and the longest such
    // text, with sign, point and exponent, fits the buffer easily.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 17);
    return std::string(buffer, result.ptr);
}

bool parseRealField(std::string_view field, double& value) {
    std::size_t pos = 0;
    // from_chars skips no blanks and takes no "+", so both are consumed by hand before it is
    // called.
    while (pos < field.size() && isCSpace(field[pos])) {
        ++pos;
    }
    bool negative = false;
    if (pos < field.size() && (field[pos] == '+' || field[pos] == '-')) {
        negative = field[pos] == '-';
        ++pos;
    }
    // Only a plain decimal mantissa: this refuses "inf", "nan" and a second sign up front.
    if (pos >= field.size() || !(isDigit(field[pos]) || field[pos] == '.')) {
        return false;
    }
    const std::string_view number = field.substr(pos);
    double magnitude = 0.0;
    // Even for a number out of range, `end` is set past the whole number, so the test for trailing
    // characters below also holds for "1e999".
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(),
                                              magnitude, std::chars_format::general);
    // Trailing characters, a hex prefix among them ("0x1p3" stops after the "0"), are refused.
    if (error == std::errc::invalid_argument || end != number.data() + number.size()) {
        return false;
    }
    if (error == std::errc::result_out_of_range) {
        if (overflowsDouble(number)) {
            return false;
        }
        magnitude = 0.0; // an underflow reads as zero, as strtod gives it
    }
    const double result = negative ? -magnitude : magnitude;
    if (!std::isfinite(result)) {
        return false;
    }
    value = result;
    return true;
}

bool parseIntField(std::string_view field, int& value) {
    double number = 0.0;
    // The range is tested before the cast, because converting a double that int cannot hold is
    // undefined. "1e3" is accepted as 1000, "2.5" and "-1" are refused.
    if (!parseRealField(field, number) || std::trunc(number) != number || number < 0.0 ||
        number > kMaxIntField) {
        return false;
    }
    value = static_cast<int>(number);
    return true;
}

std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    splitFieldsUpTo(line, std::string_view::npos, fields);
    return fields;
}

bool splitFieldsUpTo(std::string_view line, std::size_t maxFields,
                     std::vector<std::string_view>& fields) {
    fields.clear();
    std::size_t start = 0;
    while (fields.size() < maxFields) {
        const std::size_t bar = line.find('|', start);
        if (bar == std::string_view::npos) {
            // The last field runs to the end of the line, so an empty line yields one empty field
            // and "A|" yields "A" and an empty one.
            fields.push_back(line.substr(start));
            return true;
        }
        fields.push_back(line.substr(start, bar - start));
        start = bar + 1;
    }
    // Reached when the allowed fields are taken and a separator followed the last of them: "A|B|C"
    // with a limit of 2 ends here, with a limit of 3 it succeeds.
    return false;
}

std::string_view trimLine(std::string_view line) {
    constexpr std::string_view kBlanks = " \r\t";
    const std::size_t first = line.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = line.find_last_not_of(kBlanks);
    return line.substr(first, last - first + 1);
}

std::string hexEncodeField(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(2 * bytes.size());
    for (const char c : bytes) {
        // char may be signed; without the cast a byte from 0x80 up could give a negative index
        // into the digits.
        const auto byte = static_cast<unsigned char>(c);
        hex.push_back(kDigits[byte >> 4]);
        hex.push_back(kDigits[byte & 0x0F]);
    }
    return hex;
}

bool hexDecodeField(std::string_view hex, std::string& bytes) {
    return decodeHex(hex, kMaxDescriptionHexDigits, false, bytes);
}

bool hexDecodeNotesField(std::string_view hex, std::string& bytes) {
    return decodeHex(hex, kMaxNotesHexDigits, true, bytes);
}

bool isSavableDescription(std::string_view text) {
    // The explicit length 3 is needed because the list starts with a zero byte, at which a plain
    // literal would end. The size limit counts bytes, not characters.
    return text.size() <= kMaxDescriptionBytes &&
           text.find_first_of(std::string_view("\0\n\r", 3)) == std::string_view::npos;
}

bool isSavableNotes(std::string_view text) {
    return text.size() <= kMaxNotesBytes && text.find('\0') == std::string_view::npos;
}

bool parseLineRecord(const std::vector<std::string_view>& fields, LineRecord& line) {
    const bool fullForm = fields.size() == 9;
    if ((!fullForm && fields.size() != 6) || fields[0] != "L") {
        return false;
    }
    // Filled and checked apart, so `line` changes only when the whole record is valid.
    LineRecord parsed;
    if (!parseIntField(fields[1], parsed.hubA) || !parseIntField(fields[2], parsed.hubB) ||
        !parseRealField(fields[3], parsed.capacityAB) ||
        !parseRealField(fields[4], parsed.efficiencyAB) ||
        !parseRealField(fields[5], parsed.length)) {
        return false;
    }
    if (fullForm) {
        // The flag is compared as text, so "1.0" or "01" is refused here, unlike in a field read
        // by parseIntField.
        if (!parseRealField(fields[6], parsed.capacityBA) ||
            !parseRealField(fields[7], parsed.efficiencyBA) ||
            (fields[8] != "0" && fields[8] != "1")) {
            return false;
        }
        parsed.singleDirection = fields[8] == "1";
    } else {
        // The older form knew one set of values for both directions and allowed opposing
        // transfers.
        parsed.capacityBA = parsed.capacityAB;
        // "L|0|1|50|0.9|12" thus gets capacity 50 and efficiency 0.9 in both directions.
        parsed.efficiencyBA = parsed.efficiencyAB;
        parsed.singleDirection = false;
    }
    if (!isValidLineRecord(parsed)) {
        return false;
    }
    line = parsed;
    return true;
}
