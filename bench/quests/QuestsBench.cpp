// Conditions bound every frame against plain lookups of the same variables,
// a dirty evaluation, and a hint that has to follow the required quests.

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "quests/HintSystem.h"
#include "quests/LogicalExpression.h"
#include "scenes/SceneVariableManager.h"
#include "tests/support/QuestXml.h"

namespace
{

constexpr int kVariables = 5000;
constexpr int kExpressions = 500;

std::string VariableName(int index)
{
    return "_var_" + std::to_string(index * 7919 % kVariables);
}

struct Conditions
{
    Conditions()
    {
        for (int i = 0; i < kVariables; ++i)
            variables.SetVar("_var_" + std::to_string(i), std::to_string(i % 3));
        std::mt19937 random(4711);
        for (int i = 0; i < kExpressions; ++i)
        {
            std::vector<std::string> used;
            for (int k = 0; k < 4; ++k)
                used.push_back(VariableName(static_cast<int>(random() % kVariables)));
            names.insert(names.end(), used.begin(), used.end());
            expressions.push_back(std::make_unique<GameTools::LogicalExpression>(
                "(" + used[0] + "='1')^(" + used[1] + "!='2')|(" + used[2] + "='0')^!(" + used[3] +
                "='1')"));
        }
    }

    SceneTools::SceneVariableManager variables;
    std::vector<std::unique_ptr<GameTools::LogicalExpression>> expressions;
    std::vector<std::string> names;
};

Conditions& SharedConditions()
{
    static Conditions conditions;
    return conditions;
}

void BM_BindAndEvaluateUnchanged(benchmark::State& state)
{
    Conditions& conditions = SharedConditions();
    for (auto& expression : conditions.expressions)
    {
        expression->BindVariables(conditions.variables);
        expression->Evaluate();
    }
    for (auto _ : state)
    {
        int trueCount = 0;
        for (auto& expression : conditions.expressions)
        {
            expression->BindVariables(conditions.variables);
            trueCount += expression->Evaluate() ? 1 : 0;
        }
        benchmark::DoNotOptimize(trueCount);
    }
    state.SetItemsProcessed(state.iterations() * kExpressions);
}
BENCHMARK(BM_BindAndEvaluateUnchanged);

// The floor: a GetVar of every name the expressions bind.
void BM_GetVarOfTheSameNames(benchmark::State& state)
{
    Conditions& conditions = SharedConditions();
    for (auto _ : state)
    {
        std::size_t length = 0;
        for (const std::string& name : conditions.names)
            length += conditions.variables.GetVar(name).size();
        benchmark::DoNotOptimize(length);
    }
    state.SetItemsProcessed(state.iterations() * kExpressions);
}
BENCHMARK(BM_GetVarOfTheSameNames);

void BM_DirtyEvaluationSixComparisons(benchmark::State& state)
{
    GameTools::LogicalExpression expression(
        "((a='1')|(b='2'))^(c!='3')^!((d='4')|(e='5'))|(f='6')");
    bool flip = false;
    for (auto _ : state)
    {
        flip = !flip;
        expression.SetOperand("a", flip ? "1" : "0");
        benchmark::DoNotOptimize(expression.Evaluate());
    }
}
BENCHMARK(BM_DirtyEvaluationSixComparisons);

void BM_ThirdStrategyHint(benchmark::State& state)
{
    TestSupport::QuestXml files;
    const TestSupport::GeneratedGameplay gameplay = TestSupport::GenerateGameplay(300, 60, true);
    SceneTools::SceneVariableManager variables;
    VovizUrozez::HintSystem hints(variables, files.WriteNavigation(gameplay.navigation),
                                  files.WriteQuests(gameplay.quests));
    VovizUrozez::HintResult result;
    hints.GetHint("l30", result);
    if (result.layer.empty())
    {
        state.SkipWithError("the generated gameplay gives no hint");
        return;
    }
    for (auto _ : state)
    {
        VovizUrozez::HintResult answer;
        hints.GetHint("l30", answer);
        benchmark::DoNotOptimize(answer.layer.data());
    }
}
BENCHMARK(BM_ThirdStrategyHint);

} // namespace
