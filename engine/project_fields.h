#pragma once

// The lexical pieces of the project file: number texts, field splitting, line trimming and the
// hex codec for free text.

#include "engine/configuration.h"

#include <string>
#include <string_view>
#include <vector>

inline constexpr int kMaxIntField = 1000000;
inline constexpr std::size_t kMaxDescriptionBytes = 80;
inline constexpr std::size_t kMaxNotesBytes = 1024;

// x with 17 significant digits in general notation, as "%.17g" writes it in the C locale.
std::string formatRealField(double x);

// A finite decimal number filling the whole field; leading blanks and a sign are accepted.
// Hex floats, "inf" and "nan" are refused.
bool parseRealField(std::string_view field, double& value);

// A number read as by parseRealField that is integral and within 0 to kMaxIntField.
bool parseIntField(std::string_view field, int& value);

// The texts between the "|" separators; empty fields are kept.
std::vector<std::string_view> splitFields(std::string_view line);

// The same into `fields`, stopping as soon as the line turns out to have more than `maxFields`
// fields: false then, so a line of millions of "|" is never split whole.
bool splitFieldsUpTo(std::string_view line, std::size_t maxFields,
                     std::vector<std::string_view>& fields);

// The line without blanks, CR and tabs at both ends.
std::string_view trimLine(std::string_view line);

// Two upper-case hex digits per byte, high digit first.
std::string hexEncodeField(std::string_view bytes);

// A description: at most 160 hex digits, decoding to bytes other than 0, LF and CR.
bool hexDecodeField(std::string_view hex, std::string& bytes);

// Scenario notes: at most 2048 hex digits, decoding to bytes other than 0 (line breaks allowed).
bool hexDecodeNotesField(std::string_view hex, std::string& bytes);

// The texts the reader accepts back, checked before they are written.
bool isSavableDescription(std::string_view text);
bool isSavableNotes(std::string_view text);

// An "L" record with its keyword: 9 fields, or the older 6-field form with both directions alike.
bool parseLineRecord(const std::vector<std::string_view>& fields, LineRecord& line);
