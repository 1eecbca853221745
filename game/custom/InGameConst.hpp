#pragma once

#include <array>
#include <string>
#include <string_view>

/// The game's fixed commercial and roster constants: the gold tab's offers, the six armour
/// draws, the armour slot limits, the attack timing, the dinobot order and the store
/// products. Read-only data; readers index the tables in place (an index outside a table is
/// the caller's error).
class InGameConst {
  public:
    InGameConst() = delete;

    /// One card of the shop's gold tab. Only the three gold offers carry labels; the Korean
    /// ones end in their object particle because the Korean confirmation puts the verb right after.
    struct GoldJuwelRow {
        std::string_view currency;
        int price;
        std::string_view labelKo;
        std::string_view labelEn;
        std::string_view labelJa;

        /// The label in a language: Korean for "ko", Japanese for "ja", English otherwise.
        constexpr std::string_view label(std::string_view lang) const {
            return lang == "ko" ? labelKo : lang == "ja" ? labelJa : labelEn;
        }
    };

    /// A price in one currency letter ("g" gold, "e" energy, "j" crystals, "c" real money).
    struct Price {
        std::string_view currency;
        int price;
    };

    // Rows 0-2 are gold charges paid in crystals ("gold" + row index); rows 3-7 are the crystal
    // packs in falling price order, row r selling INAPP_PRODUCTS[7 - r].
    static constexpr std::array<GoldJuwelRow, 8> GOLD_JUWEL_PRICE{{
        {"j", 20, "행운의 상자를", "Lucky Chest", "幸運の箱"},
        {"j", 500, "골드 200,000을", "200,000 Gold", "200,000 ゴールド"},
        {"j", 50, "골드 20,000을", "20,000 Gold", "20,000 ゴールド"},
        {"c", 55000, "", "", ""},
        {"c", 33000, "", "", ""},
        {"c", 11000, "", "", ""},
        {"c", 5500, "", "", ""},
        {"c", 1100, "", "", ""},
    }};

    // The six armour draws in buy-type order: "eqp_g", "eqp_g5", "eqp_e", "eqp_e5", "eqp_j", "eqp_j5".
    // A five-item draw costs four single draws.
    static constexpr std::array<Price, 6> DRAW_PRICE{{
        {"g", 1500},
        {"g", 6000},
        {"e", 1000},
        {"e", 4000},
        {"j", 100},
        {"j", 400},
    }};
    static constexpr std::array<std::string_view, 6> DRAW_EQP_NAME{
        "일반 갑옷 구매",    "일반 갑옷 구매 x5", "고급 갑옷 구매",
        "고급 갑옷 구매 x5", "최고급 갑옷 구매",  "최고급 갑옷 구매 x5",
    };
    // In English the energy draw is "Ultimate" and the crystal draw "Superior".
    static constexpr std::array<std::string_view, 6> DRAW_EQP_NAME_E{
        "Buy Normal Armor",      "Buy Normal Armor x5", "Buy Ultimate Armor",
        "Buy Ultimate Armor x5", "Buy Superior Armor",  "Buy Superior Armor x5",
    };
    static constexpr std::array<std::string_view, 6> DRAW_EQP_NAME_J{
        "一般鎧購入", "一般鎧購入 x5", "高級鎧購入", "高級鎧購入 x5", "最高級鎧購入", "最高級鎧購入 x5",
    };

    /// Hard limit of one dinobot's armour items and of the account's armour slots.
    static constexpr int SLOT_EQP_MAX = 100;
    /// Crystals for one slot expansion of 5 slots.
    static constexpr int SLOT_EQP_EX_PRICE = 100;
    /// Display frames between automatic attacks, and before the first one.
    static constexpr int DUZI_ATT_SPEED = 60;
    static constexpr int DUZI_FIRST_ATT_SPEED = 15;
    static constexpr int DUZI_NUM = 8;

    /// The dinobot codes in roster order; a dinobot's index everywhere is its position here.
    /// They are the code constants of the roster (TYRANO, TRICERA, BRACHIO, ANKYLO, MOSA,
    /// DARK_TREX, PTERA, IRON_TREX).
    static constexpr std::array<std::string_view, DUZI_NUM> DUZI_TEAM{
        "D0001", "D0002", "D0003", "D0004", "D0005", "D0006", "D0007", "D0008",
    };

    /// The consumable crystal packs, which billing scans for unconsumed purchases.
    static constexpr std::array<std::string_view, 5> INAPP_PRODUCTS{
        "kz_jewel1", "kz_jewel2", "kz_jewel3", "kz_jewel4", "kz_jewel5",
    };
    /// The package tab's products: ad removal, package A, package B, crystals and gold.
    static constexpr std::array<std::string_view, 4> PACKAGE_PRODUCTS{
        "kz_remad",
        "kz_pack_a",
        "kz_pack_b",
        "kz_pack_gj",
    };

    /// The billing public key (Base64 of a 2048-bit RSA key) that comes with the build's store
    /// listing; read from the settings ("billing.public_key"), empty when the build has none.
    static std::string INAPP_PK();
};
