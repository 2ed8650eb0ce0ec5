#pragma once

// The condition language of the content files: comparisons of variables and
// quoted literals combined with "!", "^", "|" and parentheses. The result is
// found by rewriting a string of digits and operator characters, not by a
// precedence parse; the rewriting order defines it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace SceneTools
{
class SceneVariableManager;
}

namespace GameTools
{

class LogicalExpression
{
public:
    enum class TokenKind : std::uint8_t
    {
        Operator,
        Literal,
        Operand,
    };
    struct Token
    {
        TokenKind kind = TokenKind::Operator;
        // Operator or literal text; empty for an operand.
        std::string text;
        // Index into the operand list for an operand token.
        std::uint32_t operand = 0;
    };
    struct Operand
    {
        std::string name;
        std::string value;
    };

    explicit LogicalExpression(std::string text);
    virtual ~LogicalExpression() = default;

    LogicalExpression(const LogicalExpression&) = delete;
    LogicalExpression& operator=(const LogicalExpression&) = delete;

    // A name that is not set reads as the empty string.
    void BindVariables(const SceneTools::SceneVariableManager& variables);
    void SetOperand(std::string_view name, std::string_view value);
    // Cached while no bound value changed. A digit string that cannot be
    // reduced aborts with "Error in expression: " and the text.
    bool Evaluate();
    // True when the text reduces to one digit. That depends only on its
    // shape, so loaders call this once instead of meeting the fatal at the
    // first evaluation. Logs nothing and leaves the cache alone.
    bool Check() const;

    const std::string& GetText() const { return m_text; }
    const std::vector<Token>& GetTokens() const { return m_tokens; }
    const std::vector<Operand>& GetOperands() const { return m_operands; }
    // Evaluations that did the work (not answered from the cache).
    std::uint64_t GetEvaluationCount() const { return m_evaluations; }

private:
    void Tokenize();
    void FlushPending(std::string& pending, bool beforeLast);
    const std::string& ValueOf(const Token& token) const;
    // Comparisons become digits; with values false every comparison is "0"
    // and nothing is logged.
    void BuildDigits(std::string& digits, bool values) const;
    // False when a whole sweep of the rules cannot shorten the string.
    static bool Reduce(std::string& digits);

    std::string m_text;
    std::vector<Token> m_tokens;
    std::vector<Operand> m_operands;
    bool m_result = false;
    bool m_dirty = true;
    std::uint64_t m_evaluations = 0;
    // Reused between evaluations so a dirty evaluation allocates nothing.
    std::string m_digits;
};

} // namespace GameTools
