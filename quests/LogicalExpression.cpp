/*
 * Turns a condition text into tokens once. At each dirty evaluation it rewrites the comparisons
 * into a string of '0'/'1' digits mixed with operator characters, then shrinks that string with
 * the fixed rule table until one digit is left. Operand values arrive through BindVariables or
 * SetOperand; either marks the cached result dirty only when a value really changes.
 */
#include "quests/LogicalExpression.h"

#include <cstdlib>
#include <utility>

#include "quests/QuestLog.h"
#include "scenes/SceneVariableManager.h"

namespace GameTools
{

namespace
{

struct Rule
{
    std::string_view from;
    char to;
};

// Order matters: NOT before AND before OR, parentheses last.
constexpr Rule kRules[] = {
    {"!0", '1'},  {"!1", '0'},  {"0^0", '0'}, {"0^1", '0'}, {"1^0", '0'}, {"1^1", '1'},
    {"0|0", '0'}, {"1|0", '1'}, {"0|1", '1'}, {"1|1", '1'}, {"(1)", '1'}, {"(0)", '0'},
};

bool IsOperatorChar(char c)
{
    // '=' is left out here because it may join a preceding '!' into '!='.
    return c == '(' || c == ')' || c == '!' || c == '|' || c == '^';
}

// One left-to-right replace-all in place; the scan goes on after the
// replaced text, so matches made by a replacement wait for the next pass.
bool ReplaceAllInPlace(std::string& text, const Rule& rule)
{
    const std::size_t length = rule.from.size();
    if (text.size() < length)
        return false;
    // Writing never overtakes reading, since each match shrinks to one character, so the string
    // can be rewritten in place. With rule "!0", "!!0" becomes "!1" on this pass, not "0".
    std::size_t read = 0;
    std::size_t write = 0;
    bool replaced = false;
    while (read < text.size())
    {
        if (read + length <= text.size() && text.compare(read, length, rule.from) == 0)
        {
            text[write++] = rule.to;
            read += length;
            replaced = true;
        }
        else
        {
            text[write++] = text[read++];
        }
    }
    text.resize(write);
    return replaced;
}

} // namespace

LogicalExpression::LogicalExpression(std::string text) : m_text(std::move(text))
{
    Tokenize();
}

void LogicalExpression::Tokenize()
{
    std::string source;
    source.reserve(m_text.size());
    for (char c : m_text)
    {
        // Spaces are dropped everywhere, inside quoted literals too.
        if (c != ' ')
            source += c;
    }

    std::string pending;
    for (std::size_t i = 0; i < source.size(); ++i)
    {
        const char c = source[i];
        if (IsOperatorChar(c))
        {
            m_tokens.push_back({TokenKind::Operator, std::string(1, c), 0});
        }
        else if (c == '=')
        {
            // A '=' right after a lone '!' token turns that token into '!=' instead of adding a
            // second operator.
            if (!m_tokens.empty() && m_tokens.back().kind == TokenKind::Operator &&
                m_tokens.back().text == "!")
                m_tokens.back().text = "!=";
            else
                m_tokens.push_back({TokenKind::Operator, "=", 0});
        }
        else
        {
            pending += c;
            if (i + 1 == source.size())
                FlushPending(pending, false);
            continue;
        }
        // The operator is pushed before the text in front of it is flushed, which is why
        // FlushPending inserts before the last token: "a='x'" yields operand a, "=", literal x, in
        // source order.
        FlushPending(pending, true);
    }
    m_result = false;
    m_dirty = true;
}

void LogicalExpression::FlushPending(std::string& pending, bool beforeLast)
{
    if (pending.empty())
        return;
    Token token;
    if (pending[0] == '\'' && pending.size() > 1)
    {
        // The last character is taken for the closing quote, whatever it is.
        token.kind = TokenKind::Literal;
        token.text = pending.substr(1, pending.size() - 2);
    }
    else
    {
        token.kind = TokenKind::Operand;
        token.operand = static_cast<std::uint32_t>(m_operands.size());
        // Each occurrence gets its own operand entry, even for a repeated name, so SetOperand
        // updates all of them.
        m_operands.push_back({pending, std::string()});
    }
    if (beforeLast && !m_tokens.empty())
        m_tokens.insert(m_tokens.end() - 1, std::move(token));
    else
        m_tokens.push_back(std::move(token));
    pending.clear();
}

void LogicalExpression::BindVariables(const SceneTools::SceneVariableManager& variables)
{
    // Straight into the store's map: no copy of a value that did not change.
    const auto& store = variables.GetVariables();
    static const std::string kEmpty;
    for (Operand& operand : m_operands)
    {
        const auto found = store.find(operand.name);
        // A name missing from the store compares as empty, so an earlier bound value is replaced
        // by the empty string.
        const std::string& value = found != store.end() ? found->second : kEmpty;
        if (value != operand.value)
        {
            operand.value = value;
            m_dirty = true;
        }
    }
}

void LogicalExpression::SetOperand(std::string_view name, std::string_view value)
{
    for (Operand& operand : m_operands)
    {
        if (operand.name == name && operand.value != value)
        {
            operand.value = value;
            m_dirty = true;
        }
    }
}

const std::string& LogicalExpression::ValueOf(const Token& token) const
{
    return token.kind == TokenKind::Operand ? m_operands[token.operand].value : token.text;
}

void LogicalExpression::BuildDigits(std::string& digits, bool values) const
{
    digits.clear();
    for (std::size_t k = 0; k < m_tokens.size(); ++k)
    {
        const Token& token = m_tokens[k];
        // Operands and literals add nothing by themselves; only comparisons read them, so a bare
        // variable yields no digit.
        if (token.kind != TokenKind::Operator)
            continue;
        const bool equals = token.text == "=";
        if (!equals && token.text != "!=")
        {
            digits += token.text;
            continue;
        }
        if (k > 0 && k + 1 < m_tokens.size())
        {
            bool same = false;
            if (values)
                same = (ValueOf(m_tokens[k - 1]) == ValueOf(m_tokens[k + 1])) == equals;
            digits += same ? '1' : '0';
        }
        else
        {
            // A comparison at either end of the token list yields '0'.
            digits += '0';
            if (values)
                VovizUrozez::QuestWarning(L"logical expression error");
        }
        ++k;
    }
}

bool LogicalExpression::Reduce(std::string& digits)
{
    // An empty string passes as reduced. Example: with a at "1" and b at "x", "(a='1')|!(b='2')"
    // gives "(1)|!(0)". The first sweep leaves "1|!0" and the second leaves "1".
    while (digits.size() > 1)
    {
        bool changed = false;
        for (const Rule& rule : kRules)
        {
            while (ReplaceAllInPlace(digits, rule))
                changed = true;
        }
        // A sweep with no match and more than one character left cannot go further, e.g. "(1)(1)"
        // stops at "11".
        if (!changed && digits.size() > 1)
            return false;
    }
    return true;
}

bool LogicalExpression::Evaluate()
{
    if (!m_dirty)
        return m_result;
    ++m_evaluations;
    BuildDigits(m_digits, true);
    if (!Reduce(m_digits))
        VovizUrozez::QuestAbort(L"Error in expression: " + VovizUrozez::Wide(m_text));
    // Here the string is one digit or empty, and strtol reads an empty string as 0, so an
    // expression without comparisons is false.
    m_result = std::strtol(m_digits.c_str(), nullptr, 10) != 0;
    m_dirty = false;
    return m_result;
}

bool LogicalExpression::Check() const
{
    std::string digits;
    BuildDigits(digits, false);
    return Reduce(digits);
}

} // namespace GameTools
