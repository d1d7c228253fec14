// A catalogue's rule for picking the plural form of a number: the C
// expression of its header's "Plural-Forms: nplurals=N; plural=EXPR;" line,
// read once into a small tree and evaluated for each number.
#pragma once

#include <cstdint>
#include <string_view>

namespace Tesmara
{

class PluralRule
{
public:
    // The rule gettext falls back on, and English's: form 0 for 1, form 1 for
    // every other number.
    PluralRule() = default;

    // The rule of a catalogue header; the fallback rule when the header has
    // none or one that does not read (as gettext does then).
    static PluralRule fromHeader(std::string_view header);

    int formCount() const { return m_formCount; }
    // The form for the number: an index below formCount(), 0 when the
    // expression gives one out of range.
    int formFor(unsigned long number) const;

    // The most nodes and the deepest nesting an expression may have; the
    // shipped rules take about 30 nodes.
    static constexpr int MaxNodes = 96;
    static constexpr int MaxDepth = 32;

private:
    enum class Op : std::uint8_t {
        Number, Variable, Not, Multiply, Divide, Modulo, Add, Subtract, Less, Greater, LessEqual, GreaterEqual,
        Equal, NotEqual, And, Or, Choice
    };
    struct Node {
        Op op = Op::Number;
        std::uint8_t operands[3] = {};
        unsigned long value = 0;
    };
    friend class PluralRuleReader;

    unsigned long evaluate(int node, unsigned long n) const;

    Node m_nodes[MaxNodes];
    int m_root = -1; // -1: the fallback rule
    int m_formCount = 2;
};

} // namespace Tesmara
