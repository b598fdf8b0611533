#pragma once
// JSON for plain record types: every field written in declaration order, nulls written,
// enumerations as integers; reading matches keys to fields, leaves missing keys and nulls
// at the field's default and ignores unknown keys. A whole-number field takes a number beyond
// its type's range as the nearest end of it (a stored 1e20 coins is read as the most an int holds).
//
//     struct CoinsData { int coins = 0; };
//     JSON_RECORD(CoinsData, coins)
//     std::string text = engine::json::Write(CoinsData{950});   // {"coins":950}
//     std::optional<CoinsData> back = engine::json::Read<CoinsData>(text);

#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/Log.h"

namespace nlohmann {
// std::optional is written as its value or null.
template <class T>
struct adl_serializer<std::optional<T>> {
    template <class BasicJsonType>
    static void to_json(BasicJsonType& j, const std::optional<T>& value) {
        if (value) j = *value;
        else j = nullptr;
    }
    template <class BasicJsonType>
    static void from_json(const BasicJsonType& j, std::optional<T>& value) {
        if (j.is_null()) value.reset();
        else value = j.template get<T>();
    }
};
}  // namespace nlohmann

namespace engine::json {

using Ordered = nlohmann::ordered_json;

template <class Field>
constexpr bool IsWholeNumber = std::is_integral_v<Field> && !std::is_same_v<Field, bool>;

// The JSON number held to Field's range; other kinds of value follow the JSON library's own
// rules (a string throws, so the record does not fit).
template <class Field, class BasicJsonType>
Field WholeNumber(const BasicJsonType& value, const char* key) {
    using Limits = std::numeric_limits<Field>;
    if (!value.is_number()) return value.template get<Field>();
    Field held{};
    bool inRange = true;
    if (value.is_number_unsigned()) {
        const auto number = value.template get<std::uint64_t>();
        inRange = std::in_range<Field>(number);
        held = inRange ? static_cast<Field>(number) : Limits::max();
    } else if (value.is_number_integer()) {
        const auto number = value.template get<std::int64_t>();
        inRange = std::in_range<Field>(number);
        held = inRange ? static_cast<Field>(number) : (number < 0 ? Limits::min() : Limits::max());
    } else {
        const auto number = value.template get<double>();
        if (number != number) throw std::invalid_argument(std::string("no number in ") + key);
        // A fraction just beyond an end still truncates onto it. The upper end of a 64-bit field
        // rounds up to a power of two as a double, itself out of range, so the test holds there too.
        const double highest = static_cast<double>(Limits::max());
        const double lowest = static_cast<double>(Limits::min());
        if (number >= highest) {
            held = Limits::max();
            inRange = number < highest + 1.0;
        } else if (number <= lowest) {
            held = Limits::min();
            inRange = number > lowest - 1.0;
        } else {
            held = static_cast<Field>(number);
        }
    }
    if (!inRange) Log::Warning(std::string("JSON field ") + key + " holds " + value.dump() + ", beyond its range; read as " +
                               std::to_string(held));
    return held;
}

template <class BasicJsonType, class Field>
void ReadField(const BasicJsonType& j, const char* key, Field& field) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    if constexpr (IsWholeNumber<Field>) field = WholeNumber<Field>(*it, key);
    else it->get_to(field);
}

template <class BasicJsonType, class Field>
void ReadField(const BasicJsonType& j, const char* key, std::optional<Field>& field) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_null()) field.reset();
    else if constexpr (IsWholeNumber<Field>) field = WholeNumber<Field>(*it, key);
    else field = it->template get<Field>();
}

template <class BasicJsonType>
void RequireObject(const BasicJsonType& j, const char* type) {
    if (!j.is_object()) throw std::invalid_argument(std::string("a JSON object is needed for ") + type);
}

template <class T>
std::string Write(const T& record) {
    Ordered j = record;
    return j.dump();
}

// Nothing when the text is not JSON or does not fit the record.
template <class T>
std::optional<T> Read(std::string_view text) {
    try {
        auto j = Ordered::parse(text.begin(), text.end());
        return j.template get<T>();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace engine::json

#define ENGINE_JSON_RECORD_TO(field) nlohmann_json_j[#field] = nlohmann_json_t.field;
#define ENGINE_JSON_RECORD_FROM(field) ::engine::json::ReadField(nlohmann_json_j, #field, nlohmann_json_t.field);

#define JSON_RECORD(Type, ...)                                                                                      \
    template <class BasicJsonType,                                                                                  \
              ::nlohmann::detail::enable_if_t<::nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0>   \
    void to_json(BasicJsonType& nlohmann_json_j, const Type& nlohmann_json_t) {                                     \
        nlohmann_json_j = BasicJsonType::object();                                                                  \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENGINE_JSON_RECORD_TO, __VA_ARGS__))                               \
    }                                                                                                               \
    template <class BasicJsonType,                                                                                  \
              ::nlohmann::detail::enable_if_t<::nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0>   \
    void from_json(const BasicJsonType& nlohmann_json_j, Type& nlohmann_json_t) {                                   \
        ::engine::json::RequireObject(nlohmann_json_j, #Type);                                                      \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENGINE_JSON_RECORD_FROM, __VA_ARGS__))                             \
    }
