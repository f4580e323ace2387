/*
 * Looks up a comparison's text in a fixed table and yields an object that holds its answers for
 * less, equal and greater.
 */
#include "game/cards/filters/OperatorTest.h"

#include <stdexcept>
#include <string>

namespace Brim {
namespace {

// Lets the throwing constructor share Find's table.
OperatorTest Require(std::string_view op) {
    if (const auto test = OperatorTest::Find(op)) return *test;
    throw std::invalid_argument("Unknown filter operator \"" + std::string(op) + "\"");
}

}  // namespace

OperatorTest::OperatorTest(std::string_view op) : OperatorTest(Require(op)) {}

std::optional<OperatorTest> OperatorTest::Find(std::string_view op) {
    // The flags stand for less, equal and greater, in that order. For ">=", 5 against 3 reads the
    // third flag and passes.
    static const std::pair<std::string_view, OperatorTest> OPERATOR_TESTS[] = {
        {"=", {false, true, false}}, {"!=", {true, false, true}}, {">", {false, false, true}},
        {">=", {false, true, true}}, {"<", {true, false, false}}, {"<=", {true, true, false}},
    };
    for (const auto& [text, test] : OPERATOR_TESTS)
        if (text == op) return test;
    return std::nullopt;
}

}  // namespace Brim
