/*
 * Inserts the configured descriptions into a finished text by searching it for resource
 * identifiers and External Provider labels. Resources are handled first, HUB by HUB and kind by
 * kind, then the External Providers, each pass working on the result of the one before.
 */
#include "reports/entity_name_annotation.h"

#include "engine/configuration_state.h"

namespace {

bool isWordCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Keeps an identifier from matching inside a longer one: "P1" is found in "P1 |" but not in "P12"
// or "P1_External".
bool isWholeWordAt(const std::string& text, std::size_t position, std::size_t length) {
    if (position > 0 && isWordCharacter(text[position - 1])) {
        return false;
    }
    const std::size_t after = position + length;
    return after >= text.size() || !isWordCharacter(text[after]);
}

void annotateResource(std::string& text, const ResourceRecord& record) {
    const std::string insertion = " (" + record.description + ")";
    std::size_t position = text.find(record.id);
    while (position != std::string::npos) {
        std::size_t next = position + record.id.size();
        if (isWholeWordAt(text, position, record.id.size())) {
            text.insert(next, insertion);
            // The search resumes behind the insertion, so a description that contains its own
            // identifier is not annotated again.
            next += insertion.size();
        }
        position = text.find(record.id, next);
    }
}

void annotateExternalProvider(std::string& text, int hub) {
    const std::string plain = hubLabel(hub) + " / External Provider";
    const std::string labelled = externalProviderLabel(hub);
    std::size_t position = text.find(plain);
    while (position != std::string::npos) {
        text.replace(position, plain.size(), labelled);
        position = text.find(plain, position + labelled.size());
    }
}

} // namespace

std::string annotateEntityNames(const std::string& text) {
    // The temporary copy selects the rvalue overload, so this does not call itself.
    return annotateEntityNames(std::string(text));
}

std::string annotateEntityNames(std::string&& text) {
    std::string result = std::move(text);
    if (g_plainEntityLabels) {
        return result;
    }
    for (const HubRecord& hub : g_hubs) {
        for (int kind = EntityKinds::Provider; kind <= EntityKinds::Sinker; ++kind) {
            for (const ResourceRecord& record : hubResourceList(hub, kind)) {
                // An empty identifier would match at any position without moving the search
                // forward, and an empty description would add bare parentheses.
                if (!record.description.empty() && !record.id.empty()) {
                    annotateResource(result, record);
                }
            }
        }
    }
    for (std::size_t h = 0; h < g_externalProviders.size(); ++h) {
        if (!g_externalProviders[h].description.empty()) {
            annotateExternalProvider(result, static_cast<int>(h));
        }
    }
    return result;
}
