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

    int idx() const { return idx_; }
    const std::string& code() const { return code_; }
    const std::string& type() const { return type_; }
    const std::string& grade() const { return grade_; }
    const std::string& sub() const { return sub_; }
    const std::string& color() const { return color_; }

    /// Stored attack plus the level bonus for heads ("H", and "W").
    int att() const;
    /// Stored defence plus the level bonus for bodies.
    int def() const;
    /// Stored HP plus the level bonus for legs.
    int sta() const;
    int spd() const { return spd_; }
    int ctd() const { return ctd_; }
    int ctp() const { return ctp_; }
    /// Stored attack percent plus the level bonus for "A" items.
    int atp() const;
    int exp() const { return exp_; }
    int lv() const { return lv_; }

    /// Sort key: "H" 4, "B" 3, "L" 2, "W" 1, anything else 0.
    int typeOrder() const;
    /// Sort key and index of the per-grade tables: "S" 4, "A" 3, "B" 2, "C" 1, anything else 0.
    int gradeOrder() const;

    /// Adds experience (negative lowers it) and derives the level again.
    void incExp(int amount);
    /// Sets the level to that of the given experience without touching the stored experience;
    /// an item of an unknown type or grade stays at level 1.
    void updateLv(int exp);

    bool newFlag() const { return newFlag_; }
    void setNewFlag(bool flag) { newFlag_ = flag; }

private:
    int withBonus(int stored, bool ownType) const;

    int idx_;
    std::string code_;
    std::string type_;
    std::string grade_;
    std::string sub_;
    std::string color_;
    int att_;
    int def_;
    int sta_;
    int spd_;
    int ctd_;
    int ctp_;
    int atp_;
    int exp_;
    int lv_ = 1;
    bool newFlag_;
};
