/*
 * Keeps the two active fighters as weak references and sets each given fighter on its side's start
 * x, skipping null ones.
 */
#include "objects/arena/AllSp.hpp"

#include "objects/ani/DuziAni.hpp"

void AllSp::init(const std::shared_ptr<DuziAni>& my, const std::shared_ptr<DuziAni>& en,
                 const std::shared_ptr<DuziAni>& myPartner, const std::shared_ptr<DuziAni>& enPartner) {
    mMyDuzi = my;
    mEnDuzi = en;
    for (const auto& duzi : {my, myPartner})
        if (duzi) duzi->setPosition(MY_DUZI_SX, 0);
    for (const auto& duzi : {en, enPartner})
        if (duzi) duzi->setPosition(EN_DUZI_SX, 0);
}
