/*
 * Compares the decoded forms, so bytes lost in decoding don't count as an edit.
 */
#include "widgets/kept_text.h"

std::string keptOrEditedText(const QString& text, const std::string& original) {
    if (text == QString::fromStdString(original)) {
        return original;
    }
    return text.toStdString();
}
