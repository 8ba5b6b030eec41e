// SPDX-License-Identifier: MIT
// The particulars report: its Shift_JIS captions and the eight write layouts
// that produce its 34 lines of at most 29 bytes.
//
//  line 1-4   caption (columns 1-20), particular RealField(9,3) (21-29)
//  line 5     empty
//  line 6     station-number and half-breadth headings (18 + 11 bytes)
//  line 7-29  station label right-aligned at column 15, half-breadth
//             RealField(14,3) in columns 16-29
//  line 30    empty
//  line 31-34 caption (1-20), result RealField(9,3) (21-29)
#pragma once

#include "recio/layout.hpp"

#include <array>
#include <string_view>

namespace hydro {

using recio::BYTES;
using recio::IntegerField;
using recio::LayoutItem;
using recio::NextRecordItem;
using recio::RealField;
using recio::SkipItem;
using recio::TextItem;

// Captions, as code page 932 bytes. Each begins with a blank; the particulars
// and results captions are padded with blanks to 20 bytes.

// " 平均吃水" (mean draught)
inline constexpr auto MEAN_DRAUGHT_CAPTION =
    BYTES<0x20, 0x95, 0xBD, 0x8B, 0xCF, 0x8B, 0x68, 0x90, 0x85, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
          0x20, 0x20, 0x20, 0x20, 0x20>;
// " 排水量" (displacement)
inline constexpr auto DISPLACEMENT_CAPTION =
    BYTES<0x20, 0x94, 0x72, 0x90, 0x85, 0x97, 0xCA, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
          0x20, 0x20, 0x20, 0x20, 0x20>;
// " キール上重心高さ" (height of the centre of gravity above the keel)
inline constexpr auto KG_CAPTION =
    BYTES<0x20, 0x83, 0x4C, 0x81, 0x5B, 0x83, 0x8B, 0x8F, 0xE3, 0x8F, 0x64, 0x90, 0x53, 0x8D, 0x82,
          0x82, 0xB3, 0x20, 0x20, 0x20>;
// " オーヂネート間長さ" (ordinate spacing)
inline constexpr auto ORDINATE_SPACING_CAPTION =
    BYTES<0x20, 0x83, 0x49, 0x81, 0x5B, 0x83, 0x61, 0x83, 0x6C, 0x81, 0x5B, 0x83, 0x67, 0x8A, 0xD4,
          0x92, 0xB7, 0x82, 0xB3, 0x20>;
// " オーヂネート番号 " (station number heading, 18 bytes)
inline constexpr auto STATION_NUMBER_HEADING =
    BYTES<0x20, 0x83, 0x49, 0x81, 0x5B, 0x83, 0x61, 0x83, 0x6C, 0x81, 0x5B, 0x83, 0x67, 0x94, 0xD4,
          0x8D, 0x86, 0x20>;
// "   水線半幅" (half-breadth heading, 11 bytes, ending at column 29)
inline constexpr auto HALF_BREADTH_HEADING =
    BYTES<0x20, 0x20, 0x20, 0x90, 0x85, 0x90, 0xFC, 0x94, 0xBC, 0x95, 0x9D>;
// " 水線面積" (waterplane area)
inline constexpr auto WATERPLANE_AREA_CAPTION =
    BYTES<0x20, 0x90, 0x85, 0x90, 0xFC, 0x96, 0xCA, 0x90, 0xCF, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
          0x20, 0x20, 0x20, 0x20, 0x20>;
// " キール上浮心高さ" (KB)
inline constexpr auto KB_CAPTION =
    BYTES<0x20, 0x83, 0x4C, 0x81, 0x5B, 0x83, 0x8B, 0x8F, 0xE3, 0x95, 0x82, 0x90, 0x53, 0x8D, 0x82,
          0x82, 0xB3, 0x20, 0x20, 0x20>;
// " メタセンタ半径" (BM)
inline constexpr auto BM_CAPTION =
    BYTES<0x20, 0x83, 0x81, 0x83, 0x5E, 0x83, 0x5A, 0x83, 0x93, 0x83, 0x5E, 0x94, 0xBC, 0x8C, 0x61,
          0x20, 0x20, 0x20, 0x20, 0x20>;
// " メタセンタ高さ" (GM)
inline constexpr auto GM_CAPTION =
    BYTES<0x20, 0x83, 0x81, 0x83, 0x5E, 0x83, 0x5A, 0x83, 0x93, 0x83, 0x5E, 0x8D, 0x82, 0x82, 0xB3,
          0x20, 0x20, 0x20, 0x20, 0x20>;

inline constexpr std::size_t CAPTION_WIDTH = 20;
static_assert(MEAN_DRAUGHT_CAPTION.size() == CAPTION_WIDTH &&
              DISPLACEMENT_CAPTION.size() == CAPTION_WIDTH && KG_CAPTION.size() == CAPTION_WIDTH &&
              ORDINATE_SPACING_CAPTION.size() == CAPTION_WIDTH &&
              WATERPLANE_AREA_CAPTION.size() == CAPTION_WIDTH &&
              KB_CAPTION.size() == CAPTION_WIDTH && BM_CAPTION.size() == CAPTION_WIDTH &&
              GM_CAPTION.size() == CAPTION_WIDTH);

// Particulars and results: caption, then the value in 9 columns, 3 decimals.
inline constexpr int VALUE_FIELD_WIDTH = 9;
inline constexpr int REPORT_DECIMALS = 3;
inline constexpr LayoutItem VALUE_9_3 = RealField(VALUE_FIELD_WIDTH, REPORT_DECIMALS);
// Half-breadths: 14 columns, 3 decimals, after a 15-column station label.
inline constexpr int HALF_BREADTH_FIELD_WIDTH = 14;
inline constexpr LayoutItem HALF_BREADTH_14_3 =
    RealField(HALF_BREADTH_FIELD_WIDTH, REPORT_DECIMALS);

// The four results in report order (lines 31 to 34), by their usual names.
inline constexpr std::array<std::string_view, 4> RESULT_NAMES{"waterplane area", "KB", "BM", "GM"};

inline constexpr std::array PARTICULARS_ECHO{
    TextItem(recio::as_text(MEAN_DRAUGHT_CAPTION)),
    VALUE_9_3,
    NextRecordItem,
    TextItem(recio::as_text(DISPLACEMENT_CAPTION)),
    VALUE_9_3,
    NextRecordItem,
    TextItem(recio::as_text(KG_CAPTION)),
    VALUE_9_3,
    NextRecordItem,
    TextItem(recio::as_text(ORDINATE_SPACING_CAPTION)),
    VALUE_9_3,
};

inline constexpr std::array STATION_HEADING{
    NextRecordItem,
    TextItem(recio::as_text(STATION_NUMBER_HEADING)),
    TextItem(recio::as_text(HALF_BREADTH_HEADING)),
};

inline constexpr std::array STATION_1_LINE{SkipItem(14), TextItem("1"), HALF_BREADTH_14_3};
inline constexpr std::array STATION_1_HALF_LINE{SkipItem(10), TextItem("1 1/2"), HALF_BREADTH_14_3};
inline constexpr std::array STATION_LINE{IntegerField(15), HALF_BREADTH_14_3};
inline constexpr std::array STATION_20_HALF_LINE{SkipItem(9), TextItem("20 1/2"),
                                                 HALF_BREADTH_14_3};
inline constexpr std::array STATION_21_LINE{SkipItem(13), TextItem("21"), HALF_BREADTH_14_3};

inline constexpr std::array RESULTS_BLOCK{
    NextRecordItem,
    TextItem(recio::as_text(WATERPLANE_AREA_CAPTION)),
    VALUE_9_3,
    NextRecordItem,
    TextItem(recio::as_text(KB_CAPTION)),
    VALUE_9_3,
    NextRecordItem,
    TextItem(recio::as_text(BM_CAPTION)),
    VALUE_9_3,
    NextRecordItem,
    TextItem(recio::as_text(GM_CAPTION)),
    VALUE_9_3,
};

} // namespace hydro
