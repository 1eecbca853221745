#pragma once

#include <memory>
#include <string_view>

#include "objects/NumObj.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Sprite.hpp"

/// One floating damage number of the pool: a number in one of three looks (enemy hit, own
/// hit, critical) or the critical and miss captions. `an` is the fade value: from 2 at `init`
/// down to 0, drawn fully opaque from 1 up.
class ADamageObj : public platform::Sprite {
  public:
    static constexpr int DIGITS = 7;
    static constexpr double NUM_SHIFT_X = -10;
    static constexpr double CRI_TXT_Y = -31;
    static constexpr double START_AN = 2;

    ADamageObj();

    /// The look of a kind ("EN", "MY", "CR", "MS"; another kind keeps the last look) with
    /// its amount, and the fade value 2.
    void init(std::string_view kind, int amount = -1);
    double an() const { return mAn; }
    void setAn(double value);

    const NumObjPtr& nNumObj() const { return mNNumObj; }
    const NumObjPtr& dNumObj() const { return mDNumObj; }
    const NumObjPtr& cNumObj() const { return mCNumObj; }
    const platform::ImagePtr& cTxt() const { return mCTxt; }
    const platform::ImagePtr& mTxt() const { return mMTxt; }

  private:
    void show(bool enemyNum, bool myNum, bool criNum, bool criTxt, bool missTxt);

    NumObjPtr mNNumObj;
    NumObjPtr mDNumObj;
    NumObjPtr mCNumObj;
    platform::ImagePtr mCTxt;
    platform::ImagePtr mMTxt;
    double mAn = 0;
};

using ADamageObjPtr = std::shared_ptr<ADamageObj>;
