#pragma once

/// The layout offsets of the logical stage, which is 800x480, or 852x480 on screens wider
/// than 800:480. Layouts are written for the 800-wide design: right-hand x positions add
/// `WIDTH_FIX()` (0 or 26); whatever sits on the stage centre uses `STAGE_CENTER_X()` (400 or
/// 426), never 400 plus the offset.
/// The start-up sets them from the stage it makes; the root sets them again from the stage
/// it is added to, so they always match the stage on show. 800 until then.
class StageMetrics {
  public:
    StageMetrics() = delete;

    static int WIDTH_FIX() { return sWidthFix; }
    static int STAGE_WIDTH() { return sStageWidth; }
    static int STAGE_CENTER_X() { return sStageWidth / 2; }

    /// From the logical stage width: 852 gives the wide offsets, anything else the narrow ones.
    static void setStageWidth(int stageWidth);
    static void reset() { setStageWidth(800); }

  private:
    static inline int sWidthFix = 0;
    static inline int sStageWidth = 800;
};
