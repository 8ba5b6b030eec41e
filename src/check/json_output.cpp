// SPDX-License-Identifier: MIT
#include "check/output.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace check {
namespace {

using json = nlohmann::ordered_json;

const char* quantity_name(hydro::Quantity quantity) {
    switch (quantity) {
    case hydro::Quantity::mean_draught:
        return "mean_draught";
    case hydro::Quantity::displacement:
        return "displacement";
    case hydro::Quantity::kg:
        return "kg";
    case hydro::Quantity::ordinate_spacing:
        return "ordinate_spacing";
    case hydro::Quantity::half_breadth:
        return "half_breadth";
    case hydro::Quantity::multiplier:
        return "multiplier";
    }
    return "";
}

// A number JSON can hold, or null for NaN and the infinities.
json number(float value) {
    return std::isfinite(value) ? json(static_cast<double>(value)) : json(nullptr);
}

json value_json(const ValueRead& value) {
    json entry = {
        {"name", describe(value.what)},
        {"quantity", quantity_name(value.what.quantity)},
        {"station", value.what.station.empty() ? json(nullptr) : json(value.what.station)},
        {"line", value.line == 0 ? json(nullptr) : json(value.line)},
        {"text", value.line == 0 ? json(nullptr) : json(printable(value.field))},
        {"readable", value.value.has_value()},
        {"value", value.value ? number(*value.value) : json(nullptr)},
        {"shown", value.value ? json(shortest_decimal(*value.value)) : json(nullptr)},
    };
    return entry;
}

json results_json(const FileCheck& check) {
    if (!check.results) {
        return nullptr;
    }
    const hydro::HydrostaticResults& r = *check.results;
    const auto result = [](float value) {
        return json{{"value", number(value)}, {"report", report_field(value, 9)}};
    };
    return {{"waterplane_area", result(r.waterplane_area)},
            {"kb", result(r.kb)},
            {"bm", result(r.bm)},
            {"gm", result(r.gm)}};
}

json prediction_json(const RunPrediction& prediction) {
    json stop = nullptr;
    if (prediction.stop) {
        stop = {{"error", static_cast<int>(prediction.stop->error)},
                {"unit", prediction.stop->unit},
                {"line", prediction.stop->line == 0 ? json(nullptr) : json(prediction.stop->line)}};
    }
    return {{"complete", !prediction.stop.has_value()},
            {"summary", run_summary(prediction)},
            {"exit_status", prediction.exit_status},
            {"stop", stop},
            {"standard_error", prediction.standard_error},
            {"report_lines", prediction.report_lines.size()}};
}

json problem_json(const Problem& problem) {
    return {{"line", problem.line == 0 ? json(nullptr) : json(problem.line)},
            {"column", problem.line == 0 ? json(nullptr) : json(problem.column)},
            {"severity", problem.severity == Severity::error ? "error" : "warning"},
            {"message", problem.message},
            {"hint", problem.hint}};
}

} // namespace

json to_json(const Checked& checked) {
    const FileCheck& check = checked.check;
    json values = json::array();
    std::transform(check.values.begin(), check.values.end(), std::back_inserter(values),
                   value_json);
    json problems = json::array();
    std::transform(check.problems.begin(), check.problems.end(), std::back_inserter(problems),
                   problem_json);
    return {{"file", checked.label},
            {"folder", checked.folder.empty() ? json(nullptr) : json(checked.folder)},
            {"lines", check.lines},
            {"values", values},
            {"results", results_json(check)},
            {"prediction", prediction_json(check.prediction)},
            {"problems", problems}};
}

} // namespace check
