/*
 * Reads the plural rule of a catalogue header into a small expression tree and picks the plural
 * form for a number by evaluating that tree. PluralRule::fromHeader cuts the form count and the
 * expression out of the Plural-Forms field, and PluralRuleReader appends the expression's nodes to
 * the rule's fixed array, where they name their operands by index. Later calls walk the finished
 * tree from its root without parsing again. A field that cannot be read gives a
 * default-constructed rule.
 */
#include "pluralrule_p.h"

#include <cstring>

namespace Tesmara
{

// A recursive descent over gettext's grammar of plural expressions: the
// conditional, ||, &&, == and !=, the comparisons, + and -, * / and %, !, n,
// numbers and parentheses, with C's precedence. Any fault gives up the whole
// expression.
class PluralRuleReader
{
public:
    PluralRuleReader(PluralRule &rule, std::string_view text)
        : m_rule(rule)
        , m_text(text)
    {
    }

    // The root node, or -1.
    int read()
    {
        const int root = conditional(0);
        // Text the grammar did not take is a fault too: "n = 1" stops after n, as a single = is no
        // operator, and gives -1.
        skipSpace();
        return m_failed || m_position != m_text.size() ? -1 : root;
    }

private:
    using Op = PluralRule::Op;

    // Both branches may be conditionals themselves, so "n==1 ? 0 : n==2 ? 1 : 2" puts the second
    // choice into the last branch of the first, as in C.
    int conditional(int depth)
    {
        const int condition = binary(0, depth);
        if (!peek('?'))
            return condition;
        ++m_position;
        const int yes = conditional(depth + 1);
        if (!peek(':'))
            return fail();
        ++m_position;
        const int no = conditional(depth + 1);
        return node(Op::Choice, condition, yes, no);
    }

    // The binary operators by level, the loosest first.
    static constexpr int Levels = 6;
    bool operatorAt(int level, Op *op)
    {
        skipSpace();
        const std::string_view rest = m_text.substr(m_position);
        const auto starts = [&rest](const char *token) { return rest.substr(0, std::strlen(token)) == token; };
        struct Token {
            const char *text;
            Op op;
        };
        // A longer token stands before its own prefix: with < ahead of <=, "n<=1" would leave "=1"
        // as the operand and fail. Shorter rows end in null texts, which the loop passes over.
        static constexpr Token levels[Levels][4] = {
            {{"||", Op::Or}},
            {{"&&", Op::And}},
            {{"==", Op::Equal}, {"!=", Op::NotEqual}},
            {{"<=", Op::LessEqual}, {">=", Op::GreaterEqual}, {"<", Op::Less}, {">", Op::Greater}},
            {{"+", Op::Add}, {"-", Op::Subtract}},
            {{"*", Op::Multiply}, {"/", Op::Divide}, {"%", Op::Modulo}},
        };
        for (const Token &token : levels[level]) {
            if (token.text && starts(token.text)) {
                m_position += std::strlen(token.text);
                *op = token.op;
                return true;
            }
        }
        return false;
    }

    // Operands come from the next tighter level, so "n+1*2" adds the product. The loop groups
    // operators of one level to the left: "n-2-1" is (n-2)-1.
    int binary(int level, int depth)
    {
        if (level == Levels)
            return unary(depth);
        int left = binary(level + 1, depth);
        Op op;
        while (!m_failed && operatorAt(level, &op))
            left = node(op, left, binary(level + 1, depth));
        return left;
    }

    int unary(int depth)
    {
        // Each nesting by parenthesis, ! or branch comes through here with a greater depth, so
        // this one check bounds the parser's recursion.
        if (depth > PluralRule::MaxDepth)
            return fail();
        skipSpace();
        if (m_position >= m_text.size())
            return fail();
        const char c = m_text[m_position];
        if (c == '!') {
            ++m_position;
            return node(Op::Not, unary(depth + 1));
        }
        if (c == '(') {
            ++m_position;
            const int inner = conditional(depth + 1);
            if (!peek(')'))
                return fail();
            ++m_position;
            return inner;
        }
        if (c == 'n') {
            ++m_position;
            return node(Op::Variable);
        }
        if (c >= '0' && c <= '9') {
            unsigned long value = 0;
            for (; m_position < m_text.size() && m_text[m_position] >= '0' && m_text[m_position] <= '9'; ++m_position) {
                // Tested before the digit is added, so the largest value accepted is 1000000009,
                // which fits a 32-bit unsigned long.
                if (value > 100000000)
                    return fail();
                value = value * 10 + unsigned(m_text[m_position] - '0');
            }
            const int made = node(Op::Number);
            if (made >= 0)
                m_rule.m_nodes[made].value = value;
            return made;
        }
        return fail();
    }

    // Operands are made before the node that uses them, so the root comes last: "n%10==1" gives n,
    // 10, %, 1 and == as nodes 0 to 4. An absent operand is -1, as a failed one is; m_failed tells
    // them apart. Indices are kept in a byte, so MaxNodes must not exceed 256.
    int node(Op op, int a = -1, int b = -1, int c = -1)
    {
        if (m_failed || m_count == PluralRule::MaxNodes || (a < -1 || b < -1 || c < -1))
            return fail();
        PluralRule::Node &made = m_rule.m_nodes[m_count];
        made.op = op;
        made.operands[0] = std::uint8_t(a < 0 ? 0 : a);
        made.operands[1] = std::uint8_t(b < 0 ? 0 : b);
        made.operands[2] = std::uint8_t(c < 0 ? 0 : c);
        return m_count++;
    }

    bool peek(char c)
    {
        skipSpace();
        return m_position < m_text.size() && m_text[m_position] == c;
    }
    void skipSpace()
    {
        while (m_position < m_text.size() && (m_text[m_position] == ' ' || m_text[m_position] == '\t'
                                              || m_text[m_position] == '\n' || m_text[m_position] == '\r'))
            ++m_position;
    }
    // The flag stays set, so no node is made after a fault and read() gives -1 whatever the
    // callers still return.
    int fail()
    {
        m_failed = true;
        return -1;
    }

    PluralRule &m_rule;
    std::string_view m_text;
    std::size_t m_position = 0;
    int m_count = 0;
    bool m_failed = false;
};

namespace
{

// The number after "name=" in the field, or -1.
long numberAfter(std::string_view field, std::string_view name)
{
    const std::size_t at = field.find(name);
    if (at == std::string_view::npos)
        return -1;
    std::size_t p = at + name.size();
    while (p < field.size() && field[p] == ' ')
        ++p;
    if (p >= field.size() || field[p] != '=')
        return -1;
    ++p;
    while (p < field.size() && field[p] == ' ')
        ++p;
    long value = 0;
    const std::size_t start = p;
    // Stopping once the value reaches 1000 keeps a long row of digits from overflowing; the caller
    // refuses anything above 100.
    for (; p < field.size() && field[p] >= '0' && field[p] <= '9' && value < 1000; ++p)
        value = value * 10 + (field[p] - '0');
    return p == start ? -1 : value;
}

} // namespace

PluralRule PluralRule::fromHeader(std::string_view header)
{
    PluralRule rule;
    const std::size_t start = header.find("Plural-Forms:");
    if (start == std::string_view::npos)
        return rule;
    std::string_view field = header.substr(start + std::strlen("Plural-Forms:"));
    field = field.substr(0, field.find('\n'));
    const long count = numberAfter(field, "nplurals");
    // The search starts at the first semicolon; without one it starts at npos and finds nothing.
    const std::size_t plural = field.find("plural=", field.find(';'));
    if (count < 1 || count > 100 || plural == std::string_view::npos)
        return rule;
    std::string_view expression = field.substr(plural + std::strlen("plural="));
    expression = expression.substr(0, expression.find(';'));
    // Parsed into a second rule, so that a fault halfway leaves no partial tree in the one
    // returned.
    PluralRule read;
    read.m_formCount = int(count);
    read.m_root = PluralRuleReader(read, expression).read();
    return read.m_root < 0 ? rule : read;
}

// Operands are evaluated on demand, so &&, || and the conditional skip what C would skip.
// Arithmetic is unsigned and wraps: n-1 for 0 is the largest unsigned long.
unsigned long PluralRule::evaluate(int index, unsigned long n) const
{
    const Node &node = m_nodes[index];
    const auto operand = [this, &node, n](int i) { return evaluate(node.operands[i], n); };
    switch (node.op) {
    case Op::Number:
        return node.value;
    case Op::Variable:
        return n;
    case Op::Not:
        return !operand(0);
    case Op::Multiply:
        return operand(0) * operand(1);
    case Op::Divide: {
        // gettext would raise SIGFPE; a rule that divides by zero picks form 0.
        const unsigned long divisor = operand(1);
        return divisor == 0 ? 0 : operand(0) / divisor;
    }
    // A zero divisor makes this node 0, and the enclosing operators go on with that value.
    case Op::Modulo: {
        const unsigned long divisor = operand(1);
        return divisor == 0 ? 0 : operand(0) % divisor;
    }
    case Op::Add:
        return operand(0) + operand(1);
    case Op::Subtract:
        return operand(0) - operand(1);
    case Op::Less:
        return operand(0) < operand(1);
    case Op::Greater:
        return operand(0) > operand(1);
    case Op::LessEqual:
        return operand(0) <= operand(1);
    case Op::GreaterEqual:
        return operand(0) >= operand(1);
    case Op::Equal:
        return operand(0) == operand(1);
    case Op::NotEqual:
        return operand(0) != operand(1);
    case Op::And:
        return operand(0) && operand(1);
    case Op::Or:
        return operand(0) || operand(1);
    case Op::Choice:
        return operand(0) ? operand(1) : operand(2);
    }
    return 0;
}

int PluralRule::formFor(unsigned long number) const
{
    if (m_root < 0)
        return number == 1 ? 0 : 1;
    const unsigned long form = evaluate(m_root, number);
    // Compared before narrowing to int, so a huge wrapped result is not cut down to a valid index.
    // With two forms, a result of 5 gives form 0.
    return form < static_cast<unsigned long>(m_formCount) ? int(form) : 0;
}

} // namespace Tesmara
