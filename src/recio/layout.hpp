// SPDX-License-Identifier: MIT
// Record layouts: the fixed lists of items through which every record of the
// program is written or read, column by column and record by record.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace recio {

enum class ItemKind : std::uint8_t { text, skip, next_record, real_field, integer_field };

// One item of a layout. Columns are bytes: a two-byte Shift_JIS character
// takes two columns. Only the members that belong to the kind are set.
struct LayoutItem {
    ItemKind kind;
    std::string_view text; // TextItem: the bytes placed in the record (at least one)
    int width = 0;         // SkipItem: columns skipped; fields: field width (at least 1)
    int digits = 0;        // RealField: digits after the decimal point

    constexpr bool is_field() const {
        return kind == ItemKind::real_field || kind == ItemKind::integer_field;
    }
};

constexpr LayoutItem TextItem(std::string_view bytes) {
    return {ItemKind::text, bytes};
}
constexpr LayoutItem SkipItem(int columns) {
    return {ItemKind::skip, {}, columns};
}
inline constexpr LayoutItem NextRecordItem{ItemKind::next_record, {}};
constexpr LayoutItem RealField(int width, int digits) {
    return {ItemKind::real_field, {}, width, digits};
}
constexpr LayoutItem IntegerField(int width) {
    return {ItemKind::integer_field, {}, width};
}

// A layout is constant data, defined once and walked from first item to last.
using RecordLayout = std::span<const LayoutItem>;

constexpr bool has_field_item(RecordLayout layout) {
    return std::any_of(layout.begin(), layout.end(),
                       [](const LayoutItem& item) { return item.is_field(); });
}

// One element of the value list of a write: a real for a RealField, a 32-bit
// integer for an IntegerField. Implicit, so that a value list reads
// {station, half_breadth}.
struct FieldValue {
    // cppcheck-suppress noExplicitConstructor
    constexpr FieldValue(float value) : is_integer(false), real(value) {}
    // cppcheck-suppress noExplicitConstructor
    constexpr FieldValue(std::int32_t value) : is_integer(true), integer(value) {}

    bool is_integer;
    float real = 0.0f;
    std::int32_t integer = 0;
};

// A byte string written as its byte values, for captions that are not ASCII;
// the blanks that pad a caption to its width are given as bytes too.
template <unsigned char... Bytes>
inline constexpr std::array<char, sizeof...(Bytes)> BYTES{static_cast<char>(Bytes)...};

template <std::size_t N>
constexpr std::string_view as_text(const std::array<char, N>& bytes) {
    return {bytes.data(), N};
}

} // namespace recio
