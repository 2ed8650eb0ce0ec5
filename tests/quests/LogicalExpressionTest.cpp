/*
 * Tests GameTools::LogicalExpression from text to result. A table of cases checks the tokens, the
 * operand count, Check, evaluation after BindVariables and whether a warning is logged. Further
 * tests cover malformed strings that Check rejects and Evaluate turns into a FatalError, the cache
 * Evaluate keeps until an operand's value changes, and random shapes where Check must predict
 * whether Evaluate aborts.
 */
#include "quests/LogicalExpression.h"

#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Error.h"
#include "scenes/SceneVariableManager.h"
#include "tests/quests/QuestTestSupport.h"
#include "tests/support/ScopedServices.h"

using GameTools::LogicalExpression;
using TestSupport::ScopedLog;

namespace
{

// Operands by name, literals quoted, operators as written.
std::string TokenText(const LogicalExpression& expression)
{
    // Tokens are joined by single spaces, so (a='1') reads "( a = '1' )"; an operand token holds
    // an index into GetOperands, not its name.
    std::string text;
    for (const LogicalExpression::Token& token : expression.GetTokens())
    {
        if (!text.empty())
            text += ' ';
        switch (token.kind)
        {
        case LogicalExpression::TokenKind::Operand:
            text += expression.GetOperands()[token.operand].name;
            break;
        case LogicalExpression::TokenKind::Literal:
            text += "'" + token.text + "'";
            break;
        case LogicalExpression::TokenKind::Operator:
            text += token.text;
            break;
        }
    }
    return text;
}

using Variables = std::vector<std::pair<std::string, std::string>>;

// A tokens text of "-" skips the token comparison; operands counts every occurrence, so a name
// used twice counts two.
struct ExpressionCase
{
    std::string text;
    Variables variables;
    std::string tokens;
    std::size_t operands;
    bool result;
    bool warns = false;
};

} // namespace

TEST(LogicalExpression, TokenizesAndEvaluatesByRewriting)
{
    // "-": tokens not compared. T and F are comparisons that give 1 and 0 with x = 1, so the digit
    // strings of the rewriting rules can be written directly.
    const auto digits = [](std::string text)
    {
        // For example T|F becomes x='1'|x='0'.
        std::string out;
        for (char c : text)
            out += c == 'T' ? "x='1'" : c == 'F' ? "x='0'" : std::string(1, c);
        return out;
    };
    // A 300-character name and literal must come through tokenizing and comparison whole.
    const std::string longName(300, 'n');
    // As the rows expect: spaces vanish even inside quotes ('a b' matches 'ab'), an unset variable
    // compares as empty, a bare operand or its negation is false, and a dangling '=' logs a
    // warning while a lone '(' does not.
    const std::vector<ExpressionCase> cases = {
        {"", {}, "", 0, false},
        {"a", {{"a", "1"}}, "a", 1, false},
        {"!a", {{"a", "1"}}, "! a", 1, false},
        {"(a='1')", {{"a", "1"}}, "( a = '1' )", 1, true},
        {"(a='1')", {{"a", "2"}}, "( a = '1' )", 1, false},
        {"a!='1'", {{"a", "1"}}, "a != '1'", 1, false},
        {"a!='1'", {}, "a != '1'", 1, true},
        {"a=b", {{"a", "v"}, {"b", "v"}}, "a = b", 2, true},
        {"a=b", {{"a", "v"}, {"b", "V"}}, "a = b", 2, false},
        {"'1'='1'", {}, "'1' = '1'", 0, true},
        {"x = 'a b'", {{"x", "ab"}}, "x = 'ab'", 1, true},
        {"(a='1')|(a='2')", {{"a", "2"}}, "( a = '1' ) | ( a = '2' )", 2, true},
        {"a=''", {}, "a = ''", 1, true},
        {"=", {}, "=", 0, false, true},
        {"a=", {{"a", ""}}, "a =", 1, false, true},
        {"(", {}, "(", 0, false},
        {longName + "='" + longName + "'",
         {{longName, longName}},
         longName + " = '" + longName + "'",
         1,
         true},
        {digits("T|F^!(T)"), {{"x", "1"}}, "-", 3, false},
        {digits("(T|F)^(F|T)"), {{"x", "1"}}, "-", 4, true},
        {digits("!!(T)"), {{"x", "1"}}, "-", 1, true},
        {digits("T^T^F"), {{"x", "1"}}, "-", 3, false},
        {digits("!(F|T)"), {{"x", "1"}}, "-", 2, false},
    };
    for (const ExpressionCase& test : cases)
    {
        SCOPED_TRACE(test.text.substr(0, 40));
        // A fresh log and variable manager for each case keep one row's warnings and values out of
        // the next.
        ScopedLog log;
        SceneTools::SceneVariableManager variables;
        for (const auto& [name, value] : test.variables)
            variables.SetVar(name, value);
        LogicalExpression expression(test.text);
        if (test.tokens != "-")
        {
            EXPECT_EQ(test.tokens, TokenText(expression));
        }
        EXPECT_EQ(test.operands, expression.GetOperands().size());
        // Check passes for every row here, including '(' and '=', which evaluate to false rather
        // than abort.
        EXPECT_TRUE(expression.Check());
        expression.BindVariables(variables);
        EXPECT_EQ(test.result, expression.Evaluate());
        EXPECT_EQ(test.warns,
                  HasLine(log, L"logical expression error", ZephraEngine::MESSAGE_WARNING));
    }
}

TEST(LogicalExpression, IrreducibleDigitStringsAreFatal)
{
    // Two groups side by side, an unclosed parenthesis and an unopened one: shapes that reduce to
    // no single value.
    for (const std::string text : {"(x='1')(x='1')", "(x='1'", "x='1')"})
    {
        SCOPED_TRACE(text);
        ScopedLog log;
        LogicalExpression expression(text);
        EXPECT_FALSE(expression.Check());
        try
        {
            expression.Evaluate();
            FAIL() << "no fatal";
        }
        catch (const ZephraEngine::FatalError& error)
        {
            // The message ends with the expression's own text, widened char by char.
            EXPECT_EQ(L"Error in expression: " + std::wstring(text.begin(), text.end()),
                      error.GetMessageText());
        }
    }
}

TEST(LogicalExpression, WorksOnlyAfterAValueChanged)
{
    SceneTools::SceneVariableManager variables;
    variables.SetVar("a", "1");
    LogicalExpression expression("(a='1')|(a='2')");
    expression.BindVariables(variables);
    EXPECT_TRUE(expression.Evaluate());
    // The second call is answered from the cache; rebinding unchanged values does not clear it, so
    // the count below is still 1.
    EXPECT_TRUE(expression.Evaluate());
    expression.BindVariables(variables);
    EXPECT_TRUE(expression.Evaluate());
    EXPECT_EQ(1u, expression.GetEvaluationCount());
    EXPECT_TRUE(expression.Check());
    EXPECT_TRUE(expression.Evaluate()); // Check leaves the cache alone
    EXPECT_EQ(1u, expression.GetEvaluationCount());

    // Setting by name fills every occurrence.
    expression.SetOperand("a", "3");
    // Index 1 is the second occurrence of a, filled by the same call.
    EXPECT_EQ("3", expression.GetOperands()[1].value);
    EXPECT_FALSE(expression.Evaluate());
    // An unknown name, and a value that a already holds, change nothing, so the count stays at 2.
    expression.SetOperand("unknown", "1");
    expression.SetOperand("a", "3");
    EXPECT_FALSE(expression.Evaluate());
    EXPECT_EQ(2u, expression.GetEvaluationCount());
}

TEST(LogicalExpression, CheckAgreesWithEvaluationOnRandomShapes)
{
    ScopedLog log;
    // A fixed seed brings a failing text back on every run.
    std::mt19937 random(20261213);
    const std::string symbols[] = {"x='1'", "x='0'", "y='1'", "!", "^", "|", "(", ")", "="};
    for (int round = 0; round < 20000; ++round)
    {
        std::string text;
        // Lengths run from 0 to 10 symbols, the empty text included.
        const int length = static_cast<int>(random() % 11);
        for (int i = 0; i < length; ++i)
            text += symbols[random() % std::size(symbols)];
        LogicalExpression expression(text);
        expression.SetOperand("x", random() % 2 ? "1" : "0");
        expression.SetOperand("y", random() % 2 ? "1" : "0");
        bool aborted = false;
        try
        {
            expression.Evaluate();
        }
        catch (const ZephraEngine::FatalError&)
        {
            aborted = true;
        }
        // Check must be true exactly when Evaluate did not throw; ASSERT stops at the first
        // disagreement and prints its text.
        ASSERT_EQ(!aborted, expression.Check()) << text;
    }
}
