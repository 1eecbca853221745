#pragma once

#include <string>
#include <string_view>

/// One piece of armour: an item of the player's inventory or a looks-only piece on another
/// player's or the computer's dinobot. The level follows the experience by the grade's table;
/// the stat getters add the level bonus to the stat of the item's type, so every reader sees
/// the current value.
class EqpData {
  public:
    /// Splits the code into type, grade, sub-type and colour; a short code leaves the missing
    /// characters empty. The level is derived from the experience.
    EqpData(int idx, std::string code, int att, int def, int sta, int spd, int ctd, int ctp, int atp, int exp,
            bool newFlag = false);

    /// Character `position` (0 to 3) of an item code, "" past its end. A character is one
    /// UTF-8 sequence, so a stray non-ASCII code never splits inside a letter.
    static std::string codeChar(std::string_view code, int position);

    int idx() const { return mIdx; }
    const std::string& code() const { return mCode; }
    const std::string& type() const { return mType; }
    const std::string& grade() const { return mGrade; }
    const std::string& sub() const { return mSub; }
    const std::string& color() const { return mColor; }

    /// Stored attack plus the level bonus for heads ("H", and "W").
    int att() const;
    /// Stored defence plus the level bonus for bodies.
    int def() const;
    /// Stored HP plus the level bonus for legs.
    int sta() const;
    int spd() const { return mSpd; }
    int ctd() const { return mCtd; }
    int ctp() const { return mCtp; }
    /// Stored attack percent plus the level bonus for "A" items.
    int atp() const;
    int exp() const { return mExp; }
    int lv() const { return mLv; }

    /// Sort key: "H" 4, "B" 3, "L" 2, "W" 1, anything else 0.
    int typeOrder() const;
    /// Sort key and index of the per-grade tables: "S" 4, "A" 3, "B" 2, "C" 1, anything else 0.
    int gradeOrder() const;

    /// Adds experience (negative lowers it) and derives the level again.
    void incExp(int amount);
    /// Sets the level to that of the given experience without touching the stored experience;
    /// an item of an unknown type or grade stays at level 1.
    void updateLv(int exp);

    bool newFlag() const { return mNewFlag; }
    void setNewFlag(bool flag) { mNewFlag = flag; }

  private:
    int withBonus(int stored, bool ownType) const;

    int mIdx;
    std::string mCode;
    std::string mType;
    std::string mGrade;
    std::string mSub;
    std::string mColor;
    int mAtt;
    int mDef;
    int mSta;
    int mSpd;
    int mCtd;
    int mCtp;
    int mAtp;
    int mExp;
    int mLv = 1;
    bool mNewFlag;
};
