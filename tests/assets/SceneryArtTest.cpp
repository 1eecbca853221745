/*
 * Tests the scenery painter directly, by its pixels and its errors, without reading a manifest or
 * a picture file. Each test builds a frame spec with scenery(), has paint() turn it into a canvas,
 * and then looks at what came back. Errors are appended to a vector the test owns, and a fresh one
 * is made for each picture so that one failure cannot be taken for another's. Tiling is judged on
 * the alpha of the two edge columns, and the difference between motifs on the average colour of
 * their skies.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "assets/generator/SceneryArt.hpp"

namespace {

assetgen::FrameSpec scenery(const std::string& name, int width, int height,
                            std::map<std::string, std::string> keys) {
    assetgen::FrameSpec spec;
    spec.where = {"atlas/Bg9.txt", 3};
    spec.name = name;
    spec.literal = true;
    spec.width = width;
    spec.height = height;
    spec.style = "scenery";
    spec.params = assetgen::Params(spec.where, std::move(keys));
    return spec;
}

// Sets the frame's name and leaves its other fields at their defaults, as for a frame without
// language or label.
assetgen::Canvas paint(const assetgen::FrameSpec& spec, std::vector<std::string>& errors) {
    assetgen::FrameInstance frame;
    frame.name = spec.name;
    return assetgen::SceneryArt::paint(spec, frame, errors);
}

// In each case one of the two keys is valid, so the single error has to come from the other. The
// canvas is ignored.
TEST(SceneryArt, RefusesAnUnknownMotifOrPartWithItsLine) {
    for (const auto& [keys, message] :
         std::vector<std::pair<std::map<std::string, std::string>, std::string>>{
             {{{"part", "sky"}, {"motif", "jungle"}}, "atlas/Bg9.txt:3: unknown motif 'jungle'"},
             {{{"part", "middle"}, {"motif", "ice"}}, "atlas/Bg9.txt:3: unknown scenery part 'middle'"}}) {
        SCOPED_TRACE(message);
        std::vector<std::string> errors;
        paint(scenery("bgX0000", 64, 32, keys), errors);
        // Fatal, because errors[0] is read next.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], message);
    }
}

// Two copies side by side meet without a step: the outline of every layer is the same at its
// left and right edges.
TEST(SceneryArt, EveryPictureTilesSideways) {
    for (const char* motif : {"meadow", "desert", "ice", "volcano", "night"}) {
        for (const char* part : {"sky", "far", "near", "ground"}) {
            SCOPED_TRACE(std::string(motif) + " " + part);
            std::vector<std::string> errors;
            const auto c = paint(
                scenery("bg0000", 858, 400, {{"part", part}, {"motif", motif}, {"top", "0.5"}}), errors);
            ASSERT_TRUE(errors.empty());
            int steps = 0;
            int inked = 0;
            for (int y = 0; y < c.height(); ++y) {
                // Columns 0 and 857 become neighbours when two copies stand side by side, so they
                // are compared row by row. Alpha is what shows the outline: a row is inside the
                // layer in one column and outside it in the other where there is a step.
                const float a = c.pixel(0, y).a;
                const float b = c.pixel(c.width() - 1, y).a;
                steps += std::abs(a - b) > 0.5f;
                // Counts the left column alone, so a layer has to reach that edge to pass.
                inked += a > 0.5f;
            }
            // The two columns are neighbours, not the same column, so a sloping outline may shift
            // by a few rows between them. For 400 rows the limit is 400 / 50 = 8.
            EXPECT_LE(steps, c.height() / 50);
            // Every layer draws something.
            EXPECT_GT(inked, 0);
        }
    }
}

// The stages differ at a glance: the skies of the five motifs are far apart in colour.
TEST(SceneryArt, TheMotifsLookApart) {
    std::vector<assetgen::Color> means;
    const std::vector<std::pair<std::string, std::string>> skies = {{"meadow", "#6fb8f0"},
                                                                    {"desert", "#f0b860"},
                                                                    {"ice", "#a8c8e8"},
                                                                    {"volcano", "#401818"},
                                                                    {"night", "#302850"}};
    for (const auto& [motif, colour] : skies) {
        std::vector<std::string> errors;
        const auto c =
            paint(scenery("sky0000", 200, 120, {{"part", "sky"}, {"motif", motif}, {"c", colour}}), errors);
        ASSERT_TRUE(errors.empty());
        // Adds up the three colour channels over the whole picture; alpha is left out and set to 1
        // in the mean.
        assetgen::Color sum{0, 0, 0, 0};
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) {
                auto p = c.pixel(x, y);
                sum.r += p.r, sum.g += p.g, sum.b += p.b;
            }
        const float n = static_cast<float>(c.width() * c.height());
        means.push_back({sum.r / n, sum.g / n, sum.b / n, 1});
    }
    // Starting j after i compares each pair once: five motifs make ten pairs.
    for (size_t i = 0; i < means.size(); ++i)
        for (size_t j = i + 1; j < means.size(); ++j) {
            SCOPED_TRACE(skies[i].first + " / " + skies[j].first);
            // The distance is the sum of the three channel differences, so 0 means the same colour
            // and 3 is the most. For scale, #6fb8f0 and #a8c8e8 differ by 57, 16 and 8 out of 255,
            // about 0.32 in all.
            const float d = std::abs(means[i].r - means[j].r) + std::abs(means[i].g - means[j].g) +
                            std::abs(means[i].b - means[j].b);
            EXPECT_GT(d, 0.1f);
        }
}

}  // namespace
