/*
 * Checks how descriptions from the global configuration are inserted in parentheses after resource
 * ids and external provider labels in a text. The tests change descriptions or the plain-label
 * switch and call annotateEntityNames again.
 */
#include "reports/entity_name_annotation.h"

#include "engine/configuration_state.h"
#include "support/engine_fixture.h"

namespace {

class EntityNameAnnotationTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_hubs[0].providers[0].id = "P1";
        g_hubs[0].providers[0].description = "Solar roof";
        // A copy by value, so the push_back below cannot invalidate it. P10 begins with P1, which
        // makes it a trap for prefix matches, and its empty description leaves it without an
        // annotation.
        ResourceRecord p10 = g_hubs[0].providers[0];
        p10.id = "P10";
        p10.description.clear();
        g_hubs[0].providers.push_back(p10);
    }
};

TEST_F(EntityNameAnnotationTest, AnnotatesWholeWordsOnly) {
    EXPECT_EQ(annotateEntityNames("P1, P10 and XP1"), "P1 (Solar roof), P10 and XP1");
    // An underscore counts as part of a word; the parentheses below do not.
    EXPECT_EQ(annotateEntityNames("P1_old"), "P1_old");
    EXPECT_EQ(annotateEntityNames("P1"), "P1 (Solar roof)");
    EXPECT_EQ(annotateEntityNames("(P1)P1"), "(P1 (Solar roof))P1 (Solar roof)");
}

TEST_F(EntityNameAnnotationTest, LaterResourcesAreSearchedInEarlierDescriptions) {
    g_hubs[0].providers[0].description = "backs up B7";
    g_hubs[1].bStorage[0].id = "B7";
    g_hubs[1].bStorage[0].description = "cellar";
    // The text inserted for P1 is itself scanned when B7's turn comes, so annotations can nest.
    EXPECT_EQ(annotateEntityNames("P1"), "P1 (backs up B7 (cellar))");
}

TEST_F(EntityNameAnnotationTest, ExternalProviderLabels) {
    EXPECT_EQ(annotateEntityNames("HUB1 / External Provider"), "HUB1 / External Provider");
    g_externalProviders[0].description = "Grid";
    EXPECT_EQ(annotateEntityNames("HUB1 / External Provider, HUB12 / External Provider"),
              "HUB1 / External Provider (Grid), HUB12 / External Provider");
    // Labels, unlike ids, are matched without looking at the character before them.
    EXPECT_EQ(annotateEntityNames("XHUB1 / External Provider"), "XHUB1 / External Provider (Grid)");
    EXPECT_EQ(annotateEntityNames("HUB1 / External Provider HUB1 / External Provider"),
              "HUB1 / External Provider (Grid) HUB1 / External Provider (Grid)");
}

TEST_F(EntityNameAnnotationTest, PlainLabelsLeaveTheTextAlone) {
    g_externalProviders[0].description = "Grid";
    // The switch suppresses both kinds of annotation; otherwise P1 and the label would each gain
    // one.
    g_plainEntityLabels = true;
    const std::string text = "P1 and HUB1 / External Provider";
    EXPECT_EQ(annotateEntityNames(text), text);
}

} // namespace
