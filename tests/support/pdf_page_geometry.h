#pragma once

// Reads back where a page content stream draws its rules and its texts.

#include <string>
#include <vector>

// The texts of the page that a stroked horizontal rule (a segment or the top or bottom edge of
// a stroked rectangle, drawn thinner than 0.8 pt as rules are, curves not) runs through: a rule
// within the band from the descenders to the tops of the capitals of a text, over its width
// (estimated at half the font size per character).
std::vector<std::string> textsStruckByRules(const std::string& page);
