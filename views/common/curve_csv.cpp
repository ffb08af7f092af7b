/*
 * Writes a curve as CSV rows after checking that its times, values and boundaries fit its temporal
 * type. The check runs before the first row, so an inconsistent curve leaves the stream untouched,
 * and the row loop can index boundaries without further tests. Rows are built in one reused
 * character buffer, and the header line is left to the caller.
 */
#include "views/common/curve_csv.h"

#include "widgets/number_text.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

bool isIntervalType(TemporalType type) {
    return type == TemporalTypes::IntervalRate || type == TemporalTypes::IntervalTotal ||
           type == TemporalTypes::DiscreteInterval;
}

bool isBoundaryType(TemporalType type) {
    return type == TemporalTypes::CumulativeBoundary || type == TemporalTypes::StateBoundary;
}

bool finiteAndIncreasing(std::span<const double> numbers) {
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // The negated comparison rejects equal neighbours as well; an empty list passes, so
        // callers that need samples test for that themselves.
        if (!std::isfinite(numbers[i]) || (i > 0 && !(numbers[i] > numbers[i - 1]))) {
            return false;
        }
    }
    return true;
}

// Every sample is stamped with the boundary of the same index.
bool timesOnBoundaries(const CurveSamples& curve) {
    for (std::size_t i = 0; i < curve.times.size(); ++i) {
        if (curve.times[i] != curve.boundaries[i]) {
            return false;
        }
    }
    return true;
}

// A quote inside the name is doubled, as CSV asks: a"b becomes "a""b".
std::string quotedName(std::string_view name) {
    std::string quoted = "\"";
    for (char c : name) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    quoted += '"';
    return quoted;
}

char* append(char* out, const char* text) {
    const std::size_t length = std::strlen(text);
    std::memcpy(out, text, length);
    return out + length;
}

} // namespace

bool curveCsvConsistent(const CurveSamples& curve) {
    if (curve.times.size() != curve.values.size()) {
        return false;
    }
    if (isIntervalType(curve.temporalType)) {
        // Three intervals need four boundaries, and each time must equal the start of its
        // interval.
        if (curve.values.empty() || curve.boundaries.size() != curve.values.size() + 1 ||
            !finiteAndIncreasing(curve.boundaries) || !timesOnBoundaries(curve)) {
            return false;
        }
    } else if (isBoundaryType(curve.temporalType)) {
        if (curve.times.empty() || curve.boundaries.size() != curve.times.size() ||
            !timesOnBoundaries(curve)) {
            return false;
        }
    }
    // Types in neither group get just the length and order checks. Values are not tested, since a
    // non-finite one is still written as a row.
    return finiteAndIncreasing(curve.times);
}

bool writeCurveCsv(std::ostream& out, const CurveSamples& curve) {
    if (!curveCsvConsistent(curve)) {
        return false;
    }
    const bool interval = isIntervalType(curve.temporalType);
    const std::string name = quotedName(curve.name);
    const char* const typeWord = temporalTypeWord(curve.temporalType);
    // Name, seven numbers at most, the words and the separators.
    std::string row(name.size() + 8 * kCsvNumberCapacity + 64, '\0');
    for (std::size_t i = 0; i < curve.values.size(); ++i) {
        char* p = row.data();
        std::memcpy(p, name.data(), name.size());
        p += name.size();
        *p++ = ',';
        p = writeCsvNumber(p, curve.times[i]);
        *p++ = ',';
        const double value = curve.values[i];
        // A non-finite value leaves its cell empty; the row is kept and still carries its status
        // word.
        if (std::isfinite(value)) {
            p = writeCsvNumber(p, value);
        }
        *p++ = ',';
        p = append(p, typeWord);
        *p++ = ',';
        // Other types leave the three interval cells empty, so every row keeps eight columns.
        if (interval) {
            const double start = curve.boundaries[i];
            const double end = curve.boundaries[i + 1];
            p = writeCsvNumber(p, start);
            *p++ = ',';
            p = writeCsvNumber(p, end);
            *p++ = ',';
            p = writeCsvNumber(p, end - start);
        } else {
            *p++ = ',';
            *p++ = ',';
        }
        *p++ = ',';
        p = append(p, valueStatusWord(value));
        *p++ = '\n';
        out.write(row.data(), p - row.data());
    }
    return static_cast<bool>(out);
}

bool writeCurveCsv(std::ostream& out, const CurveRecord& curve) {
    // Held while written: reading one of them must not give back another.
    return writeCurveCsv(out, heldSamples(curve));
}
