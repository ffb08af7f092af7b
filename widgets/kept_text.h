#pragma once

// The bytes an edited text gives back to the engine.

#include <QString>

#include <string>

// `original` itself while `text` is still the text shown for it, otherwise the UTF-8 of `text`.
// Bytes that are not UTF-8 show as replacement characters, so writing back an unchanged field
// through UTF-8 would replace them; a field the user did not touch keeps its bytes.
std::string keptOrEditedText(const QString& text, const std::string& original);
