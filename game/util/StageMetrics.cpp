/*
 * Reduces any stage width to one of two fixed layouts: 801 gives 852 with offset 26, 800 gives 800
 * with 0.
 */
#include "util/StageMetrics.hpp"
#include "platform/base/GlobalState.hpp"

void StageMetrics::setStageWidth(int stageWidth) {
    const bool wide = stageWidth > 800;
    sStageWidth = wide ? 852 : 800;
    sWidthFix = wide ? 26 : 0;
}

namespace {
// The 800-wide design stage.
const platform::GlobalState::Registration STAGE_METRICS_STATE{
    "StageMetrics", platform::GlobalState::Layer::GAME, [] { StageMetrics::reset(); }};
}  // namespace
