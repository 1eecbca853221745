#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

class EqpData;
class ArenaDuziData;

/// One value a message keeps for its buttons: nothing, a number, a text, a short list (a price
/// with a name, an upgrade's action, slot and level) or a record (an armour item, a dinobot).
/// Reading it as another kind gives a neutral answer (0, "", none), never a failure.
class PopMsgValue {
  public:
    using List = std::vector<PopMsgValue>;
    using EqpPtr = std::shared_ptr<EqpData>;
    using DuziPtr = std::shared_ptr<ArenaDuziData>;

    PopMsgValue() = default;
    PopMsgValue(std::nullptr_t) {}
    PopMsgValue(int value) : mValue(static_cast<double>(value)) {}
    PopMsgValue(long long value) : mValue(static_cast<double>(value)) {}
    PopMsgValue(double value) : mValue(value) {}
    PopMsgValue(std::string value) : mValue(std::move(value)) {}
    PopMsgValue(const char* value) : mValue(std::string(value ? value : "")) {}
    PopMsgValue(List values) : mValue(std::move(values)) {}
    PopMsgValue(EqpPtr item);
    PopMsgValue(DuziPtr duzi);

    bool isNull() const { return std::holds_alternative<std::monostate>(mValue); }
    bool isNumber() const { return std::holds_alternative<double>(mValue); }
    bool isText() const { return std::holds_alternative<std::string>(mValue); }
    bool isList() const { return std::holds_alternative<List>(mValue); }

    /// A number as it is; a numeric text by its value; anything else 0.
    double number() const;
    /// The number cut toward zero.
    long long integer() const;
    /// A text as it is; a number in plain decimal digits (no exponent, no trailing ".0");
    /// anything else "".
    std::string text() const;
    /// An item of a list; none past its end or when this is no list.
    const PopMsgValue& at(std::size_t index) const;
    std::size_t size() const;
    /// The record kept, or none.
    EqpPtr eqp() const;
    DuziPtr duzi() const;

    bool operator==(const PopMsgValue& other) const = default;

  private:
    std::variant<std::monostate, double, std::string, List, EqpPtr, DuziPtr> mValue;
};
